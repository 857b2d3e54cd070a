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
    const int needed = linesHeight(width());
    if (needed > 0 && needed != minimumHeight()) setMinimumHeight(needed);
}

// The height the caption's lines take at that width. Not QLabel's
// heightForWidth: that is never less than the minimum, so a caption that
// wrapped in a narrow column would keep its lines' height once wider.
int WrappingLabel::linesHeight(int width) const {
    const QMargins around = contentsMargins();
    const int room = width - around.left() - around.right() - 2 * margin();
    if (room <= 0) return 0;
    const int flags = Qt::TextWordWrap | (alignment() & ~(Qt::AlignVCenter | Qt::AlignHCenter));
    const QRect lines = fontMetrics().boundingRect(QRect(0, 0, room, QWIDGETSIZE_MAX), flags, text());
    return lines.height() + around.top() + around.bottom() + 2 * margin();
}

}  // namespace axo::gui
