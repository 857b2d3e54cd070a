#pragma once
// The scenario fixture of the pass's tests: emulated panels opened by the
// plug-in's item model, the test simulator with every catalogue dataref
// and command, the catalogue bound, the electrical model built, and a pass
// wired to them. Tests add panels, start, then drive passes and look at
// datarefs, commands, the panels' received commands, speech and the log.
//
// Synchronisation: an injected record is followed by a sentinel record
// (ENCODER_GMC7XX_SPD_SEL on selector 19, which no block reads); records of
// one device are decoded in order, so once the sentinel reads as changed
// the injected one is in the item tables. Commands sent to a panel are
// flushed with a ping the same way.

#include "hidcore/config/ConfigurationFile.h"
#include "hidcore/config/ConfigurationFileTables.h"
#include "hidcore/model/ChangeQueue.h"
#include "hidcore/model/VormelDevices.h"
#include "hidcore/names/ItemIds.h"
#include "simhost/Simulator.h"
#include "simplugin/binding/SimRegistry.h"
#include "simplugin/catalogue/CatalogueBinder.h"
#include "simplugin/catalogue/CataloguePreload.h"
#include "simplugin/electrical/AXOElecSysMgr.h"
#include "simplugin/electrical/ElecNodeNames.h"
#include "simplugin/loop/pass/FlightPass.h"
#include "simplugin/loop/pass/DeviceRoleTable.h"
#include "simplugin/plugin/DeviceItemAdapters.h"
#include "testing/CapturedDebugLog.h"
#include "testing/EmulatedPanel.h"
#include "testing/Eventually.h"
#include "testing/TempAxoDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace axo::testing {

inline PanelItem switchItem(std::uint16_t item, std::uint16_t position, std::uint8_t selector = 0) {
    return PanelItem{CLASS_DIGITAL_CONTROL, selector, item, position};
}
inline PanelItem breakerItem(std::uint16_t item, std::uint16_t state) {
    return PanelItem{CLASS_CIRCUIT_BREAKER, 0, item, state};
}
// An output item a panel carries (lamps, actuators, displays, blanking),
// announced in its full report.
struct OutputItem {
    std::uint8_t itemClass;
    std::uint16_t item;
    std::uint8_t selector = 0;
};
inline PanelItem analogItem(std::uint16_t item, std::uint16_t value, std::uint8_t selector = 0) {
    return PanelItem{CLASS_ANALOG_CONTROL, selector, item, value};
}

class FlightPassScenario : public ::testing::Test {
protected:
    static constexpr std::uint16_t kSentinel = ENCODER_GMC7XX_SPD_SEL;
    static constexpr std::uint8_t kSentinelSelector = 19;
    static constexpr int kMaxDevices = 50;  // as the plug-in opens them

    void SetUp() override {
        ChangeQueue::process().clear();
        sim.reset();
        preloadSimulator();
    }
    void TearDown() override {
        pass.reset();
        electrical.reset();
        devices.reset();
        bindings.reset();
        EXPECT_EQ(SimRegistry().capacity(), 0) << "a registry slot was left behind";
        sim.reset();
    }

    EmulatedPanel& addPanel(std::uint16_t productId, std::vector<PanelItem> items = {},
                            const std::vector<OutputItem>& outputs = {}) {
        PanelSpec spec;
        spec.productId = productId;
        spec.items = std::move(items);
        for (const OutputItem& output : outputs)
            spec.firmwareRecords.push_back(
                pack(SupportedReport{.announcedClass = output.itemClass, .selector = output.selector, .itemId = output.item}));
        return panels.add(std::move(spec));
    }

    // Opens every panel added so far and wires the pass; no pass runs yet.
    void start(int version = 12000) {
        sim.simulatorVersion = version;
        bindings = std::make_unique<PluginBindings>();
        bindCatalogue(*bindings, version, 1, [](const std::string&) {});
        devices = std::make_unique<VormelDevices>(kPluginConfiguration);
        ASSERT_EQ(devices->open(kMaxDevices), kMaxDevices);
        devices->addAllVormelDevices(1);
        ASSERT_EQ(devices->Create(0), 0);
        for (int slot = 0; slot < kMaxDevices; ++slot) {
            const int productId = devices->getPid(slot);
            if (productId <= 0) continue;
            ASSERT_EQ(devices->getFullReport(slot), 0);
            assignDeviceRole(roles, slot, static_cast<std::uint16_t>(productId));
        }
        elecItems = std::make_unique<DeviceElecItems>();
        elecItems->attach(devices.get());
        electrical = std::make_unique<AXOElecSysMgr>();
        ASSERT_GE(electrical->Create(elecItems.get(), &configuration, kUniversalNodeCount), 0);
        electrical->commitStates();
        pass = std::make_unique<FlightPass>();
        pass->context.devices = devices.get();
        pass->context.bindings = bindings.get();
        pass->context.electrical = electrical.get();
        pass->context.roles = &roles;
        pass->context.audioPanelStatus = &audioPanelStatus;
        pass->context.simulatorVersion = version;
        pass->passEnded = [this](const FlightPass&) { ++passesRun; };
        // The first pass follows the aircraft-loaded message, which asks for a refresh.
        pass->state.frame.refreshCounter = 1;
    }

    void runPasses(int count = 1) {
        for (int i = 0; i < count; ++i) SkelvinFlightLoop(*pass, i);
    }

    // The usual start of a block's test: one panel, opened and wired, and
    // the given passes run (the first is a refresh pass).
    EmulatedPanel& startWithPanel(std::uint16_t productId, std::vector<PanelItem> items,
                                  const std::vector<OutputItem>& outputs = {}, int passes = 2) {
        EmulatedPanel& panel = addPanel(productId, std::move(items), outputs);
        start();
        runPasses(passes);
        return panel;
    }

    // The record reaches the item tables before this returns.
    void injectRecord(EmulatedPanel& panel, const InputRecord& record) {
        ASSERT_TRUE(panel.sendRecord(record));
        waitForSentinel(panel);
    }
    void inject(EmulatedPanel& panel, const PanelItem& item) {
        ASSERT_TRUE(panel.operate(item));
        waitForSentinel(panel);
    }

    // Every command the panel received, after those sent so far arrived.
    std::vector<HidCommand> received(EmulatedPanel& panel) {
        const auto pings = countOf(panel, isMetadata(METADATA_PING));
        devices->setMetadata(METADATA_PING, 0);
        EXPECT_TRUE(panel.waitForCommands(isMetadata(METADATA_PING), pings + 1));
        auto commands = panel.commands();
        std::erase_if(commands, isMetadata(METADATA_PING));
        return commands;
    }
    // The commands of one item class and item the panel received.
    std::vector<HidCommand> receivedFor(EmulatedPanel& panel, std::uint8_t itemClass, std::uint16_t item) {
        auto commands = received(panel);
        std::erase_if(commands, [&](const HidCommand& c) { return c.itemClass() != itemClass || c.itemId() != item; });
        return commands;
    }

    // Every catalogue dataref and command the simulator would have, with
    // power on the buses and the avionics, and two engines.
    void preloadSimulator() {
        preloadCatalogue(sim);
        sim.datarefs.setFloatArray("sim/cockpit2/electrical/bus_volts", {28, 28, 28, 28});
        sim.datarefs.setInt("sim/aircraft/engine/acf_num_engines", 2);
        sim.datarefs.setInt("sim/cockpit/electrical/avionics_on", 1);
    }

    // Commands the simulator processed of one name and phase.
    int processed(const std::string& name, XPLMCommandPhase phase) const {
        const auto& all = sim.commands.processed();
        return static_cast<int>(std::count(all.begin(), all.end(), simhost::CommandStore::Processed{name, phase}));
    }

    simhost::Simulator& sim = simhost::simulator();
    CapturedDebugLog log;
    TempAxoDir axo;
    EmulatedPanels panels;
    ConfigurationFile configuration{kPluginConfiguration};
    std::unique_ptr<PluginBindings> bindings;
    std::unique_ptr<VormelDevices> devices;
    std::unique_ptr<DeviceElecItems> elecItems;
    std::unique_ptr<AXOElecSysMgr> electrical;
    DeviceRoles roles;
    std::uint32_t audioPanelStatus = 0x402;
    std::unique_ptr<FlightPass> pass;
    int passesRun = 0;

private:
    static std::size_t countOf(EmulatedPanel& panel, const CommandMatch& match) {
        const auto commands = panel.commands();
        return static_cast<std::size_t>(std::count_if(commands.begin(), commands.end(), match));
    }
    void waitForSentinel(EmulatedPanel& panel) {
        ASSERT_TRUE(panel.sendRecord(itemRecord(PanelItem{CLASS_ENCODER, kSentinelSelector, kSentinel, 1})));
        ASSERT_TRUE(eventually([&] {
            std::int32_t fine = 0, fast = 0;
            return devices->getDigitalEncoder(kSentinelSelector, kSentinel, fine, fast) == kChanged;
        }));
    }
};

}  // namespace axo::testing
