// The joystick pages with a scripted library: a new pair of pages switches
// the actuators off and the model page shows its device at once; records
// paint bars, numbers and lamps (4-byte axes at their extremes included);
// "Joystick Info" lists and switches devices; the actuator switches.

#include "testgui/shell/devicepages/joystick/CAXOJoystickDlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include "testgui/model/instances/Palette.h"
#include "testgui/shell/testsupport/DevicePageFixture.h"

namespace axo::testgui {
namespace {

using ::testing::ElementsAre;

// Adds to the device page fixture a view of a page's recorded window, a count of its paints and a
// tick by hand. A test scripts the library, ticks once so that the manager polls the pages, then
// reads the controls.
class JoystickPageTest : public DevicePageTest {
protected:
    // The cast to a reference throws std::bad_cast if the page has some other window, so a wrong
    // setup fails here and not at a later check.
    gui::RecordingWindow& windowOf(CAXODialog* page) { return dynamic_cast<gui::RecordingWindow&>(*page->window()); }
    // Both ends of the id range count, hence the "- 1" where callers pass a first id plus a number
    // of slots.
    int paintsOf(const gui::RecordingWindow& window, int firstId, int lastId) const {
        return static_cast<int>(std::ranges::count_if(window.paints(), [&](const gui::Paint& paint) {
            return paint.controlId >= firstId && paint.controlId <= lastId;
        }));
    }
    // Records queued on the library reach the controls only through a tick; a check made before it
    // still sees the old state.
    void tick() { dialog->OnTimer(0); }
};

TEST_F(JoystickPageTest, ModelPageShowsItsDeviceFromTheStart) {
    startWith({});
    vormel.setJoystick(0, {4, 2, 10});
    arriveAndTick(vormel, 0xD014);
    EXPECT_THAT(tabCaptions(),
                ElementsAre("Joystick with Actuator Switches", "Joystick Info", "Protocol Data"));
    // Each new joystick page switches both actuators off; the model page then shows its device.
    EXPECT_THAT(callsStartingWith("SetActuator(0, "),
                ElementsAre("SetActuator(0, 3, 0)", "SetActuator(0, 14, 0)", "SetActuator(0, 3, 0)",
                            "SetActuator(0, 14, 0)"));
    // Two pages were created but input is queued once: the model page starts reading its device,
    // while "Joystick Info" only lists it until someone picks it.
    EXPECT_THAT(callsStartingWith("QueueJoystickInput"), ElementsAre("QueueJoystickInput(0)"));
    CAXODialog* page = manager().secondJoystickPage();
    ASSERT_NE(page, nullptr);
    gui::RecordingWindow& window = windowOf(page);
    for (int id : {IDC_JOYSTICK_HOBBS_STATE, IDC_JOYSTICK_CLOCK_STATE}) {
        EXPECT_EQ(window.control(id)->text, "OFF");
        EXPECT_EQ(window.control(id)->colour, offGrey);
    }
    // Dialog 180 has the Elevator and Aileron bars besides its axis bars and dialog 160 has
    // neither, which fits the counts 2 and 0.
    EXPECT_EQ(page->progressEntryCount(), 2);
    EXPECT_EQ(manager().joystickPage()->progressEntryCount(), 0);
    EXPECT_TRUE(window.control(axisBarId(3))->enabled);
    EXPECT_EQ(window.control(axisBarId(3))->bands[50], cyan);

    // Four axes of two bytes, then the button bits: button 9 is bit 0 of byte 9.
    ASSERT_EQ(vormel.queueJoystickRecord(0, {50, 500, 275, 7}, {8}).bytes[9], 0x01);
    // With the starting range 50 to 500, the value 275 gives 225 x 100 / 451 = 49 and so bar 51,
    // and 500 gives 99 and so bar 1. The 7 on axis 3 must widen the range before its bar is worked
    // out: it then is the lowest value and gives 100, where the old range would give 109.
    tick();
    const struct {
        int axis;
        int bar;
        const char* number;
    } shown[] = {{0, 100, "50"}, {1, 1, "500"}, {2, 51, "275"}, {3, 100, "7"}};
    for (const auto& axis : shown) {
        EXPECT_EQ(window.control(axisBarId(axis.axis))->position, axis.bar) << axis.axis;
        EXPECT_EQ(window.control(axisNumberId(axis.axis))->text, axis.number) << axis.axis;
        EXPECT_EQ(window.control(axisNumberId(axis.axis))->colour, offGrey) << axis.axis;
    }
    EXPECT_EQ(window.control(buttonLampId(8))->text, "B 9");
    EXPECT_EQ(window.control(buttonLampId(8))->colour, green);
    // Button 10 exists but is not pressed. The remembered state starts as "not pressed", so the
    // first record is no change for it and its lamp stays unpainted.
    EXPECT_FALSE(window.control(buttonLampId(9))->painted);

    // Only what changed is painted again.
    window.clearRecords();
    // The same four axis values again, but no button pressed: the one difference is button 9 being
    // released.
    vormel.queueJoystickRecord(0, {50, 500, 275, 7});
    tick();
    EXPECT_EQ(paintsOf(window, IDC_JOYSTICK_NUMBER, IDC_JOYSTICK_NUMBER + kJoystickAxisSlots - 1), 0);
    EXPECT_EQ(paintsOf(window, IDC_JOYSTICK_BUTTON, IDC_JOYSTICK_BUTTON + kJoystickButtonSlots - 1), 1);
    EXPECT_EQ(window.control(buttonLampId(8))->colour, offGrey);
}

// The span of a 4-byte axis at its extremes exceeds 32 bits; axes 6 and 7
// show on each other's controls.
TEST_F(JoystickPageTest, FourByteAxesAtTheirExtremes) {
    // The counts are scripted before the start because the device is already connected when the
    // pages are created: eight axes of 4 bytes and eight buttons.
    vormel.setJoystick(0, {8, 4, 8});
    startWith({0xD04F});
    gui::RecordingWindow& window = windowOf(manager().secondJoystickPage());
    const struct {
        std::int32_t axis6, axis7;
        int bar6, bar7;
        const char *number6, *number7;
    } steps[] = {
        {INT_MAX, INT_MIN, 1, 100, "2147483647", "-2147483648"},
        {INT_MIN, INT_MAX, 100, 1, "-2147483648", "2147483647"},
        {0, -1, 50, 51, "0", "-1"},
    };
    // The steps build on each other, since a range keeps what earlier records widened. After the
    // second step both axes span all 32-bit values, so in the third 0 gives 2^31 x 100 / 2^32 = 50
    // and bar 50, while -1 falls just short, gives 49 and bar 51.
    for (const auto& step : steps) {
        vormel.queueJoystickRecord(0, {0, 0, 0, 0, 0, 0, step.axis6, step.axis7}, {7});
        tick();
        // The ids are written out as numbers so that the swap itself is tested: axis 6 shows on
        // slot 7, 1741 + 7 = 1748 and 1898 + 7 = 1905, and axis 7 on slot 6.
        EXPECT_EQ(window.control(1748)->position, step.bar6) << step.number6;
        EXPECT_EQ(window.control(1905)->text, step.number6);
        EXPECT_EQ(window.control(1747)->position, step.bar7) << step.number7;
        EXPECT_EQ(window.control(1904)->text, step.number7);
    }
    EXPECT_EQ(window.control(buttonLampId(7))->colour, green) << "the bits follow 32 bytes of axes";
    // The widest possible range: (2^32 - 1) x 100 / 2^32 rounds down to 99, so the bar ends at 1
    // and never reaches 0.
    EXPECT_EQ(CAXOJoystickDlg::barPosition(INT_MAX, INT_MIN, INT_MAX), 1);
}

TEST_F(JoystickPageTest, InfoPageListsDevicesAndShowsThePickedOne) {
    const int avionics = 0, console = 1, plain = 2;
    // The three numbers are the axis count, the bytes per axis and the button count.
    vormel.setJoystick(avionics, {2, 1, 0});
    vormel.setJoystick(console, {3, 2, 4});
    vormel.setJoystick(plain, {-700, -700, -700});  // the library's failure code
    startWith({0xC200, 0xD02A, 0xD001});
    CAXODialog* info = manager().joystickPage();
    ASSERT_NE(info, nullptr);
    gui::RecordingWindow& window = windowOf(info);
    // The third device is connected too but missing from the list, because its counts are the
    // failure code.
    EXPECT_THAT(listLines(window, IDC_JOYSTICK_DEVICES),
                ElementsAre("Main Avionics Board", "Cessna Flap and Throttle Console"));
    // The item data carries the device index, which is what a selection needs; the row number
    // stops matching it once an earlier row is removed.
    EXPECT_EQ(window.listItemData(IDC_JOYSTICK_DEVICES, 1), console);
    // A device already in the list is refused with -1 and gets no second row.
    EXPECT_EQ(info->addJoystickDevice(console), -1);
    EXPECT_EQ(window.listCount(IDC_JOYSTICK_DEVICES), 2);

    window.userSelect(IDC_JOYSTICK_DEVICES, 1);
    vormel.queueJoystickRecord(console, {700, 800, 900});
    tick();
    EXPECT_EQ(window.control(axisNumberId(2))->text, "900");

    // Clears the calls made so far, so that the next check sees just the switch. The old device's
    // input has to be discarded before the new one's is queued.
    vormel.clearCalls();
    window.userSelect(IDC_JOYSTICK_DEVICES, 0);
    EXPECT_THAT(vormel.calls(), ElementsAre("DiscardJoystickInput(1)", "QueueJoystickInput(0)"));
    // The console had three axes and the avionics board has two, so the controls of axis 2 must be
    // disabled and emptied, or the old 900 would stay on show.
    EXPECT_FALSE(window.control(axisNumberId(2))->enabled);
    EXPECT_EQ(window.control(axisNumberId(2))->text, "");
    EXPECT_EQ(window.control(axisBarId(2))->bands[0], white);
    EXPECT_TRUE(window.control(axisNumberId(1))->enabled);
    // 255 is the highest value of a 1-byte axis and must come out as 255, not as -1: short axes
    // are read without a sign.
    vormel.queueJoystickRecord(avionics, {255, 3});
    tick();
    EXPECT_EQ(window.control(axisNumberId(0))->text, "255");
    EXPECT_EQ(window.control(axisNumberId(1))->text, "3");

    // A failed count query enables and shows nothing.
    info->selectDevice(plain);
    // Cleared after the selection, whose own paints would otherwise be counted. The page is called
    // directly since this device has no row to click.
    window.clearRecords();
    vormel.queueJoystickRecord(plain, {1, 2});
    tick();
    // This id range runs from the first bar past the last number, so it takes in the labels and
    // button lamps as well.
    EXPECT_EQ(paintsOf(window, IDC_JOYSTICK_BAR, IDC_JOYSTICK_NUMBER + kJoystickAxisSlots), 0);

    // The list follows removals; the page goes with its last device.
    vormel.queueRemoval(avionics);
    tick();
    EXPECT_THAT(listLines(window, IDC_JOYSTICK_DEVICES), ElementsAre("Cessna Flap and Throttle Console"));
    vormel.queueRemoval(console);
    // The third device is still connected, but it was never listed and so does not keep the page
    // open.
    tick();
    EXPECT_EQ(manager().joystickPage(), nullptr);
}

TEST_F(JoystickPageTest, ActuatorSwitchesToggle) {
    vormel.setJoystick(0, {2, 2, 2});
    startWith({0xD065});
    gui::RecordingWindow& window = windowOf(manager().secondJoystickPage());
    const struct {
        int button, state, actuator;
    } switches[] = {{IDC_JOYSTICK_HOBBS, IDC_JOYSTICK_HOBBS_STATE, 3}, {IDC_JOYSTICK_CLOCK, IDC_JOYSTICK_CLOCK_STATE, 14}};
    for (const auto& toggle : switches) {
        // Creating the pages already switched both actuators off; without this those calls would
        // show up among the toggles checked below.
        vormel.clearCalls();
        // The switch starts from "OFF", so the first click sends 1 and the second sends 0.
        window.fire(toggle.button, gui::ControlEvent::Clicked);
        EXPECT_EQ(window.control(toggle.state)->text, "ON");
        EXPECT_EQ(window.control(toggle.state)->colour, green);
        window.fire(toggle.button, gui::ControlEvent::Clicked);
        EXPECT_EQ(window.control(toggle.state)->text, "OFF");
        EXPECT_EQ(window.control(toggle.state)->colour, offGrey);
        const std::string item = std::to_string(toggle.actuator);
        EXPECT_THAT(vormel.calls(),
                    ElementsAre("SetActuator(0, " + item + ", 1)", "SetActuator(0, " + item + ", 0)"));
    }
}

}  // namespace
}  // namespace axo::testgui
