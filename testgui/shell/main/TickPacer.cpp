#include "testgui/shell/main/TickPacer.h"

namespace axo::testgui {

TickPacer::TickPacer(gui::Toolkit& toolkit, std::function<void()> tick, std::chrono::milliseconds period)
    : toolkit_(toolkit), tick_(std::move(tick)), period_(period) {}

TickPacer::~TickPacer() { stop(); }

void TickPacer::start() {
    if (running()) return;
    timerId_ = toolkit_.startTimer(period_, [this] { onTimer(); });
}

void TickPacer::stop() {
    if (!running()) return;
    toolkit_.stopTimer(timerId_);
    timerId_ = 0;
}

void TickPacer::onTimer() {
    if (ticking_ || !running()) return;
    ticking_ = true;
    tick_();
    ticking_ = false;
}

}  // namespace axo::testgui
