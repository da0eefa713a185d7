#pragma once
// Placed labels that take the size of their text (adjustSize) every time it changes. Sizing a
// label shapes its text, and a run rewrites the same value labels many times. A label's size is
// seen only when events run (a paint, a click, a grab or a show arrive as events) or when the run
// is over, so while held the sizing waits: every waiting label is sized before the next event is
// delivered to any object of the program while one of them is on screen, else before an event of
// a waiting label's own window (but a window's title change, which looks at no label), and when
// the hold ends. A label that is shown or hidden with its text is sized at once, as
// before, so its show or hide sees its new size. A label given a text and font it was sized for
// before takes that size again without shaping its text anew: a run shows the same texts as the
// run before.
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

class PlainLabel;

class DeferredLabelSizes : public QObject {
public:
    // The lists of waiting labels get room for the window's labels at once: which of them wait
    // together depends on when events arrive, and a run whose events find more of them waiting
    // than ever before makes no memory for that.
    DeferredLabelSizes() {
        waiting_.reserve(kWaitingRoom);
        spare_.reserve(kWaitingRoom);
    }
    ~DeferredLabelSizes() override;
    DeferredLabelSizes(const DeferredLabelSizes&) = delete;
    DeferredLabelSizes& operator=(const DeferredLabelSizes&) = delete;

    // While holding, fit() of a label whose visibility stays leaves the sizing for later. Ending
    // the hold sizes every waiting label.
    void setHolding(bool holding);

    // `label` got its new text and is to be shown (visible) or hidden next: sizes it now, or, while
    // holding and when its visibility stays as it is, before the next event.
    void fit(PlainLabel* label, bool visible);
    // Sizes every waiting label now.
    void flush();
    // True while some label waits for its size.
    bool waiting() const { return !waiting_.empty(); }
    // Called after flush() has sized waiting labels (their owner places them anew).
    std::function<void()> sized;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // adjustSize(), or the size it gave the label for the same text and font before.
    void adjust(PlainLabel* label);

    struct KnownSize {
        QPointer<PlainLabel> label;
        QString text;
        size_t hash = 0; // qHash(text)
        QFont font;
        QSize size;
    };
    // Up to kMostKnown sizes; beyond, each new one takes the place (and the text's memory) of the
    // oldest.
    static constexpr size_t kMostKnown = 1024;
    std::vector<KnownSize> known_;
    size_t oldestKnown_ = 0;
    static constexpr size_t kWaitingRoom = 64;
    std::vector<QPointer<QWidget>> waiting_;
    // The memory of the list flush() works through, kept for the next.
    std::vector<QPointer<QWidget>> spare_;
    bool holding_ = false;
    bool filtering_ = false; // installed on the application, to size before any event
};
