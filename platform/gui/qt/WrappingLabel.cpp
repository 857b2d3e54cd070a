#include "platform/gui/qt/WrappingLabel.h"

namespace axo::gui {

WrappingLabel::WrappingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
}

void WrappingLabel::setCaption(const QString& text) {
    if (text == this->text()) return;  // pages set their captions on every refresh
    setText(text);
    if (isVisible()) fitLines();  // a hidden one has no width of its own yet: it fits when shown
}

void WrappingLabel::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    fitLines();
}

void WrappingLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fitLines();
}

// A new width can need more lines or fewer: the minimum follows it, and the
// layout settles on the next pass (the lines only depend on the width).
void WrappingLabel::fitLines() {
    const int needed = heightForWidth(width());
    if (needed > 0 && needed != minimumHeight()) setMinimumHeight(needed);
}

}  // namespace axo::gui
