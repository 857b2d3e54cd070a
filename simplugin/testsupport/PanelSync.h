#pragma once
// Test helpers of the flight-loop scenarios: the items a scenario gives its
// emulated panels, and the synchronisation of records and commands with the
// item model.
//
// An injected record is followed by a sentinel record (ENCODER_GMC7XX_SPD_SEL
// on selector 19, which no block reads); records of one device are decoded
// in order, so once the sentinel reads as changed the injected one is in the
// item tables. Commands sent to a panel are flushed with a ping the same way.

#include "hidcore/device/HidRecords.h"
#include "hidcore/model/VormelDevices.h"
#include "hidcore/names/ItemIds.h"
#include "simhost/Simulator.h"
#include "testing/EmulatedPanel.h"
#include "testing/Eventually.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace axo::testing {

inline PanelItem switchItem(std::uint16_t item, std::uint16_t position, std::uint8_t selector = 0) {
    return PanelItem{CLASS_DIGITAL_CONTROL, selector, item, position};
}
inline PanelItem breakerItem(std::uint16_t item, std::uint16_t state) {
    return PanelItem{CLASS_CIRCUIT_BREAKER, 0, item, state};
}
inline PanelItem analogItem(std::uint16_t item, std::uint16_t value, std::uint8_t selector = 0) {
    return PanelItem{CLASS_ANALOG_CONTROL, selector, item, value};
}
// An output item a panel carries (lamps, actuators, displays, blanking),
// announced in its full report.
struct OutputItem {
    std::uint8_t itemClass;
    std::uint16_t item;
    std::uint8_t selector = 0;
};

inline PanelSpec panelSpec(std::uint16_t productId, std::vector<PanelItem> items, const std::vector<OutputItem>& outputs) {
    PanelSpec spec;
    spec.productId = productId;
    spec.items = std::move(items);
    for (const OutputItem& output : outputs)
        spec.firmwareRecords.push_back(
            pack(SupportedReport{.announcedClass = output.itemClass, .selector = output.selector, .itemId = output.item}));
    return spec;
}

inline constexpr std::uint16_t kSentinel = ENCODER_GMC7XX_SPD_SEL;
inline constexpr std::uint8_t kSentinelSelector = 19;

inline void waitForSentinel(VormelDevices& devices, EmulatedPanel& panel) {
    ASSERT_TRUE(panel.sendRecord(itemRecord(PanelItem{CLASS_ENCODER, kSentinelSelector, kSentinel, 1})));
    ASSERT_TRUE(eventually([&] {
        std::int32_t fine = 0, fast = 0;
        return devices.getDigitalEncoder(kSentinelSelector, kSentinel, fine, fast) == kChanged;
    }));
}

// The record reaches the item tables before this returns.
inline void injectRecordAndWait(VormelDevices& devices, EmulatedPanel& panel, const InputRecord& record) {
    ASSERT_TRUE(panel.sendRecord(record));
    waitForSentinel(devices, panel);
}
inline void injectAndWait(VormelDevices& devices, EmulatedPanel& panel, const PanelItem& item) {
    ASSERT_TRUE(panel.operate(item));
    waitForSentinel(devices, panel);
}

// Every command the panel received, after those sent so far arrived.
inline std::vector<HidCommand> receivedCommands(VormelDevices& devices, EmulatedPanel& panel) {
    const auto countPings = [&panel] {
        const auto commands = panel.commands();
        return static_cast<std::size_t>(std::count_if(commands.begin(), commands.end(), isMetadata(METADATA_PING)));
    };
    const std::size_t pings = countPings();
    devices.setMetadata(METADATA_PING, 0);
    EXPECT_TRUE(panel.waitForCommands(isMetadata(METADATA_PING), pings + 1));
    auto commands = panel.commands();
    std::erase_if(commands, isMetadata(METADATA_PING));
    return commands;
}
// The commands of one item class and item the panel received.
inline std::vector<HidCommand> receivedCommandsFor(VormelDevices& devices, EmulatedPanel& panel, std::uint8_t itemClass,
                                                   std::uint16_t item) {
    auto commands = receivedCommands(devices, panel);
    std::erase_if(commands, [&](const HidCommand& c) { return c.itemClass() != itemClass || c.itemId() != item; });
    return commands;
}

// The panel stops taking commands and pings fill its device's output queue
// until the device refuses one; the pings queued, or -1 when none was
// refused. The fill starts once the device's writer holds a command it
// cannot write: from then on it takes none from the queue, so no place
// frees up behind the refusal.
inline int fillOutputQueue(VormelDevices& devices, EmulatedPanel& panel) {
    const int refusedBefore = panel.device().refusedWrites();
    panel.device().failWrites(true);
    if (devices.pingDevices() != 0) return 0;
    if (!eventually([&] { return panel.device().refusedWrites() > refusedBefore; })) return -1;
    for (int queued = 1; queued <= 2 * kOutputQueueLimit; ++queued)
        if (devices.pingDevices() != 0) return queued;
    return -1;
}
// The panel takes commands again, and every ping of fillOutputQueue arrives.
inline void drainOutputQueue(EmulatedPanel& panel, int queued) {
    const auto before = panel.commands();
    const auto pings = static_cast<std::size_t>(std::count_if(before.begin(), before.end(), isMetadata(METADATA_PING)));
    panel.device().failWrites(false);
    EXPECT_TRUE(panel.waitForCommands(isMetadata(METADATA_PING), pings + static_cast<std::size_t>(queued)));
}

// Commands the test simulator processed of one name and phase.
inline int processedCommands(const simhost::Simulator& sim, const std::string& name, XPLMCommandPhase phase) {
    const auto& all = sim.commands.processed();
    return static_cast<int>(std::count(all.begin(), all.end(), simhost::CommandStore::Processed{name, phase}));
}

}  // namespace axo::testing
