#pragma once
// Test steps of both plug-ins' scenarios for a trim switch on a panel beside
// a trim-unit yoke that carries the same switch: the yoke with its wheel,
// switch and motor, the motor's last command, and the release that stops it.
// Scenario is the plug-in's pass fixture (addPanel, receivedFor, inject,
// runPasses, processed, sim, hotPlug).

#include "democockpit/DemoCockpit.h"
#include "hidcore/device/HidRecords.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "testing/EmulatedPanel.h"
#include "testing/Eventually.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace axo::testing {

template <class Scenario>
class TrimUnitBesidePanel : public Scenario {
protected:
    static constexpr const char* kTrimDown = "sim/flight_controls/pitch_trim_down";

    EmulatedPanel& addTrimUnitYoke() {
        return this->addPanel(0xD014, {analogItem(CONTROLS_ELEVATOR_TRIM, 500), switchItem(SWITCH_PITCH_TRIM, 0)},
                              {{CLASS_ACTUATOR, ACTUATOR_PITCH_TRIM_CONTROL}});
    }
    bool motorIs(EmulatedPanel& unit, std::uint16_t direction) {
        const auto commands = this->receivedFor(unit, CLASS_ACTUATOR, ACTUATOR_PITCH_TRIM_CONTROL);
        return !commands.empty() &&
               commands.back().bytes == actuatorCommand(0, ACTUATOR_PITCH_TRIM_CONTROL, direction).bytes;
    }
    bool motorBecomes(EmulatedPanel& unit, std::uint16_t direction) {
        return eventually([&] {
            this->runPasses(1);
            return motorIs(unit, direction);
        });
    }
    // The motor runs nose down while the panel holds the switch, and stops
    // at its release; no simulator trim command is left running.
    void releaseStopsTheMotor(EmulatedPanel& panel, EmulatedPanel& unit) {
        this->runPasses(3);
        EXPECT_TRUE(motorIs(unit, 1)) << "the motor goes on while the switch is held";
        this->inject(panel, switchItem(SWITCH_PITCH_TRIM, 0));
        EXPECT_TRUE(motorBecomes(unit, 0)) << "the release";
        EXPECT_EQ(this->processed(kTrimDown, XPLM_COMMAND_BEGIN), this->processed(kTrimDown, XPLM_COMMAND_END));
    }
    // The demo cockpit's yoke is a trim unit: its own trim switch held nose
    // up runs its motor, which turns the wheel the pass follows into the
    // simulator's trim (no simulator trim command); the published command
    // runs the same motor nose down.
    void demoYokeTrimMovesTheTrim() {
        const auto row = std::ranges::find_if(demo::demoPanelRows(),
                                              [](const demo::DemoPanelRow& r) { return r.productId == 0xD014; });
        ASSERT_NE(row, demo::demoPanelRows().end());
        EmulatedPanel& yoke = this->panels.add(demo::panelSpecOf(*row));
        this->start();
        this->runPasses(2);
        const auto trim = [this] { return this->sim.datarefs.getFloat("sim/flightmodel2/controls/elevator_trim"); };
        const float atRest = trim();
        this->inject(yoke, switchItem(SWITCH_PITCH_TRIM, 2));
        EXPECT_TRUE(eventually([&] {
            this->runPasses(1);
            return trim() > atRest + 0.05f;
        })) << "held nose up on the yoke";
        EXPECT_EQ(this->processed("sim/flight_controls/pitch_trim_up", XPLM_COMMAND_BEGIN), 0);
        this->inject(yoke, switchItem(SWITCH_PITCH_TRIM, 0));
        this->runPasses(1);
        const float released = trim();
        ASSERT_TRUE(this->sim.commands.begin("AXO/cmd/sim/flight_controls/pitch_trim_down"));
        EXPECT_TRUE(eventually([&] {
            this->runPasses(1);
            return trim() < released - 0.05f;
        })) << "the published command held nose down";
        ASSERT_TRUE(this->sim.commands.end("AXO/cmd/sim/flight_controls/pitch_trim_down"));
        EXPECT_TRUE(motorBecomes(yoke, 0));
    }

    // The panel's trim, held through the simulator's command while the
    // yoke arrives, goes on by the yoke's motor and ends at the release.
    void holdWhileTheYokeArrives(EmulatedPanel& panel) {
        this->inject(panel, switchItem(SWITCH_PITCH_TRIM, 1));
        this->runPasses(1);
        ASSERT_TRUE(this->sim.commands.isHeld(kTrimDown));
        EmulatedPanel& unit = addTrimUnitYoke();
        ASSERT_TRUE(this->hotPlug.arrived({&unit}));
        EXPECT_TRUE(motorBecomes(unit, 1));
        EXPECT_FALSE(this->sim.commands.isHeld(kTrimDown)) << "the unit's motor took over";
        releaseStopsTheMotor(panel, unit);
    }
};

}  // namespace axo::testing
