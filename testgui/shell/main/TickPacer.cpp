#include "testgui/shell/main/TickPacer.h"

namespace axo::testgui {

TickPacer::TickPacer(gui::Toolkit& toolkit, std::function<void()> tick, std::chrono::milliseconds period)
    : toolkit_(toolkit), tick_(std::move(tick)), period_(period) {}

TickPacer::~TickPacer() { stop(); }

void TickPacer::start() {
    if (thread_.joinable()) return;
    {
        std::lock_guard lock(state_->mutex);
        state_->stopped = false;
    }
    thread_ = std::thread([this] { run(); });
}

void TickPacer::stop() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopped = true;
    }
    state_->changed.notify_all();
    if (thread_.joinable()) thread_.join();
}

int TickPacer::pending() const {
    std::lock_guard lock(state_->mutex);
    return state_->pending ? 1 : 0;
}

void TickPacer::run() {
    std::shared_ptr<State> state = state_;
    std::unique_lock lock(state->mutex);
    for (;;) {
        if (state->changed.wait_for(lock, period_, [&] { return state->stopped; })) return;
        if (state->pending) {
            state->awaitingTick = true;
            state->changed.wait(lock, [&] { return !state->pending || state->stopped; });
            state->awaitingTick = false;
            if (state->stopped) return;
            continue;
        }
        state->pending = true;
        lock.unlock();
        toolkit_.post([state, tick = tick_] {
            {
                std::lock_guard held(state->mutex);
                if (state->stopped) {
                    endTick(*state);
                    return;
                }
            }
            tick();
            std::lock_guard held(state->mutex);
            endTick(*state);
        });
        lock.lock();
    }
}

// Under the state's mutex.
void TickPacer::endTick(State& state) {
    state.pending = false;
    if (state.awaitingTick) state.changed.notify_all();
}

}  // namespace axo::testgui
