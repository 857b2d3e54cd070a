// The channel-spacing probe against a radio of the test simulator whose fine
// knob steps within the MHz, wrapping from its last channel to its first.

#include "simplugin/plugin/ChannelSpacing.h"

#include "simhost/Simulator.h"
#include "simplugin/binding/SimCommand.h"
#include "simplugin/binding/SimData.h"
#include "simplugin/binding/SimRegistry.h"
#include "xplm/Commands.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace axo {
namespace {

constexpr const char* kStandby = "sim/cockpit2/radios/actuators/com1_standby_frequency_hz";

// The emulated radio: a fine step of `step` 10-kHz units, within the MHz.
struct Radio {
    // In the dataref's 10-kHz units: 5 is a 50-kHz radio, while 2 and 3 stand for finer steps.
    int step = 5;
    int direction = 1;
    static int turn(XPLMCommandRef, XPLMCommandPhase phase, void* ref) {
        // A command also reports its end, and possibly a continued hold; acting on the beginning
        // alone gives one step per command.
        if (phase != XPLM_COMMAND_BEGIN) return 0;
        const Radio& radio = *static_cast<Radio*>(ref);
        simhost::Simulator& sim = simhost::simulator();
        const int frequency = sim.datarefs.getInt(kStandby);
        // Adding 100 keeps the sum from going negative, as % would keep the minus sign. From 11895
        // a step of 5 up gives channel 0, so 11800; back down, 0 - 5 + 100 gives 95, so 11895
        // again.
        const int channel = ((frequency % 100) + radio.direction * radio.step + 100) % 100;
        sim.datarefs.setInt(kStandby, frequency - frequency % 100 + channel);
        return 0;
    }
};

class ChannelSpacingTest : public ::testing::Test {
protected:
    void SetUp() override { sim.reset(); }
    void TearDown() override {
        // The test body's bindings have been destroyed by now, so the registry is expected to hold
        // no room for any.
        EXPECT_EQ(SimRegistry().capacity(), 0);
        sim.reset();
    }
    simhost::Simulator& sim = simhost::simulator();
};

TEST_F(ChannelSpacingTest, TheProbeComparesWithinTheMhzAlsoOnItsLastChannel) {
    struct Case {
        int step;
        int standby;
        bool fiftyKhz;
    };
    // The wrapping rows are the telling ones. 11895 goes to 11800, a difference of -95 that counts
    // as a rise of 5; 11897 with step 3 also lands on 11800, but -97 counts as 3 and stays below
    // the limit.
    const Case cases[] = {{5, 11850, true}, {5, 11895, true}, {3, 11850, false}, {3, 11897, false}, {2, 13697, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.step << " at " << c.standby);
        sim.reset();
        sim.datarefs.addInt(kStandby, c.standby);
        // The handlers receive the addresses of these two, so both must live until they are
        // unregistered.
        Radio up{c.step, 1}, down{c.step, -1};
        XPLMCommandRef upRef = XPLMCreateCommand("test/fine_up", "");
        XPLMCommandRef downRef = XPLMCreateCommand("test/fine_down", "");
        XPLMRegisterCommandHandler(upRef, Radio::turn, 1, &up);
        XPLMRegisterCommandHandler(downRef, Radio::turn, 1, &down);
        {
            // The inner block ends the bindings' lives before the handlers are unregistered and
            // the next row resets the simulator.
            SimDataInt standby;
            SimCommand fineUp, fineDown;
            ASSERT_EQ(standby.Create(kStandby, 1), 1);
            ASSERT_EQ(fineUp.Create("test/fine_up", 1), 1);
            ASSERT_EQ(fineDown.Create("test/fine_down", 1), 1);
            EXPECT_EQ(probeFiftyKhzSteps(standby, fineUp, fineDown), c.fiftyKhz);
            EXPECT_EQ(standby.getInt(), c.standby) << "the probe steps back";
        }
        // Unregistering takes the same function, phase flag and pointer as the registration did.
        XPLMUnregisterCommandHandler(upRef, Radio::turn, 1, &up);
        XPLMUnregisterCommandHandler(downRef, Radio::turn, 1, &down);
    }
}

}  // namespace
}  // namespace axo
