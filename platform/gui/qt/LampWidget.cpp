#include "platform/gui/qt/LampWidget.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "platform/gui/qt/QtColour.h"

namespace axo::gui {

QFont lampFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    return font;
}

LampWidget::LampWidget(QWidget* parent) : QWidget(parent), colour_(rgb(235, 235, 210)) {
    setFont(lampFont());
    setMinimumSize(40, 24);
}

namespace {

constexpr int kPadWidth = 12;
constexpr int kPadHeight = 8;
constexpr int kCaptionFlags = Qt::AlignCenter | Qt::TextWordWrap;

}  // namespace

void LampWidget::paint(ColourRef colour, const QString& text) {
    colour_ = colour;
    filled_ = true;
    setText(text);
    repaint();
}

void LampWidget::setCaption(const QString& text) {
    setText(text);
    repaint();
}

// Pages paint their lamps on every refresh: the layout is asked again only
// when the caption changes, since only then can its lines change.
void LampWidget::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    updateGeometry();
}

QSize LampWidget::sizeHint() const {
    QSize textSize = fontMetrics().size(0, text_.isEmpty() ? QStringLiteral("MMMMMM") : text_);
    return textSize + QSize(kPadWidth, kPadHeight);
}

// The caption is drawn in the whole box (the widget less its right and
// bottom border line), wrapped there.
int LampWidget::heightForWidth(int width) const {
    if (text_.isEmpty()) return sizeHint().height();
    const QRect box(0, 0, std::max(1, width - 1), QWIDGETSIZE_MAX);
    return fontMetrics().boundingRect(box, kCaptionFlags, text_).height() + kPadHeight;
}

void LampWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect box = rect().adjusted(0, 0, -1, -1);
    // A disabled lamp is drawn as Qt draws a disabled control: frame and
    // caption in the palette's disabled text colour, and no lit state (it
    // stands for an item that is not there).
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    painter.setPen(palette().color(group, QPalette::WindowText));
    painter.setBrush(filled_ && isEnabled() ? toQColor(colour_) : palette().color(QPalette::Window));
    painter.drawRect(box);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(isEnabled() ? QColor(Qt::black) : palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(box, kCaptionFlags, text_);
}

void LampWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onClicked) onClicked();
}

void LampWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onDoubleClicked) onDoubleClicked();
}

}  // namespace axo::gui
