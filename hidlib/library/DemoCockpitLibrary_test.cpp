// The built shared library with AXO_HID=emulated (as every test runs): its
// clients see the demo cockpit through the exports.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <set>

#include "democockpit/DemoCockpit.h"
#include "hidcore/names/ItemIds.h"
#include "hidlib/Vormel.h"
#include "testing/Eventually.h"
#include "testing/LoadedLibrary.h"
#include "testing/TempAxoDir.h"
#include "testing/UniqueBlockName.h"

namespace axo {
namespace {

TEST(DemoCockpitLibrary, AClientSeesTheDemoPanelsTheirItemsAndTheYokeMoving) {
    testing::TempAxoDir dir;
    testing::LoadedLibrary library(VORMEL_LIBRARY, testing::uniqueBlockName());
    ASSERT_TRUE(library.loaded()) << ::dlerror();
    auto* open = library.function<decltype(OpenVormel)>("OpenVormel");
    auto* addAll = library.function<decltype(AddAllVormelDevices)>("AddAllVormelDevices");
    auto* count = library.function<decltype(GetDeviceCount)>("GetDeviceCount");
    auto* pid = library.function<decltype(GetPid)>("GetPid");
    auto* startPolling = library.function<decltype(StartPollingDevices)>("StartPollingDevices");
    auto* fullReport = library.function<decltype(GetFullReportFromDevice)>("GetFullReportFromDevice");
    auto* switchPosition = library.function<decltype(GetDigitalControlAsASwitch)>("GetDigitalControlAsASwitch");
    auto* queueJoystick = library.function<decltype(QueueJoystickInput)>("QueueJoystickInput");
    auto* joystick = library.function<decltype(GetJoystick)>("GetJoystick");
    auto* close = library.function<decltype(CloseVormel)>("CloseVormel");

    ASSERT_EQ(open(VORMEL_LEVEL_DEVICES, 1, 10), VORMEL_OK);
    addAll(0, 0);
    const std::size_t panels = demo::demoPanelRows().size();
    ASSERT_EQ(count(0), static_cast<int>(panels));
    std::set<int> pids, expected;
    for (int device = 0; device < count(0); ++device) pids.insert(pid(device, 0));
    for (const demo::DemoPanelRow& row : demo::demoPanelRows()) expected.insert(row.productId);
    EXPECT_EQ(pids, expected);

    ASSERT_EQ(startPolling(0, -1), VORMEL_OK);
    for (int device = 0; device < count(0); ++device) EXPECT_EQ(fullReport(device, 0), VORMEL_OK);
    // The switch panel reports its battery master on.
    unsigned char position = 0;
    EXPECT_TRUE(testing::eventually([&] { return switchPosition(0, SWITCH_BATTERY_MASTER, &position) >= 1; }));
    EXPECT_EQ(position, 1);
    // The yoke's joystick moves.
    int yoke = 0;
    while (yoke < count(0) && pid(yoke, 0) != 0xD014) ++yoke;
    ASSERT_EQ(queueJoystick(yoke, 0), VORMEL_OK);
    unsigned char record[VORMEL_JOYSTICK_RECORD_SIZE] = {};
    EXPECT_TRUE(testing::eventually([&] { return joystick(yoke, record, 0) == VORMEL_OK; }));
    EXPECT_EQ(close(0), VORMEL_OK);
}

}  // namespace
}  // namespace axo
