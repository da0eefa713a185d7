#include "analysis/window/deferred_label_sizes.h"
#include "platform/plain_label.h"
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <algorithm>

DeferredLabelSizes::~DeferredLabelSizes() {
    if (filtering_ && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

void DeferredLabelSizes::setHolding(bool holding) {
    holding_ = holding;
    if (!holding_) flush();
}

void DeferredLabelSizes::fit(PlainLabel* label, bool visible) {
    if (!label) return;
    // setVisible() of a label explicitly shown or hidden as asked does nothing; any other sends the
    // label events, which must find it sized.
    const bool visibilityStays =
        label->testAttribute(Qt::WA_WState_ExplicitShowHide) && label->isHidden() == !visible;
    QCoreApplication* app = QCoreApplication::instance();
    if (!holding_ || !visibilityStays || !app) {
        waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), static_cast<QWidget*>(label)),
                       waiting_.end());
        adjust(label);
        return;
    }
    if (std::find(waiting_.begin(), waiting_.end(), static_cast<QWidget*>(label)) == waiting_.end())
        waiting_.emplace_back(label);
    if (!filtering_) {
        app->installEventFilter(this);
        filtering_ = true;
    }
}

void DeferredLabelSizes::flush() {
    // Out of the application's filters first: sizing a shown label sends it events.
    if (filtering_) {
        if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
        filtering_ = false;
    }
    // The waiting labels are taken out (labels sized meanwhile may wait again); the lists trade their
    // memory instead of making new.
    std::vector<QPointer<QWidget>> labels;
    labels.swap(spare_);
    labels.swap(waiting_);
    // A label in its destructor is no label any more (the cast fails) and is not sized.
    bool anySized = false;
    for (const QPointer<QWidget>& widget : labels)
        if (auto* label = qobject_cast<PlainLabel*>(widget.data())) {
            adjust(label);
            anySized = true;
        }
    labels.clear();
    if (spare_.capacity() < labels.capacity()) spare_.swap(labels);
    if (anySized && sized) sized();
}

void DeferredLabelSizes::adjust(PlainLabel* label) {
    const QString& text = label->text();
    // The texts' hashes are compared first: a label's many texts of one length are not read.
    const size_t hash = qHash(text);
    for (const KnownSize& known : known_)
        if (known.hash == hash && known.label == label && known.text == text && known.font == label->font()) {
            label->resize(known.size);
            return;
        }
    label->adjustSize();
    // Bounded: labels that show ever new texts replace the oldest sizes.
    KnownSize* place = nullptr;
    if (known_.size() < kMostKnown) {
        place = &known_.emplace_back();
    } else {
        place = &known_[oldestKnown_];
        oldestKnown_ = (oldestKnown_ + 1) % kMostKnown;
    }
    KnownSize& known = *place;
    known.label = label;
    known.hash = hash;
    known.font = label->font();
    known.size = label->size();
    // A copy of its own, in the memory of the text it replaces when that holds it: sharing the label's
    // text would keep the memory the label's owner forms its next text in.
    if (known.text.isDetached() && known.text.capacity() >= text.size()) {
        known.text.resize(text.size());
        std::copy(text.cbegin(), text.cend(), known.text.begin());
    } else {
        known.text = QString();
        known.text.reserve((text.size() + 31) & ~qsizetype(31));
        known.text.append(text.constData(), text.size());
    }
}

bool DeferredLabelSizes::eventFilter(QObject* watched, QEvent* event) {
    // A window told its new title (the run's caption names every file) looks at no label.
    if (event->type() == QEvent::WindowTitleChange) return false;
    // The labels of a window that is not shown are seen by nothing but an event of that window
    // (its show, a grab's): an event elsewhere leaves them waiting, and a slow run's events do not
    // size every text it passes through.
    const auto* widget = watched && watched->isWidgetType() ? static_cast<const QWidget*>(watched) : nullptr;
    const QWidget* window = widget ? widget->window() : nullptr;
    const bool seen = std::any_of(waiting_.begin(), waiting_.end(), [window](const QPointer<QWidget>& label) {
        return label && (label->isVisible() || label->window() == window);
    });
    if (seen) flush();
    return false;
}
