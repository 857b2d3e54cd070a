/*
 * Draws a progress bar from a retained range, position, background and one colour per band. The
 * setters bring positions and band limits into range before storing them, then repaint at once, so
 * paintEvent can rely on the fields as they stand.
 */
#include "platform/gui/qt/BandedProgressBar.h"

#include <QPainter>

#include <algorithm>

#include "platform/gui/ControlState.h"
#include "platform/gui/qt/QtColour.h"

namespace axo::gui {

BandedProgressBar::BandedProgressBar(QWidget* parent)
    : QWidget(parent), background_(rgb(255, 255, 255)) {
    bands_.fill(defaultBarColour);
    setMinimumSize(40, 14);
}

void BandedProgressBar::setRange(int minimum, int maximum) {
    // A maximum below the minimum collapses to it: 10 and 5 give 10 to 10. std::clamp needs its
    // limits in order.
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    position_ = std::clamp(position_, minimum_, maximum_);
    repaint();
}

void BandedProgressBar::setPosition(int position) {
    position_ = std::clamp(position, minimum_, maximum_);
    repaint();
}

void BandedProgressBar::setBackground(ColourRef colour) {
    background_ = colour;
    repaint();
}

void BandedProgressBar::setBands(ColourRef colour, int first, int last) {
    first = std::clamp(first, 0, progressBandCount);
    last = std::clamp(last, 0, progressBandCount);
    // A reversed range such as 35 to 20 becomes empty here; std::fill must not get an end before
    // its start.
    std::fill(bands_.begin() + first, bands_.begin() + std::max(first, last), colour);
    repaint();
}

void BandedProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect inside = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    painter.fillRect(inside, toQColor(background_));
    // An empty range would otherwise divide by zero. With 118 pixels inside, position 128 of 0 to
    // 255 fills 59.
    long long span = std::max(1, maximum_ - minimum_);
    int filled = static_cast<int>(inside.width() * static_cast<long long>(position_ - minimum_) / span);
    // Each band covers its hundredth of the bar; only the filled part shows.
    for (int band = 0; band < progressBandCount; ++band) {
        int left = inside.width() * band / progressBandCount;
        int right = std::min(filled, inside.width() * (band + 1) / progressBandCount);
        if (right <= left) break;
        painter.fillRect(inside.x() + left, inside.y(), right - left, inside.height(),
                         toQColor(bands_[static_cast<std::size_t>(band)]));
    }
}

}  // namespace axo::gui
