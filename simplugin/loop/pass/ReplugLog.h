#pragma once
// Which hot-plug lines a pass writes: a panel that comes and goes now and
// then gets its removal and arrival lines each time; one that comes and
// goes many times a second (behind a hub that drops out over and over)
// gets the lines of its first comings in a window of 15 s and then one
// line for the window: "0xD067 came and went 70 times in 15 s". A panel is
// known by its product id and instance (the panels of a hub that arrive
// together are each one coming), and its removal by the slot its arrival
// took.

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <utility>

namespace axo {

class ReplugLog {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kWindow = std::chrono::seconds(15);
    // Comings of one panel in a window whose lines are written.
    static constexpr int kLoggedComings = 10;
    static constexpr int kSlots = 256;  // room for every slot of the device table

    // Whether the removal's or the arrival's own lines are written.
    bool logsRemoval(int slot, Clock::time_point now);
    bool logsArrival(std::uint16_t productId, int instance, int slot, Clock::time_point now);
    // Writes the summary of each window that has ended with lines left out.
    void endWindows(Clock::time_point now);

private:
    using Panel = std::pair<std::uint16_t, int>;  // product id, instance
    struct Comings {
        Clock::time_point windowStart;
        int count = 0;      // in this window
        bool busy = false;  // lines left out in this window
    };
    // Ends the panel's window when it is over: its summary written, a new
    // one begun that starts busy when the last one was.
    static void endWindowIfOver(const Panel& panel, Comings& comings, Clock::time_point now);

    std::map<Panel, Comings> panels_;
    std::array<Panel, kSlots> panelAt_{};  // by the slot its arrival took
};

}  // namespace axo
