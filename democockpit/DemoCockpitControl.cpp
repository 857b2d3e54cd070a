/*
 * Lets a host drive the demo cockpit's panels through a table of plain C function pointers.
 * Announcing a cockpit stores it in the one static table and hands that table to the host, which
 * passes the cockpit pointer back with every call. The functions cast it back and, where they act
 * on a panel, look that panel up afresh, so no panel pointer outlives a call. Numbers from the
 * host are clamped or rejected before they become sizes, indexes or waits, and a panel that is not
 * found gives 0 or -1.
 */
#include "democockpit/DemoCockpitControl.h"

#include "democockpit/DemoCockpit.h"
#include "democockpit/PanelOutputsHeld.h"
#include "hidcore/device/HidRecords.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace axo::demo {

namespace {

constexpr int32_t kMaxWaitMs = 60000;
constexpr int32_t kMaxDelayMs = 600000;
constexpr int32_t kMaxCopies = 64;
constexpr std::size_t kValueByte = 4;  // a lamp or illuminator command's value

std::chrono::milliseconds heldTo(int32_t ms, int32_t most) { return std::chrono::milliseconds(std::clamp(ms, 0, most)); }

// Takes the first match among the numbered panels. Those leave out plugged-in copies, which are
// reached through copyOf instead.
EmulatedPanel* panelOf(void* cockpit, uint16_t productId) {
    auto* demo = static_cast<DemoCockpit*>(cockpit);
    for (std::size_t i = 0; i < demo->panelCount(); ++i)
        if (demo->panel(i).productId() == productId) return &demo->panel(i);
    return nullptr;
}

int operate(void* cockpit, uint16_t productId, uint8_t itemClass, uint8_t selector, uint16_t item, uint16_t value) {
    EmulatedPanel* panel = panelOf(cockpit, productId);
    return panel && panel->operate(PanelItem{itemClass, selector, item, value}) ? 1 : 0;
}

int awaitCommand(void* cockpit, uint16_t productId, uint8_t itemClass, uint16_t item, uint8_t value,
                 int32_t timeoutMs) {
    EmulatedPanel* panel = panelOf(cockpit, productId);
    if (!panel) return 0;
    const auto matches = [=](const HidCommand& c) {
        return c.itemClass() == itemClass && c.itemId() == item && c.bytes[kValueByte] == value;
    };
    return panel->waitForCommands(matches, 1, heldTo(timeoutMs, kMaxWaitMs)) ? 1 : 0;
}

int plugAllPagesGroup(void* cockpit, int group) {
    return static_cast<int>(static_cast<DemoCockpit*>(cockpit)->plugAllPagesGroup(group));
}

int delayAnswers(void* cockpit, uint16_t productId, int32_t fullReportMs, int32_t acknowledgementMs) {
    EmulatedPanel* panel = panelOf(cockpit, productId);
    if (!panel) return 0;
    panel->delayAnswers(heldTo(fullReportMs, kMaxDelayMs), heldTo(acknowledgementMs, kMaxDelayMs));
    return 1;
}

EmulatedPanel* copyOf(void* cockpit, uint16_t productId, int32_t copy) {
    // A negative copy is refused before the cast, which would turn -1 into a huge index.
    return copy < 0 ? nullptr : static_cast<DemoCockpit*>(cockpit)->panelOf(productId, static_cast<std::size_t>(copy));
}

int plugCopies(void* cockpit, uint16_t productId, int32_t count) {
    // Clamped while still signed: -1 plugs in none, 100 plugs in 64.
    return static_cast<int>(
        static_cast<DemoCockpit*>(cockpit)->plugCopies(productId, static_cast<std::size_t>(std::clamp(count, 0, kMaxCopies))));
}

int setPlugged(void* cockpit, uint16_t productId, int32_t copy, int plugged) {
    EmulatedPanel* panel = copyOf(cockpit, productId, copy);
    if (!panel) return 0;
    if (plugged) {
        // Cleared before plugging in, so that a command arriving right after the plug stays in the
        // new log.
        panel->clearCommands();
        panel->plug();
    } else {
        panel->unplug();
    }
    return 1;
}

int fullReportsAnswered(void* cockpit, uint16_t productId, int32_t copy) {
    const EmulatedPanel* panel = copyOf(cockpit, productId, copy);
    return panel ? panel->fullReportsAnswered() : -1;
}

// The commands a pass queued reach the panel within a few milliseconds.
void awaitQuiet(const EmulatedPanel& panel) {
    constexpr auto kQuiet = std::chrono::milliseconds(100);
    constexpr int kMostRounds = 50;
    std::size_t count = panel.commandCount();
    // Ends at the first 100 ms round that adds no command, so a quiet panel costs one round; one
    // that never falls quiet is left after 50 rounds, 5 s.
    for (int round = 0; round < kMostRounds; ++round) {
        std::this_thread::sleep_for(kQuiet);
        const std::size_t now = panel.commandCount();
        if (now == count) return;
        count = now;
    }
}

int32_t heldOutputs(void* cockpit, uint16_t productId, int32_t copy, char* text, int32_t size) {
    const EmulatedPanel* panel = copyOf(cockpit, productId, copy);
    if (!panel) return -1;
    awaitQuiet(*panel);
    // Qualified to reach the function in axo::demo rather than this hook of the same name.
    const std::string held = axo::demo::heldOutputs(*panel);
    if (text && size > 0) {
        // One byte is kept for the terminator: with size 8, a text of 20 is cut to 7 characters,
        // and the returned 20 tells the host it was cut.
        const std::size_t length = std::min(held.size(), static_cast<std::size_t>(size - 1));
        std::copy_n(held.data(), length, text);
        text[length] = '\0';
    }
    return static_cast<int32_t>(held.size());
}


int32_t commandsFrom(void* cockpit, int32_t panelNumber, int32_t first, uint8_t* commands, int32_t capacity) {
    auto* demo = static_cast<DemoCockpit*>(cockpit);
    if (panelNumber < 0 || static_cast<std::size_t>(panelNumber) >= demo->panelCount()) return -1;
    const EmulatedPanel& panel = demo->panel(static_cast<std::size_t>(panelNumber));
    const auto from = static_cast<std::size_t>(std::max(first, 0));
    // One copy of the log, so that the count and the commands agree.
    const auto [received, next] = panel.commandsSince(from);
    // None from there on: a command that comes meanwhile is counted by the next call.
    if (received.empty()) return static_cast<int32_t>(std::min(next, from));
    // The returned total also counts commands that did not fit: from 0, with 5 received and
    // capacity 2, 2 are copied and 5 is returned, so the host reads on from 2.
    const std::size_t copied = commands ? std::min(received.size(), static_cast<std::size_t>(std::max(capacity, 0))) : 0;
    for (std::size_t at = 0; at < copied; ++at)
        std::copy(received[at].bytes.begin(), received[at].bytes.end(), commands + at * kHidCommandSize);
    return static_cast<int32_t>(next);
}

// The initializers follow the field order of the struct. Static, so the pointer the host holds
// outlasts any one cockpit.
AXODemoCockpitControl control{nullptr,    operate,    awaitCommand,        plugAllPagesGroup, delayAnswers,
                              plugCopies, setPlugged, fullReportsAnswered, heldOutputs, commandsFrom};

}  // namespace

void announceDemoCockpit(DemoCockpit* cockpit) {
    // An undefined weak function has a null address, so it is tested before the call.
    if (!AXODemoCockpitAttached) return;
    // Set before the call, since the host may use the table from inside its hook.
    control.cockpit = cockpit;
    AXODemoCockpitAttached(cockpit ? &control : nullptr);
}

}  // namespace axo::demo
