#pragma once
// A static box that keeps a fill colour and a caption and paints them on
// every paint event, so a lamp survives hide, show and resize. Painting is
// synchronous: paint() repaints at once.

#include <QWidget>

#include <functional>

#include "platform/gui/Colour.h"

namespace axo::gui {

class LampWidget : public QWidget {
public:
    explicit LampWidget(QWidget* parent);

    void paint(ColourRef colour, const QString& text);
    void setCaption(const QString& text);
    ColourRef colour() const { return colour_; }
    const QString& caption() const { return text_; }

    std::function<void()> onClicked;
    std::function<void()> onDoubleClicked;

    QSize sizeHint() const override;
    // A caption wraps at the width the lamp is given: a narrow column needs
    // the height of every line it takes.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ColourRef colour_;
    void setText(const QString& text);

    QString text_;
    bool filled_ = false;
};

// The lamp font: the desktop's sans font at 12 pixels.
QFont lampFont();

}  // namespace axo::gui
