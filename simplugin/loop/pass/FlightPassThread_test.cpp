// What the simulator's thread does in a pass beyond the blocks: an arriving
// device is opened before the pass that takes it, the pass's log lines
// reach the log file together at its end, and beside a hub that drops out
// and comes back the pass takes no lock a device thread holds.

#include "simplugin/testsupport/FlightPassScenario.h"
#include "simplugin/plugin/PluginLog.h"
#include "simplugin/testsupport/HubChurn.h"

#include <string>

namespace axo::testing {
namespace {

class FlightPassThreadTest : public FlightPassScenario {};

TEST_F(FlightPassThreadTest, AnArrivalIsOpenedOffThePassAndTakenReadyOnALaterPass) {
    startWithPanel(0xC200, {{CLASS_DIGITAL_CONTROL, 0, SWITCH_BATTERY_MASTER, 0}});
    EmulatedPanel& arriving = addPanel(0xD001, {{CLASS_DIGITAL_CONTROL, 0, SWITCH_PITCH_TRIM, 0}});
    // No pass runs meanwhile: the listener's thread opened it.
    ASSERT_TRUE(eventually([&] { return devices->getDeviceCount() == 2; }));
    EXPECT_TRUE(arriving.isOpen());
    EXPECT_EQ(arriving.fullReportsAnswered(), 0) << "nothing asked of it before a pass took it";
    EXPECT_EQ(roles.turbo_device_index, -1);

    // Queued for the passes just after its slot was filled.
    ASSERT_TRUE(eventually([&] {
        runPasses(1);
        return roles.turbo_device_index == 1;
    }));
    EXPECT_TRUE(eventually([&] { return arriving.fullReportsAnswered() == 1; }));
    EXPECT_EQ(log.count("Device Arrival: New idx: 1"), 1);
}

TEST_F(FlightPassThreadTest, APassesLogLinesReachTheFileTogetherAtItsEnd) {
    addPanel(0xC200, {{CLASS_DIGITAL_CONTROL, 0, SWITCH_BATTERY_MASTER, 0}});
    start();
    ASSERT_TRUE(openPluginLog());
    setDebugMessageCallback(writeDebugLog);  // the scenario's capture puts its own back
    writeDebugLog("before the pass");
    std::string duringThePass;
    pass->passEnded = [&](const FlightPass&) { duringThePass = axo.read("SkelvinDebug.txt"); };
    runPasses(1);  // the first pass logs the radios' start values
    pass->passEnded = {};
    // The log's own thread writes them, with no later line to push them out.
    EXPECT_TRUE(eventually([&] {
        return axo.read("SkelvinDebug.txt").find("NAV1 audio initially OFF.") != std::string::npos;
    }));
    runPasses(1);
    writeDebugLog("after the passes");
    const std::string after = axo.read("SkelvinDebug.txt");
    closePluginLogForTest();

    EXPECT_EQ(duringThePass.rfind("before the pass\n", 0), 0u) << "an earlier line waits for nothing";
    EXPECT_EQ(duringThePass.find("NAV1 audio initially OFF."), std::string::npos);
    const std::size_t passLine = after.find("NAV1 audio initially OFF.");
    ASSERT_NE(passLine, std::string::npos);
    EXPECT_NE(after.find("after the passes", passLine), std::string::npos) << "a later line follows the passes' lines";
}

TEST_F(FlightPassThreadTest, PassesBesideAHubReplugged5TimesASecondTakeNoLockADeviceThreadHolds) {
    // Four identical panels behind a hub, with a breaker, a switch, an axis
    // and a lamp, so that the passes read and send what they carry.
    std::vector<EmulatedPanel*> hub;
    for (int i = 0; i < 4; ++i)
        hub.push_back(&addPanel(0xD041,
                                {breakerItem(CB_TRIM_ELV, 0), switchItem(SWITCH_NAV, 1),
                                 {CLASS_ANALOG_CONTROL, 0, CONTROLS_ELEVATORS, 512}},
                                {{CLASS_INDICATOR, INDICATOR_AUTOPILOT_AP}}));
    start();
    runPasses(2);
    const int arrivalsBefore = log.count("Device Arrival: New idx:");
    {
        const HubChurn churn(hub, std::chrono::milliseconds(200));
        passesBesideChurn(churn, 50, [&] { SkelvinFlightLoop(*pass, 0); });
    }
    EXPECT_EQ(LockWatch::blockingTakes(), 0u) << "first at " << LockWatch::firstBlockingTake();
    const int arrivalsLogged = log.count("Device Arrival: New idx:") - arrivalsBefore;
    EXPECT_GT(arrivalsLogged, 0) << "the passes took the hub's arrivals";
    EXPECT_LE(arrivalsLogged, static_cast<int>(hub.size()) * ReplugLog::kLoggedComings)
        << "a panel that comes and goes so often is summarised";
}

}  // namespace
}  // namespace axo::testing
