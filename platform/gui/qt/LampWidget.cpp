#include "platform/gui/qt/LampWidget.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>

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

void LampWidget::paint(ColourRef colour, const QString& text) {
    colour_ = colour;
    text_ = text;
    filled_ = true;
    repaint();
}

void LampWidget::setCaption(const QString& text) {
    text_ = text;
    repaint();
}

QSize LampWidget::sizeHint() const {
    QSize textSize = fontMetrics().size(0, text_.isEmpty() ? QStringLiteral("MMMMMM") : text_);
    return textSize + QSize(12, 8);
}

void LampWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect box = rect().adjusted(0, 0, -1, -1);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(filled_ ? toQColor(colour_) : palette().color(QPalette::Window));
    painter.drawRect(box);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, text_);
}

void LampWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onClicked) onClicked();
}

void LampWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onDoubleClicked) onDoubleClicked();
}

}  // namespace axo::gui
