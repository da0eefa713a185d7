/*
 * Implements the small controls of the settings windows and the helper that keeps their values and
 * captions readable. ReadableControls::watch visits the window's line edits and checkable buttons,
 * marking each with a dynamic property so it is taken once. Line edits are resized by fit on every
 * text change, and check boxes whose caption is cut get the whole caption through an event filter
 * on tool tip events. widthForText asks the widget style for the size of a box holding the text
 * plus its margins, so the width matches what the style draws.
 */
#include "analysis/settings/settings_controls.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QToolTip>
#include <algorithm>

namespace settings {

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // The click counts only when the left button is released inside the label, so a press dragged
    // off the label is dropped, as with a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

int SwitchBox::value() const {
    switch (checkState()) {
    case Qt::Unchecked:
        return 0;
    case Qt::Checked:
        return 1;
    // Qt::PartiallyChecked is the only other state, so 2 stands for grayed.
    default:
        return 2;
    }
}

void SwitchBox::setValue(int value) {
    // Any value other than 0 or 1 shows grayed, so 5 or -1 become PartiallyChecked.
    setCheckState(value == 0 ? Qt::Unchecked : value == 1 ? Qt::Checked : Qt::PartiallyChecked);
}

void SwitchBox::nextCheckState() {
    // A click from grayed goes to checked and from checked to unchecked; the user never reaches
    // grayed, which only setValue shows.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

QValidator::State TypingLimit::validate(QString& input, int&) const {
    // With limit 5 and a text of 8 characters set by code, deleting to 7 is accepted since it is
    // no longer than before, but typing to 9 is refused.
    return input.size() <= limit_ || input.size() <= length_ ? Acceptable : Invalid;
}

namespace {
constexpr const char* kWatched = "readableControlsWatched";
// The room a line edit keeps beside its text: its inner margins on both sides and the cursor.
constexpr int kInnerMargins = 2 * 2 + 1;
} // namespace

int ReadableControls::widthForText(const QLineEdit* box, const QString& text) {
    const QFontMetrics fm = box->fontMetrics();
    const QMargins margins = box->textMargins();
    const QSize contents(fm.horizontalAdvance(text) + margins.left() + margins.right() + kInnerMargins,
                         fm.height());
    // The line edit of a combo box is sized as the whole combo box, so the arrow and frame that
    // the style adds are counted too.
    if (auto* combo = qobject_cast<const QComboBox*>(box->parentWidget())) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = true;
        option.frame = combo->hasFrame();
        return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, combo).width();
    }
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    return box->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, box).width();
}

bool ReadableControls::captionCut(const QAbstractButton* button) {
    // The size hint is the width the whole caption needs; an empty caption is never counted as
    // cut.
    return !button->text().isEmpty() && button->width() < button->sizeHint().width();
}

QString ReadableControls::hoverText(const QAbstractButton* button) {
    if (!captionCut(button)) return button->toolTip();
    QString caption = button->text();
    // Mnemonic markers are dropped so the tip shows the caption as it is drawn.
    caption.remove(QLatin1Char('&'));
    return button->toolTip().isEmpty() ? caption : caption + QLatin1Char('\n') + button->toolTip();
}

void ReadableControls::fit(QLineEdit* box) {
    const QString text = box->text();
    // The minimum width goes on the combo box when the edit belongs to one, since the layout sizes
    // the combo box and not its inner edit.
    QWidget* shown = qobject_cast<QComboBox*>(box->parentWidget()) ? box->parentWidget() : box;
    if (text.size() <= kWholeValueLength) {
        // The maximum keeps the widget at least as wide as its own minimum hint, which a one-digit
        // value would otherwise undercut.
        shown->setMinimumWidth(std::max(widthForText(box, text), shown->minimumSizeHint().width()));
    } else if (!box->hasFocus()) {
        // A long value is scrolled back to its start, except while the user is typing in it, where
        // moving the cursor would disturb the edit.
        box->setCursorPosition(0);
    }
}

void ReadableControls::watch() {
    for (QLineEdit* box : window_->findChildren<QLineEdit*>()) {
        // The marker makes repeated calls of watch, as in the window's showEvent, connect no
        // second handler to the same box.
        if (box->property(kWatched).toBool()) continue;
        box->setProperty(kWatched, true);
        fit(box);
        connect(box, &QLineEdit::textChanged, this, [this, box] { fit(box); });
    }
    for (QAbstractButton* button : window_->findChildren<QAbstractButton*>()) {
        // Only checkable buttons, check boxes and option buttons, get the filter; push buttons
        // keep Qt's own tool tip.
        if (!button->isCheckable() || button->property(kWatched).toBool()) continue;
        button->setProperty(kWatched, true);
        button->installEventFilter(this);
    }
}

bool ReadableControls::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        if (auto* button = qobject_cast<QAbstractButton*>(watched); button && captionCut(button)) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), hoverText(button), button);
            // Returning true keeps the default tool tip from replacing the one just shown.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace settings
