// The pass behind the plug-in's flight-loop port.

#include "simplugin/loop/pass/SkelvinFlightPass.h"

#include "simhost/Simulator.h"

#include <gtest/gtest.h>

namespace axo {
namespace {

TEST(SkelvinFlightPass, RunsOnTheGlobalsAndTakesWhatTheStartAndMessagesHandOver) {
    simhost::simulator().reset();
    {
        // The globals and the pass live in an inner block, so both are destroyed before the
        // simulator is reset again at the end.
        SkelvinGlobals globals;
        SkelvinFlightPass loop(globals);
        int passes = 0;
        loop.pass().passEnded = [&](const FlightPass&) { ++passes; };
        loop.runPass(3);
        EXPECT_EQ(passes, 1);
        EXPECT_EQ(loop.pass().wholeSeconds, 3);
        EXPECT_EQ(loop.pass().context.bindings, &globals.bindings);

        // The plane-loaded probes' spacing reaches the radio steppers.
        globals.spacing.comIs50kHz = true;
        // The new spacing shows only after another pass, because the context refresh at the start
        // of runPass copies it.
        loop.runPass(4);
        EXPECT_EQ(loop.pass().state.radios.spacing.comIs50kHz, 1);
        EXPECT_EQ(loop.pass().state.radios.spacing.navIs50kHz, 0);
        EXPECT_EQ(passes, 2);

        // Both values lie outside their range on purpose: 0xFF loses its top bit and 300 is
        // clamped to 255.
        loop.setCheckedControls(0xFF);
        loop.setBacklightLevel(300);
        EXPECT_EQ(loop.pass().state.frame.checkedControls, 0x7F);
        EXPECT_EQ(loop.pass().state.frame.backlightLevel, 255);

        loop.requestRefresh();
        EXPECT_EQ(loop.pass().state.frame.refreshCounter, 1);
        EXPECT_EQ(loop.pass().state.frame.heldBusVolts.hold, 0) << "no power to hold yet";
        loop.pass().state.frame.simPowerAvailable = 1;
        loop.requestRefresh();
        EXPECT_EQ(loop.pass().state.frame.heldBusVolts.hold, 1);

        // The counter was 1 and the hold was set just before, so a zero counter shows that the
        // reset really took effect.
        loop.resetToStartValues();
        EXPECT_EQ(loop.pass().state.frame.refreshCounter, 0);
        EXPECT_EQ(loop.pass().state.frame.firstPass, 1);
        EXPECT_EQ(loop.pass().state.frame.engineCount, 8);
    }
    simhost::simulator().reset();
}

}  // namespace
}  // namespace axo
