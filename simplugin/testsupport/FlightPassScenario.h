#pragma once
// The scenario fixture of the pass's tests: emulated panels opened by the
// plug-in's item model, the test simulator with every catalogue dataref
// and command, the catalogue bound, the electrical model built, and a pass
// wired to them. Tests add panels, start, then drive passes and look at
// datarefs, commands, the panels' received commands, speech and the log.
//
// Records and commands are synchronised with the item model as PanelSync.h
// tells.

#include "hidcore/config/ConfigurationFile.h"
#include "hidcore/config/ConfigurationFileTables.h"
#include "hidcore/model/ChangeQueue.h"
#include "hidcore/model/VormelDevices.h"
#include "hidcore/names/ItemIds.h"
#include "simhost/Simulator.h"
#include "simplugin/binding/SimRegistry.h"
#include "simplugin/catalogue/CatalogueBinder.h"
#include "simplugin/testsupport/CataloguePreload.h"
#include "simplugin/electrical/AXOElecSysMgr.h"
#include "simplugin/electrical/ElecNodeNames.h"
#include "simplugin/loop/pass/FlightPass.h"
#include "simplugin/loop/pass/DeviceRoleTable.h"
#include "simplugin/testsupport/PanelSync.h"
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

class FlightPassScenario : public ::testing::Test {
protected:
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
        return panels.add(panelSpec(productId, std::move(items), outputs));
    }

    // Opens every panel added so far and wires the pass; no pass runs yet.
    void start(int version = 12000) {
        sim.simulatorVersion = version;
        bindings = std::make_unique<PluginBindings>();
        bindCatalogue(*bindings, version, 1, [](const std::string&) {});
        devices = std::make_unique<VormelDevices>(kPluginConfiguration);
        ASSERT_EQ(devices->open(kMaxDevices), kMaxDevices);
        devices->addAllVormelDevices(1);
        devices->openArrivingDevices();  // as the plug-in's start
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

    // A refresh pass asks devices for full reports without waiting for
    // them; the scenario lets them arrive before the next pass, as they do
    // between the simulator's passes.
    void runPasses(int count = 1) {
        for (int i = 0; i < count; ++i) {
            const bool asks = pass->state.frame.refreshCounter > 0;
            SkelvinFlightLoop(*pass, i);
            if (asks) awaitOpenPanelsReports();
        }
    }
    void awaitOpenPanelsReports() {
        for (EmulatedPanel* panel : panels.all())
            if (panel->isPlugged() && panel->isOpen()) awaitReports(*panel);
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

    void injectRecord(EmulatedPanel& panel, const InputRecord& record) { injectRecordAndWait(*devices, panel, record); }
    void inject(EmulatedPanel& panel, const PanelItem& item) { injectAndWait(*devices, panel, item); }
    std::vector<HidCommand> received(EmulatedPanel& panel) { return receivedCommands(*devices, panel); }
    // The full reports asked of the panel so far are in the item model: the
    // panel answers in order, so its answer to a later ping follows them.
    void awaitReports(EmulatedPanel& panel) {
        received(panel);
        waitForSentinel(*devices, panel);
    }
    std::vector<HidCommand> receivedFor(EmulatedPanel& panel, std::uint8_t itemClass, std::uint16_t item) {
        return receivedCommandsFor(*devices, panel, itemClass, item);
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
    int processed(const std::string& name, XPLMCommandPhase phase) const { return processedCommands(sim, name, phase); }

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
};

}  // namespace axo::testing
