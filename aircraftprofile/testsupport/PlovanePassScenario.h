#pragma once
// The scenario fixture of Plovane's pass tests: emulated panels, the test
// simulator with every Baron binding (powered buses, two engines), and the
// plug-in started on them as the simulator starts it, its pass wired. Tests
// add panels, start, then drive passes and look at datarefs, commands, the
// panels' received commands, speech and the log. Records and commands are
// synchronised with the item model as PanelSync.h tells.

#include "aircraftprofile/testsupport/BaronTestSupport.h"
#include "aircraftprofile/plugin/PlovanePlugin.h"
#include "simhost/Simulator.h"
#include "simplugin/binding/SimRegistry.h"
#include "simplugin/testsupport/PanelSync.h"
#include "simplugin/plugin/PluginLog.h"
#include "testing/CapturedDebugLog.h"
#include "testing/EmulatedPanel.h"
#include "testing/TempAxoDir.h"
#include "xplm/Plugins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace axo::testing {

class PlovanePassScenario : public ::testing::Test {
protected:
    void SetUp() override {
        sim.reset();
        preloadBaronSimulator(sim);
        sim.datarefs.setFloatArray("sim/cockpit2/electrical/bus_volts", {28, 28, 28, 28});
        sim.datarefs.setInt("sim/aircraft/engine/acf_num_engines", 2);
        sim.datarefs.setInt("sim/cockpit/electrical/avionics_on", 1);
    }
    void TearDown() override {
        plugin.reset();
        EXPECT_EQ(SimRegistry().capacity(), 0) << "a registry slot was left behind";
        sim.reset();
        closePluginLogForTest();
    }

    EmulatedPanel& addPanel(std::uint16_t productId, std::vector<PanelItem> items = {},
                            const std::vector<OutputItem>& outputs = {}) {
        return panels.add(panelSpec(productId, std::move(items), outputs));
    }

    // Starts the plug-in on the panels added so far; no pass runs yet. The
    // first pass follows the aircraft-loaded message, which asks for a refresh.
    void start(int version = 12000, std::uint32_t controlChecks = 0) {
        sim.simulatorVersion = version;
        plugin = std::make_unique<plovane::PlovanePlugin>();
        plugin->setVersions(version, 0, 0);
        plugin->buildMenus(nullptr);
        ASSERT_TRUE(plugin->start(nullptr));
        plugin->state().settings.controlChecks = controlChecks;
        pass().passEnded = [this](const plovane::PlovanePass&) { ++passesRun; };
        plugin->receiveMessage(XPLM_MSG_AIRPORT_LOADED, nullptr);
    }

    // A refresh pass asks the role devices for full reports without waiting
    // for them; the scenario lets them arrive before the next pass, as they
    // do between the simulator's passes.
    void runPasses(int count = 1) {
        for (int i = 0; i < count; ++i) {
            const bool asks = pass().refreshing() && pass().context.devices;
            plovane::SkelvinFlightLoop(pass(), ++seconds);
            if (asks) awaitOpenPanelsReports();
        }
    }
    void awaitOpenPanelsReports() {
        for (EmulatedPanel* panel : panels.all()) {
            if (!panel->isPlugged() || !panel->isOpen()) continue;
            received(*panel);
            waitForSentinel(devices(), *panel);
        }
    }

    // The usual start: one panel, the plug-in started and the given passes
    // run (the first is a refresh pass).
    EmulatedPanel& startWithPanel(std::uint16_t productId, std::vector<PanelItem> items,
                                  const std::vector<OutputItem>& outputs = {}, int passes = 2) {
        EmulatedPanel& panel = addPanel(productId, std::move(items), outputs);
        start();
        runPasses(passes);
        return panel;
    }

    // A table row from scratch: the last row's panel and plug-in go, `prepare`
    // sets the simulator, then one panel, the start and two passes.
    EmulatedPanel& restartWithPanel(std::uint16_t productId, std::vector<PanelItem> items,
                                    const std::vector<OutputItem>& outputs = {}, const std::function<void()>& prepare = {},
                                    int version = 12000) {
        if (plugin) {
            TearDown();
            if (casePanel) panels.remove(*casePanel);
            SetUp();
        }
        if (prepare) prepare();
        casePanel = &addPanel(productId, std::move(items), outputs);
        start(version);
        runPasses(2);
        return *casePanel;
    }

    plovane::PlovanePass& pass() { return plugin->pass(); }
    VormelDevices& devices() { return *plugin->state().devices; }
    AXOElecSysMgr& network() { return plugin->objects().network; }

    void injectRecord(EmulatedPanel& panel, const InputRecord& record) { injectRecordAndWait(devices(), panel, record); }
    void inject(EmulatedPanel& panel, const PanelItem& item) { injectAndWait(devices(), panel, item); }
    std::vector<HidCommand> received(EmulatedPanel& panel) { return receivedCommands(devices(), panel); }
    std::vector<HidCommand> receivedFor(EmulatedPanel& panel, std::uint8_t itemClass, std::uint16_t item) {
        return receivedCommandsFor(devices(), panel, itemClass, item);
    }

    // Commands the simulator processed of one name and phase.
    int processed(const std::string& name, XPLMCommandPhase phase) const { return processedCommands(sim, name, phase); }

    simhost::Simulator& sim = simhost::simulator();
    CapturedDebugLog log;
    TempAxoDir axo;
    EmulatedPanels panels;
    std::unique_ptr<plovane::PlovanePlugin> plugin;
    int passesRun = 0;
    int seconds = 0;
    EmulatedPanel* casePanel = nullptr;
};

}  // namespace axo::testing
