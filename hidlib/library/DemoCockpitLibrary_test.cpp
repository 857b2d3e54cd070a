// The built shared library with AXO_HID=emulated (as every test runs): its
// clients see the demo cockpit through the exports.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <set>

#include "democockpit/DemoCockpit.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "hidlib/Vormel.h"
#include "testing/Eventually.h"
#include "testing/LoadedLibrary.h"
#include "testing/TempAxoDir.h"
#include "testing/UniqueBlockName.h"

namespace axo {
namespace {

// The library loaded with a mailbox block of its own; each export is a
// member of its own name, so that a test calls it as a client program does.
class DemoCockpitLibrary : public ::testing::Test {
protected:
    // Every demo panel open, polled and fully reported.
    void openEveryPanel() {
        ASSERT_EQ(OpenVormel(VORMEL_LEVEL_DEVICES, 1, 10), VORMEL_OK);
        AddAllVormelDevices(0, 0);
        ASSERT_EQ(StartPollingDevices(0, -1), VORMEL_OK);
        for (int device = 0; device < GetDeviceCount(0); ++device)
            ASSERT_EQ(GetFullReportFromDevice(device, 0), VORMEL_OK);
    }

    testing::TempAxoDir dir;
    testing::LoadedLibrary library{VORMEL_LIBRARY, testing::uniqueBlockName()};
#define EXPORTED(name) decltype(::name)* name = library.function<decltype(::name)>(#name)
    EXPORTED(OpenVormel);
    EXPORTED(CloseVormel);
    EXPORTED(AddAllVormelDevices);
    EXPORTED(AddDevice);
    EXPORTED(GetDeviceCount);
    EXPORTED(GetPid);
    EXPORTED(StartPollingDevices);
    EXPORTED(GetFullReportFromDevice);
    EXPORTED(GetDigitalControlAsASwitch);
    EXPORTED(GetSelectorForItem);
    EXPORTED(GetCircuitBreaker);
    EXPORTED(TripCircuitBreaker);
    EXPORTED(GetChangedItem);
    EXPORTED(IsAnalogDisplaySupported);
    EXPORTED(IsBlankingSupported);
    EXPORTED(IsActuatorSupported);
    EXPORTED(QueueJoystickInput);
    EXPORTED(GetJoystick);
#undef EXPORTED
};

TEST_F(DemoCockpitLibrary, AClientSeesTheDemoPanelsTheirItemsAndTheYokeMoving) {
    ASSERT_TRUE(library.loaded()) << ::dlerror();
    openEveryPanel();
    const std::size_t panels = demo::demoPanelRows().size();
    ASSERT_EQ(GetDeviceCount(0), static_cast<int>(panels));
    std::set<int> pids, expected;
    for (int device = 0; device < GetDeviceCount(0); ++device) pids.insert(GetPid(device, 0));
    for (const demo::DemoPanelRow& row : demo::demoPanelRows()) expected.insert(row.productId);
    EXPECT_EQ(pids, expected);

    // The switch panel reports its battery master on.
    unsigned char position = 0;
    EXPECT_TRUE(
        testing::eventually([&] { return GetDigitalControlAsASwitch(0, SWITCH_BATTERY_MASTER, &position) >= 1; }));
    EXPECT_EQ(position, 1);
    // The yoke's joystick moves.
    int yoke = 0;
    while (yoke < GetDeviceCount(0) && GetPid(yoke, 0) != 0xD014) ++yoke;
    ASSERT_EQ(QueueJoystickInput(yoke, 0), VORMEL_OK);
    unsigned char record[VORMEL_JOYSTICK_RECORD_SIZE] = {};
    EXPECT_TRUE(testing::eventually([&] { return GetJoystick(yoke, record, 0) == VORMEL_OK; }));
    EXPECT_EQ(CloseVormel(0), VORMEL_OK);
}

// A close leaves nothing of its panels for the next open: with only the
// flaps panel open again, in the slot the switch panel had, the other panels'
// items are absent, a command to them reaches no device, the flaps panel
// carries only its own items and the earlier changes are gone.
TEST_F(DemoCockpitLibrary, AReopenedLibraryKnowsOnlyThePanelsOpenAgain) {
    ASSERT_TRUE(library.loaded()) << ::dlerror();
    openEveryPanel();
    ASSERT_EQ(GetSelectorForItem(0, CLASS_DIGITAL_CONTROL, SWITCH_BATTERY_MASTER, 0), 0);  // the switch panel
    ASSERT_EQ(IsActuatorSupported(0, ACTUATOR_GEAR_LOCK, 0), 1);
    // A pulled breaker leaves its change in the queue.
    ASSERT_EQ(TripCircuitBreaker(0, 0, CB_ALT_1, 0), VORMEL_OK);
    unsigned char state = 0;
    ASSERT_TRUE(testing::eventually([&] { return GetCircuitBreaker(0, CB_ALT_1, &state) != 0 && state == 1; }));
    ASSERT_EQ(CloseVormel(0), VORMEL_OK);

    ASSERT_EQ(OpenVormel(VORMEL_LEVEL_DEVICES, 1, 10), VORMEL_OK);
    ASSERT_EQ(AddDevice(0xD004, 0), 0);
    ASSERT_EQ(StartPollingDevices(0, -1), VORMEL_OK);
    ASSERT_EQ(GetFullReportFromDevice(0, 0), VORMEL_OK);
    unsigned char itemClass = 0, selector = 0;
    unsigned short item = 0;
    const struct {
        const char* what;
        int answer;
        int expected;
    } answers[] = {
        {"its own gauge", IsAnalogDisplaySupported(0, ANALOG_DISPLAY_FLAPS_GAUGE, 0), 1},
        {"another panel's gauge", IsAnalogDisplaySupported(0, ANALOG_DISPLAY_GEN_LOAD_GAUGE, 0), 0},
        {"another panel's blank id", IsBlankingSupported(12, 0), 0},
        {"another panel's actuator", IsActuatorSupported(0, ACTUATOR_GEAR_LOCK, 0), 0},
        {"a command to a breaker that no open panel carries", TripCircuitBreaker(0, 0, CB_ALT_1, 0), VORMEL_OK},
        {"the earlier slot holder's switch", GetDigitalControlAsASwitch(0, SWITCH_BATTERY_MASTER, &state), 0},
        {"the earlier slot holder's switch on device 0",
         GetSelectorForItem(0, CLASS_DIGITAL_CONTROL, SWITCH_BATTERY_MASTER, 0), -1},
        {"the earlier open's change", GetChangedItem(&itemClass, &selector, &item, 0), 0},
    };
    for (const auto& row : answers) EXPECT_EQ(row.answer, row.expected) << row.what;
    EXPECT_EQ(CloseVormel(0), VORMEL_OK);
}

}  // namespace
}  // namespace axo
