#pragma once
// A horizontal progress bar whose filled part takes its colour band by band:
// 100 bands along the bar's length, so that callers can colour ranges of it
// (a green band and a red band of a trim bar). Retained and synchronous like
// the lamps.

#include <QWidget>

#include <array>

#include "platform/gui/Colour.h"
#include "platform/gui/ControlSurface.h"

namespace axo::gui {

class BandedProgressBar : public QWidget {
public:
    explicit BandedProgressBar(QWidget* parent);

    void setRange(int minimum, int maximum);
    void setPosition(int position);
    void setBackground(ColourRef colour);
    void setBands(ColourRef colour, int first, int last);

    int position() const { return position_; }
    ColourRef band(int index) const { return bands_[static_cast<std::size_t>(index)]; }

    QSize sizeHint() const override { return {120, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    ColourRef background_;
    std::array<ColourRef, progressBandCount> bands_{};
};

}  // namespace axo::gui
