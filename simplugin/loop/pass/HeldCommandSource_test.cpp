// Commands held from a switch that several panels carry: another panel's
// arrival, full report, release or removal ends nothing while a present
// panel still holds the switch.

#include "simplugin/loop/pass/HeldCommandSource.h"

#include "simplugin/testsupport/CockpitScenario.h"
#include "simplugin/testsupport/HotPlugPasses.h"

#include <vector>

namespace axo {
namespace {

using testing::EmulatedPanel;
using testing::PanelItem;
using testing::switchItem;
using testing::withValue;

// Three product ids keep the holder, the second carrier and the hub's 36 identical panels apart.
constexpr std::uint16_t kHolder = 0xD02A, kCarrier = 0xD001, kHubPanel = 0xD00C;
constexpr int kHubPanels = 36;

class HeldCommandSourceTest : public testing::CockpitScenario {
protected:
    // Opens the panels added so far, wires the menus, runs a refresh pass and a plain one.
    void startCockpitPanels() {
        start();
        // Menus and settings go in before runPasses, so both passes see them.
        pass->context.menus = &menus;
        pass->context.settings = &settings;
        runPasses(2);
    }
    // The devices are dereferenced inside the lambda, at the time of use, so this member can be
    // built before a test has called startCockpitPanels.
    testing::HotPlugPasses hotPlug{log, [this]() -> VormelDevices& { return *devices; }, [this] { runPasses(1); }};
};

TEST_F(HeldCommandSourceTest, AHeldCommandLastsWhilePanelsThatCarryItsSwitchComeAndGo) {
    struct Case {
        const char* command;
        PanelItem rest;
    };
    const Case cases[] = {
        {"sim/operation/contact_atc", switchItem(BUTTON_PUSH_TO_TALK, 0)},
        {"sim/flight_controls/pitch_trim_down", switchItem(SWITCH_PITCH_TRIM, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const PanelItem pressed = withValue(c.rest, 1);
        EmulatedPanel& holder = addPanel(kHolder, {c.rest});
        EmulatedPanel& carrier = addPanel(kCarrier, {c.rest});
        startCockpitPanels();
        const auto held = [&] { return sim.commands.isHeld(c.command); };
        inject(holder, pressed);
        runPasses(1);
        ASSERT_TRUE(held());

        ASSERT_TRUE(hotPlug.unplugged(carrier, c.rest));
        runPasses(5);
        carrier.plug();
        ASSERT_TRUE(hotPlug.arrived({&carrier}));
        runPasses(14);  // past the presence check that follows a device change
        EXPECT_TRUE(held()) << "the carrier plugged back at rest";

        std::vector<EmulatedPanel*> hub;
        // All of these carry the switch at rest, so 36 reports of 0 compete with the single
        // holder's 1.
        for (int i = 0; i < kHubPanels; ++i) hub.push_back(&addPanel(kHubPanel, {c.rest}));
        ASSERT_TRUE(hotPlug.arrived(hub));
        runPasses(14);
        EXPECT_TRUE(held()) << "a hub of panels that carry it at rest arrived";

        // The carrier presses before the holder lets go, so the switch is never without a panel
        // holding it.
        inject(carrier, pressed);
        inject(holder, c.rest);
        runPasses(2);
        EXPECT_TRUE(held()) << "the first panel let go while the second holds";
        // Pressed again so that the holder is unplugged while both panels hold the switch.
        inject(holder, pressed);
        runPasses(1);
        ASSERT_TRUE(hotPlug.unplugged(holder, c.rest));
        runPasses(2);
        EXPECT_TRUE(held()) << "the first panel unplugged while the second holds";
        // One begin for the whole sequence shows that the command was not ended and begun again
        // between the checks, which held() alone would miss.
        EXPECT_EQ(begun(c.command), 1);
        inject(carrier, c.rest);
        runPasses(1);
        EXPECT_FALSE(held()) << "the last panel that held it let go";
        EXPECT_EQ(processed(c.command, XPLM_COMMAND_END), 1);

        // The next command adds its own panels and starts afresh, so the fixture is taken down and
        // set up by hand, with the old panels removed and the log emptied in between.
        TearDown();
        for (EmulatedPanel* panel : panels.all()) panels.remove(*panel);
        log.clear();
        SetUp();
    }
}

}  // namespace
}  // namespace axo
