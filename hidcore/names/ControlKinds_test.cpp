#include "hidcore/names/ControlKinds.h"

#include "hidcore/names/ItemIds.h"

#include <gtest/gtest.h>

namespace axo {
namespace {

// Buttons, push-to-talk, trims and starters are held only while a hand
// holds them; toggles and selectors stay where they were put.
TEST(ControlKinds, MomentaryControlsAreButtonsTrimsAndStartersAndTheRestLatch) {
    for (std::uint16_t id : {BUTTON_PUSH_TO_TALK, BUTTON_ENGINE_START, BUTTON_PITCH_TRIM_UP, BUTTON_CWS,
                             SWITCH_PITCH_TRIM, SWITCH_AP_TRIM, SWITCH_STARTER, SWITCH_ANN_TEST})
        EXPECT_EQ(digitalControlKind(id), ControlKind::kMomentary) << id;
    for (std::uint16_t id : {SWITCH_FLAPS, SWITCH_NAV, SWITCH_LANDING_GEAR, SWITCH_TRANSPONDER_MODE, SWITCH_MAGNETO,
                             SWITCH_BATTERY_MASTER, STATUS_ELECTRIC_TRIM_AVAILABLE, SWITCH_NONE})
        EXPECT_EQ(digitalControlKind(id), ControlKind::kLatching) << id;
    EXPECT_EQ(digitalControlKind(487), ControlKind::kLatching);
    EXPECT_EQ(digitalControlKind(0xFFFF), ControlKind::kLatching);
}

}  // namespace
}  // namespace axo
