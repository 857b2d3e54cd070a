/*
 * Runs the calibration manager against an emulated panel and checks it from three sides: the
 * result codes it returns, the requests the panel received and the text in the log. The fixture
 * opens log, panel and device and starts polling. A test then scripts the panel's answers, enters
 * calibration mode and fetches the list, makes an item current and calibrates, finalizes or aborts
 * it. Answers arrive on the manager's report thread, so tests wait on conditions instead of
 * reading state at once. Two tests need no device: one feeds descriptors straight into the
 * manager, the other checks plain protocol functions.
 */
#include "calibration/CalibrationMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>

#include "calibration/CalimarLog.h"
#include "hidcore/names/ItemIds.h"
#include "testing/Eventually.h"
#include "democockpit/PanelCalibrationAnswers.h"
#include "testing/EmulatedPanel.h"
#include "testing/TempAxoDir.h"

namespace axo {
namespace {

using demo::analogDescriptor;
using demo::CalibrationRequest;
using testing::eventually;
using demo::PanelCalibrationAnswers;
using demo::selectionDescriptor;
using demo::textRecord;
using Request = PanelCalibrationAnswers::Request;

// The emulated panel and the device entry in the IO manager have to carry the same id, or the slot
// would not lead to the panel.
constexpr std::uint16_t kPanelPid = 0xD014;
// For requests the panel is told to leave unanswered: a timeout then costs 200 ms instead of the
// default 5000.
constexpr int kShortWaitMs = 200;

// Each test gets its own log directory, panel and manager. A fatal failure in SetUp skips the test
// body, but TearDown still runs.
class CalibrationMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        CalimarLog::instance().open();
        // The last equipment status is shared by all managers of the process. Left over from an
        // earlier test, it would make this test's first status look like a change.
        CalibrationMgr::forgetEquipmentStatus();
        panel = &panels.add(kPanelPid);
        // The panel starts with an empty list; a test that wants items sets its records before it
        // asks for the list.
        answers = std::make_unique<PanelCalibrationAnswers>(*panel, std::vector<InputRecord>{});
        io.open(50);
        slot = io.addDevice(kVormelVendorId, kPanelPid, 1);
        ASSERT_GE(slot, 0);
        ASSERT_EQ(manager->startPolling(&io, slot), 0);
    }
    // The manager goes first because its destructor still sends commands and writes to the log.
    // For a test that has already reset it, the second reset does nothing.
    void TearDown() override {
        manager.reset();
        CalimarLog::instance().close();
    }

    // Calibration mode and the list of these records.
    void listOf(std::vector<InputRecord> records) {
        // The records must be in place before listItems, whose request is what makes the panel
        // send them.
        answers->setListRecords(std::move(records));
        ASSERT_TRUE(manager->enterCalibrationMode());
        ASSERT_TRUE(manager->listItems());
    }
    // Makes the item at the list position current.
    void choose(int position) {
        // Positions are 1-based with the newest item first, so position 3 means firstItem and two
        // calls of nextItem. It fails while the current item is being calibrated; finalize or
        // abort that one first.
        ASSERT_EQ(manager->firstItem(), 0);
        for (int i = 1; i < position; ++i) ASSERT_EQ(manager->nextItem(), 0);
    }
    // Walks the current item through its points as the procedure does (the
    // selection chosen for a selection item); the prompts shown, then the
    // finalize result.
    std::pair<std::vector<std::string>, int> calibrateItem(int selection = -1) {
        // Uses EXPECT throughout, since the ASSERT macros cannot stand in a function that returns
        // a value.
        std::vector<std::string> prompts;
        AXOEvent stop;
        // Never set in this walk, so waitForPoint can end well only through the point's own
        // result.
        stop.init(0);
        CalibrationItem* item = nullptr;
        char text[CalibrationMgr::kPromptBufferSize];
        int value = 0;
        int result = manager->nextPrompt(item, text, value);
        while (result == 0) {
            prompts.emplace_back(text);
            // Has to come between the prompt and the send: nextPrompt prepares a point, and the
            // selection replaces it as the point that calibratePoint sends.
            if (selection >= 0) manager->setPoint(selection);
            EXPECT_EQ(manager->calibratePoint(), 0);
            EXPECT_EQ(manager->waitForPoint(stop), 0);
            result = manager->nextPrompt(item, text, value);
        }
        // The loop ends on any non-zero code; this tells a finished item from one that failed on
        // its way.
        EXPECT_EQ(result, kNoFurtherPoint);
        return {prompts, manager->finalizeItem()};
    }
    std::string log() const { return axo.read("Calimar.log"); }
    void unplugPanel() {
        panel->unplug();
        // Waits until the IO manager has noticed the loss, so that the requests a test sends next
        // really meet a missing device.
        ASSERT_TRUE(eventually([&] { return io.getPid(slot) < 0; }));
    }

    // Members are destroyed in reverse order: the manager, declared last, goes before the IO
    // manager, answers and panel it works with.
    testing::TempAxoDir axo;
    testing::EmulatedPanels panels;
    testing::EmulatedPanel* panel = nullptr;
    std::unique_ptr<PanelCalibrationAnswers> answers;
    HidIOMgr io;
    int slot = -1;
    std::unique_ptr<CalibrationMgr> manager = std::make_unique<CalibrationMgr>();
};

TEST_F(CalibrationMgrTest, WholeCalibrationOfEachKind) {
    // The second argument is a count for an analog descriptor but the item's own number for a
    // selection. One throttle is therefore item 0, while the flaps selection is item 2, as the
    // requests below show.
    listOf({analogDescriptor(CALIBRATE_THROTTLE, 1, CALIBRATE_TYPE_MULTIPLE, 3),
            selectionDescriptor(CALIBRATE_FLAPS_INVERTED, 2, 0),
            analogDescriptor(CALIBRATE_TURBO_THROTTLE, 1, CALIBRATE_TYPE_MULTIPLE, 4)});
    ASSERT_EQ(manager->itemCount(), 3);
    EXPECT_TRUE(answers->inCalibrationMode());

    choose(3);  // the throttle, listed first
    auto [throttlePrompts, throttleResult] = calibrateItem();
    EXPECT_EQ(throttleResult, 0);
    ASSERT_EQ(throttlePrompts.size(), 3u);
    EXPECT_EQ(throttlePrompts[0], *manager->itemAt(3)->prompt(1));
    // A successful finalize leaves no current item, which is what lets the next choose start again
    // from the front.
    EXPECT_EQ(manager->currentItem(), nullptr);

    choose(2);  // the selection item: one choice
    auto [selectionPrompts, selectionResult] = calibrateItem(1);
    EXPECT_EQ(selectionResult, 0);
    EXPECT_EQ(selectionPrompts, std::vector<std::string>{"Please select the Flaps Style using the radio buttons."});

    choose(1);  // the turbo throttle: its points run downwards
    auto [turboPrompts, turboResult] = calibrateItem();
    EXPECT_EQ(turboResult, 0);
    CalibrationItem* turbo = manager->itemAt(1);
    EXPECT_EQ(turboPrompts, (std::vector<std::string>{*turbo->prompt(4), *turbo->prompt(3), *turbo->prompt(2),
                                                       *turbo->prompt(1)}));

    // Each request reads as item number, kind, point. Points count from 0 here but from 1 in
    // prompt(), so the turbo throttle's prompts 4 to 1 match points 3 to 0. 0xFF in place of a
    // point is the finalize, and the selection item sends the chosen value 1 as its point.
    const std::vector<CalibrationRequest> expected = {
        {0, CALIBRATE_THROTTLE, 0}, {0, CALIBRATE_THROTTLE, 1}, {0, CALIBRATE_THROTTLE, 2},
        {0, CALIBRATE_THROTTLE, 0xFF}, {2, CALIBRATE_FLAPS_INVERTED, 1}, {2, CALIBRATE_FLAPS_INVERTED, 0xFF},
        {0, CALIBRATE_TURBO_THROTTLE, 3}, {0, CALIBRATE_TURBO_THROTTLE, 2}, {0, CALIBRATE_TURBO_THROTTLE, 1},
        {0, CALIBRATE_TURBO_THROTTLE, 0}, {0, CALIBRATE_TURBO_THROTTLE, 0xFF}};
    EXPECT_EQ(answers->itemRequests(), expected);

    manager.reset();  // leaves calibration mode
    EXPECT_FALSE(answers->inCalibrationMode());
    EXPECT_NE(log().find("Successfully came out of calibration mode."), std::string::npos);
}

// A device may name up to 255 items per analog descriptor: every one is
// listed once, however often the descriptors come.
TEST(CalibrationMgrList, FullDescriptorsListEachItemOnce) {
    struct Case {
        const char* what;
        int kinds;
        std::uint8_t count;
        std::uint16_t mask;
        int items;  // per kind
    } cases[] = {
        {"255 items of each of 16 kinds", 16, 255, 0, 255},
        {"a mask of 16 items", 4, 0, 0xFFFF, 16},
        {"a mask of 3 items", 2, 0, 0x8101, 3},
    };
    // No polling is started: dispatchReport runs on the test's own thread, so the list is complete
    // as soon as the calls return. The second round repeats every descriptor and must add nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CalibrationMgr manager;
        for (int round = 0; round < 2; ++round) {
            for (int k = 0; k < c.kinds; ++k) {
                // With a count of 0 the mask names the items: 0x8101 has bits 0, 8 and 15 set and
                // so gives three. The largest case lists 16 * 255 = 4080 items.
                manager.dispatchReport(analogDescriptor(static_cast<std::uint16_t>(CALIBRATE_ELEV_TRIM + k), c.count,
                                                        CALIBRATE_TYPE_MULTIPLE, 3, 0, c.mask));
            }
        }
        EXPECT_EQ(manager.listedItems(), c.kinds * c.items);
    }
}

TEST_F(CalibrationMgrTest, DescriptorsMakeItemsNewestFirst) {
    listOf({analogDescriptor(CALIBRATE_RUDDER, 3, CALIBRATE_TYPE_LIMITS_PLUS_CENTER, 3),
            analogDescriptor(CALIBRATE_TOE_BRAKES, 0, CALIBRATE_TYPE_LIMITS, 2, 0, 0x0005),
            analogDescriptor(CALIBRATE_RUDDER, 1, CALIBRATE_TYPE_LIMITS, 5),  // exists: changes nothing
            selectionDescriptor(CALIBRATE_LEGACY_NON_CARB_HEAT, 0, 1),
            analogDescriptor(CALIBRATE_TRIM_PARAMETERS, 1, 0, 1)});  // ignored
    // Within one descriptor the numbers are added in rising order, each at the front: a count of 3
    // ends up as 2, 1, 0, and the mask 0x0005 as 2, 0. With the selection item that makes 3 + 2 +
    // 1 = 6.
    const std::pair<std::uint16_t, int> expected[] = {{CALIBRATE_LEGACY_NON_CARB_HEAT, 0},
                                                      {CALIBRATE_TOE_BRAKES, 2}, {CALIBRATE_TOE_BRAKES, 0},
                                                      {CALIBRATE_RUDDER, 2}, {CALIBRATE_RUDDER, 1},
                                                      {CALIBRATE_RUDDER, 0}};
    ASSERT_EQ(manager->itemCount(), 6);
    for (int position = 1; position <= 6; ++position) {
        const CalibrationItem* item = manager->itemAt(position);
        EXPECT_EQ(item->kind(), expected[position - 1].first) << position;
        EXPECT_EQ(item->number(), expected[position - 1].second) << position;
    }
    // Position 6 is rudder 0. It keeps the 3 points of the first descriptor, although a later one
    // for the same item says 5.
    EXPECT_EQ(manager->itemAt(6)->descriptor().pointCount, 3);
    EXPECT_EQ(manager->itemAt(1)->descriptor().pointCount, 1);
    // The item list's labels, walked as the dialog fills its list.
    std::vector<std::string> labels;
    // Each label is copied into a string at once, because the pointer is valid only until the next
    // itemLabel call.
    for (int r = manager->firstItem(); r == 0; r = manager->nextItem()) labels.emplace_back(manager->itemLabel());
    EXPECT_EQ(labels, (std::vector<std::string>{"Console Type: No Carb Heat", "Copilot's left toe brake",
                                                "Pilot's left toe brake", "rudder", "rudder", "rudder"}));
    // -1 stands for no live value: the panel has sent no record of the item's control.
    EXPECT_EQ(manager->valueCurrent(), -1);
}

TEST_F(CalibrationMgrTest, EveryResultCodeTheDeviceGives) {
    // The device's error code is passed on as it is, except 5, which becomes 16 plus the flash
    // error: {5, 3} gives 19 and {5, 0} gives 16.
    struct Case {
        PanelCalibrationAnswers::Refusal refusal;
        int result;
    } cases[] = {{{1, 0}, 1}, {{2, 0}, 2}, {{4, 0}, 4}, {{6, 0}, 6}, {{7, 0}, 7}, {{8, 0}, 8},
                 {{5, 0}, 16}, {{5, 1}, 17}, {{5, 3}, 19}, {{5, 5}, 21}};
    listOf({analogDescriptor(CALIBRATE_FLAPS, 1, CALIBRATE_TYPE_MULTIPLE, 4)});
    // One choice serves both loops, since neither a refused point nor a refused finalize drops the
    // current item.
    choose(1);
    for (const Case& c : cases) {
        answers->refuse(Request::kPoint, c.refusal);
        EXPECT_EQ(manager->calibratePoint(), c.result) << int(c.refusal.error) << " " << int(c.refusal.flashError);
    }
    for (const Case& c : cases) {
        answers->refuse(Request::kFinalize, c.refusal);
        EXPECT_EQ(manager->finalizeItem(), c.result) << int(c.refusal.error) << " " << int(c.refusal.flashError);
        EXPECT_NE(manager->currentItem(), nullptr);  // kept, to be aborted
    }
    answers->refuse(Request::kAbort, {6, 0});
    EXPECT_EQ(manager->abortItem(), 6);
    // An empty refusal turns the panel back to success, and only this answered, successful abort
    // drops the item.
    answers->refuse(Request::kAbort, {});
    EXPECT_EQ(manager->abortItem(), 0);
    EXPECT_EQ(manager->currentItem(), nullptr);
    EXPECT_EQ(calimarResultName(19), "CALIBRATE_FLASH_FAIL_ERASE_WRERR");
    // 53 is the manager's own code for a cancelled wait and has no name in the table; 48, its
    // timeout code, has one.
    EXPECT_EQ(calimarResultName(53), "<UNKNOWN ERROR>");
    EXPECT_EQ(calimarResultName(48), "SOFTWARE_FAIL_FW_TIMEOUT");
}

TEST_F(CalibrationMgrTest, UnansweredRequestsTimeOut) {
    manager->setAnswerWait(kShortWaitMs);
    answers->answer(Request::kModeOn, false);
    EXPECT_FALSE(manager->enterCalibrationMode());
    EXPECT_NE(log().find("CALIBRATE_MODE command timeout."), std::string::npos);
    answers->answer(Request::kModeOn, true);
    // Mode-on is answered again but the list is not, so the two timeouts are checked apart. The
    // second listItems then succeeds without entering the mode anew.
    answers->answer(Request::kList, false);
    answers->setListRecords({analogDescriptor(CALIBRATE_RUDDER, 1, CALIBRATE_TYPE_LIMITS, 2)});
    ASSERT_TRUE(manager->enterCalibrationMode());
    EXPECT_FALSE(manager->listItems());
    answers->answer(Request::kList, true);
    ASSERT_TRUE(manager->listItems());

    choose(1);
    answers->answer(Request::kPoint, false);
    EXPECT_EQ(manager->calibratePoint(), SOFTWARE_FAIL_FW_TIMEOUT);
    EXPECT_NE(manager->currentItem(), nullptr);  // kept for its abort: the device may hold it
    EXPECT_EQ(manager->abortItem(), 0);
    EXPECT_EQ(manager->calibratePoint(), SOFTWARE_FAIL_NULL_ITEM);
    EXPECT_EQ(manager->finalizeItem(), SOFTWARE_FAIL_NULL_ITEM);

    // The abort cleared the current item but not the list, so the same item can be chosen again.
    choose(1);
    answers->answer(Request::kFinalize, false);
    EXPECT_EQ(manager->finalizeItem(), SOFTWARE_FAIL_FW_TIMEOUT);
    // Unlike a refused finalize, which keeps the item for its abort, an unanswered one drops it.
    EXPECT_EQ(manager->currentItem(), nullptr);
}

TEST_F(CalibrationMgrTest, AbortWithAndWithoutAnAnswer) {
    listOf({analogDescriptor(CALIBRATE_ELEVATORS, 1, CALIBRATE_TYPE_LIMITS, 2)});
    choose(1);
    ASSERT_EQ(manager->calibratePoint(), 0);  // a successful response is held now
    manager->setAnswerWait(kShortWaitMs);
    answers->answer(Request::kAbort, false);
    EXPECT_EQ(manager->abortItem(), SOFTWARE_FAIL_FW_TIMEOUT);  // not the stale success
    EXPECT_NE(manager->currentItem(), nullptr);

    AXOEvent stop;
    stop.init(0);
    // The point itself had succeeded, yet the wait reports the cancel: an abort ends it even when
    // the device never answered that abort.
    EXPECT_EQ(manager->waitForPoint(stop), kCalibrationCancelled);  // the abort woke it

    answers->answer(Request::kAbort, true);
    EXPECT_EQ(manager->abortItem(), 0);
    EXPECT_EQ(manager->currentItem(), nullptr);
    EXPECT_EQ(manager->abortItem(), SOFTWARE_FAIL_NULL_ITEM);

    choose(1);
    unplugPanel();
    EXPECT_EQ(manager->abortItem(), SOFTWARE_FAIL_FW_TIMEOUT);  // not queued
}

TEST_F(CalibrationMgrTest, WaitForPointEndsOnStopOrCancel) {
    listOf({analogDescriptor(CALIBRATE_ELEVATORS, 1, CALIBRATE_TYPE_LIMITS, 2)});
    choose(1);
    AXOEvent stop;
    stop.init(0);
    // No point was sent, so only the stop event can end this wait. It does not matter whether the
    // event is set before or after the other thread starts waiting.
    auto waiting = std::async(std::launch::async, [&] { return manager->waitForPoint(stop); });
    stop.set();
    EXPECT_EQ(waiting.get(), kCalibrationCancelled);

    // Clears any signal left over, so that the next wait can end only through the point's result.
    stop.reset();
    manager->setAnswerWait(kShortWaitMs);
    answers->refuse(Request::kPoint, {3, 0});
    EXPECT_EQ(manager->calibratePoint(), 3);
    // waitForPoint reports 48 for any failed point; the device's own reason, here 3, comes only
    // from calibratePoint.
    EXPECT_EQ(manager->waitForPoint(stop), SOFTWARE_FAIL_FW_TIMEOUT);  // a failed point is never done
}

// A point the device leaves unanswered and an abort it answers, asked while
// the point still waits: each request takes its own answer, so the point
// times out uncounted and the abort succeeds.
TEST_F(CalibrationMgrTest, AnAbortDuringAnUnansweredPointTakesOnlyItsOwnAnswer) {
    listOf({analogDescriptor(CALIBRATE_FLAPS, 1, CALIBRATE_TYPE_MULTIPLE, 4)});
    choose(1);
    manager->setAnswerWait(1000);
    answers->answer(Request::kPoint, false);
    auto point = std::async(std::launch::async, [&] { return manager->calibratePoint(); });
    // Once the panel has the request, the point holds the request lock. The abort asked next is
    // therefore sent only after the point's wait of 1000 ms has run out, which gives the fixed
    // order of the two requests below.
    ASSERT_TRUE(eventually([&] { return !answers->itemRequests().empty(); }));
    auto abort = std::async(std::launch::async, [&] { return manager->abortItem(); });
    EXPECT_EQ(point.get(), SOFTWARE_FAIL_FW_TIMEOUT);
    EXPECT_EQ(abort.get(), 0);
    const std::vector<CalibrationRequest> expected = {{0, CALIBRATE_FLAPS, 0}, {0, CALIBRATE_FLAPS, 0xFE}};
    EXPECT_EQ(answers->itemRequests(), expected);
    EXPECT_EQ(manager->currentItem(), nullptr);
}

TEST_F(CalibrationMgrTest, TextRecordOfAnUnlistedItemNeverMakesItems) {
    // Its characters would read as a descriptor of 65 items ('A').
    listOf({textRecord(CALIBRATE_ELEV_TRIM, 0, 0x81, false, "ABC"),
            analogDescriptor(CALIBRATE_RUDDER, 1, CALIBRATE_TYPE_LIMITS, 2),
            textRecord(CALIBRATE_RUDDER, 0, 0xFF, false, "Pedals")});
    // The first text record comes before any descriptor of its kind and is dropped with a log
    // line. The last one follows its item's descriptor and becomes the item's name, so order
    // within the list matters.
    EXPECT_EQ(manager->itemCount(), 1);
    EXPECT_EQ(manager->itemAt(1)->name(), "Pedals");
    EXPECT_NE(log().find("Text record for the unlisted item 0 of kind 50 ignored."), std::string::npos);
}

// A mode-on the device did not answer in time, or whose wait a newer device
// choice ended, may still be taken by the device later (its answer comes
// after the wait): the manager's end sends the mode-off all the same,
// so the device leaves calibration mode whenever it answers.
TEST_F(CalibrationMgrTest, AModeOnLeftUnansweredIsTakenBackAtTheEnd) {
    // Matches mode commands of both directions; byte 4 tells them apart, 1 for on and 0 for off.
    const auto isMode = [](const HidCommand& c) {
        return c.bytes[0] == CLASS_CALIBRATE && c.bytes[2] == CALIBRATE_MODE && c.bytes[3] == 0;
    };
    const auto isModeOn = [&](const HidCommand& c) { return isMode(c) && c.bytes[4] == 1; };
    answers->answer(Request::kModeOn, false);
    // Nor the mode-off: its answer would reach the next case's manager as the answer to its mode-on.
    answers->answer(Request::kModeOff, false);
    for (const bool abandoned : {false, true}) {
        SCOPED_TRACE(abandoned ? "abandoned by a newer choice" : "timed out");
        // Without this, commands of the round before could satisfy the waits below.
        panel->clearCommands();
        manager = std::make_unique<CalibrationMgr>();
        ASSERT_EQ(manager->startPolling(&io, slot), 0);
        // In the abandoned case the timeout is put far off, so that it is abandonSetup that ends
        // the wait.
        manager->setAnswerWait(abandoned ? static_cast<int>(2 * testing::kHangBound.count()) : kShortWaitMs);
        auto modeOn = std::async(std::launch::async, [&] { return manager->enterCalibrationMode(); });
        // The mode-on must have reached the panel before the setup is abandoned; a request ended
        // earlier would leave nothing to take back.
        ASSERT_TRUE(panel->waitForCommands(isModeOn));
        if (abandoned) manager->abandonSetup();
        EXPECT_FALSE(modeOn.get());
        // The late answer (only in the last case: a new manager of the same
        // slot would take it as its own).
        if (abandoned) panel->sendRecord(demo::calibrationModeRecord(1));
        manager.reset();
        const auto isModeOff = [&](const HidCommand& c) { return isMode(c) && c.bytes[4] == 0; };
        ASSERT_TRUE(panel->waitForCommands(isModeOff));  // written by the device's own thread
        const std::vector<HidCommand> commands = panel->commands();
        // Searches from the end, because the last mode command decides which mode the panel is
        // left in.
        const auto last = std::find_if(commands.rbegin(), commands.rend(), isMode);
        ASSERT_NE(last, commands.rend());
        EXPECT_EQ(last->bytes[4], 0) << "the last mode command is not the mode-off";
    }
}

TEST_F(CalibrationMgrTest, ModeRefusedAndAnEmptyList) {
    answers->refuse(Request::kModeOn, {1, 0});
    EXPECT_FALSE(manager->enterCalibrationMode());
    // A refusal is an answer, so the request ends without a timeout, but the mode state stays off
    // and the log gets a different message.
    EXPECT_NE(log().find("CALIBRATE_MODE command returned, but still not in calibration mode."), std::string::npos);
    answers->refuse(Request::kModeOn, {});
    ASSERT_TRUE(manager->enterCalibrationMode());
    // The list ended in time but holds no item, which also counts as failure.
    EXPECT_FALSE(manager->listItems());
    EXPECT_EQ(manager->firstItem(), SOFTWARE_FAIL_NULL_ITEM);
}

TEST_F(CalibrationMgrTest, HotPlugInTheMiddleOfAPoint) {
    listOf({analogDescriptor(CALIBRATE_AILERONS, 1, CALIBRATE_TYPE_LIMITS, 2)});
    choose(1);
    manager->setAnswerWait(2000);
    answers->answer(Request::kPoint, false);
    auto point = std::async(std::launch::async, [&] { return manager->calibratePoint(); });
    // The unplugging has to hit a point that is already sent and waiting, not one still to be
    // sent.
    ASSERT_TRUE(eventually([&] { return !answers->itemRequests().empty(); }));
    unplugPanel();
    EXPECT_EQ(point.get(), SOFTWARE_FAIL_FW_TIMEOUT);
    EXPECT_EQ(manager->abortItem(), SOFTWARE_FAIL_FW_TIMEOUT);  // not queued
    EXPECT_FALSE(manager->leaveCalibrationMode());
    manager.reset();  // ends without the device
    EXPECT_NE(log().find("HIDIO polling should be stopped."), std::string::npos);
}

TEST_F(CalibrationMgrTest, DestructionAbortsTheCurrentItem) {
    listOf({analogDescriptor(CALIBRATE_COLLECTIVE, 1, CALIBRATE_TYPE_LIMITS, 2)});
    choose(1);
    ASSERT_EQ(manager->calibratePoint(), 0);
    manager.reset();
    const std::vector<CalibrationRequest> expected = {{0, CALIBRATE_COLLECTIVE, 0}, {0, CALIBRATE_COLLECTIVE, 0xFE}};
    // One point was sent, so the item has begun and the destructor sends its abort, 0xFE, before
    // the mode-off.
    EXPECT_EQ(answers->itemRequests(), expected);  // never finalized
    EXPECT_FALSE(answers->inCalibrationMode());
}

// The list's walk leaves its last item current; nothing of it began.
TEST_F(CalibrationMgrTest, DestructionAbortsNothingThatHasNotBegun) {
    listOf({analogDescriptor(CALIBRATE_COLLECTIVE, 1, CALIBRATE_TYPE_LIMITS, 2)});
    choose(1);
    manager.reset();
    EXPECT_TRUE(answers->itemRequests().empty());
    EXPECT_FALSE(answers->inCalibrationMode());
}

TEST_F(CalibrationMgrTest, StepChecksWithoutOrDuringAnItem) {
    CalibrationItem* item = nullptr;
    char text[CalibrationMgr::kPromptBufferSize];
    int value = 0;
    EXPECT_EQ(manager->calibratePoint(), SOFTWARE_FAIL_NULL_ITEM);
    EXPECT_EQ(manager->nextPrompt(item, text, value), SOFTWARE_FAIL_NULL_ITEM);
    EXPECT_TRUE(answers->itemRequests().empty());

    // Newest first puts the tiller at 1, the brightness at 2 and the rudder at 3. The last
    // argument, 200, is the stored value that nextPrompt hands out below.
    listOf({analogDescriptor(CALIBRATE_RUDDER, 1, 5, 2),
            analogDescriptor(CALIBRATE_BACKLIGHT_SCALING, 1, CALIBRATE_TYPE_LIMITS, 1, 0, 0, 200),
            analogDescriptor(CALIBRATE_TILLER, 1, CALIBRATE_TYPE_LIMITS, 1)});
    choose(1);  // tiller: no prompt of its own
    // The refused call uses up no point: the tiller has just one, and the next call still gets it.
    EXPECT_EQ(manager->nextPrompt(item, nullptr, value), SOFTWARE_FAIL_NULL_BUFFER);
    ASSERT_EQ(manager->nextPrompt(item, text, value), 0);
    EXPECT_STREQ(text, "<NULL>");
    ASSERT_EQ(manager->calibratePoint(), 0);
    // Once a point is sent the item cannot be switched; finalizing it frees the walk again.
    EXPECT_EQ(manager->nextItem(), SOFTWARE_FAIL_ITEM_ALREADY_SET);
    ASSERT_EQ(manager->finalizeItem(), 0);

    choose(2);  // brightness: its stored value
    ASSERT_EQ(manager->nextPrompt(item, text, value), 0);
    EXPECT_EQ(value, 200);
    EXPECT_EQ(item, manager->itemAt(2));
    manager->sendItemCommand(CLASS_ILLUMINATOR, ILLUMINATOR_BACKLIGHT, 300);
    ASSERT_TRUE(panel->waitForCommands([](const HidCommand& c) { return c.itemClass() == CLASS_ILLUMINATOR; }));
    const HidCommand sent = panel->commands().back();
    // Only the low byte of the value is sent: 300 - 256 = 44.
    EXPECT_EQ(sent.bytes, (std::array<std::uint8_t, 10>{8, 0, 1, 0, 44, 0, 0, 0, 0, 0}));

    choose(3);  // calibration type 5
    EXPECT_EQ(manager->nextPrompt(item, text, value), SOFTWARE_FAIL_WRONG_CALIB_TYPE);
    // The rudder is the last item, so the walk ends here. A prompt alone does not begin an item,
    // so the step is not refused as already set.
    EXPECT_EQ(manager->nextItem(), SOFTWARE_FAIL_NULL_ITEM);
}

TEST_F(CalibrationMgrTest, LiveValueOfTheCurrentItemsControl) {
    listOf({analogDescriptor(CALIBRATE_THROTTLE, 2, CALIBRATE_TYPE_LIMITS, 2, 0x2C)});
    choose(1);  // number 1, the newest
    ASSERT_NE(manager->itemLabel(), nullptr);
    // The range comes from the descriptor's format 0x2C, not from the default of 1023.
    EXPECT_EQ(manager->valueMax(), 4095);
    using testing::PanelItem;
    panel->sendRecord(testing::itemRecord(PanelItem{CLASS_ANALOG_CONTROL, 1, CONTROLS_THROTTLES, 700}));
    ASSERT_TRUE(eventually([&] { return manager->valueCurrent() == 700; }));
    // Neither record may change the value: the first has the right control but number 0, the
    // second the right number but another control.
    panel->sendRecord(testing::itemRecord(PanelItem{CLASS_ANALOG_CONTROL, 0, CONTROLS_THROTTLES, 222}));
    panel->sendRecord(testing::itemRecord(PanelItem{CLASS_ANALOG_CONTROL, 1, CONTROLS_MIX, 333}));
    ASSERT_EQ(manager->requestFullReport(), 0);  // the records before its end are handled
    EXPECT_EQ(manager->valueCurrent(), 700);
    manager->resetValueRange();
    EXPECT_EQ(manager->valueCurrent(), -1);
    EXPECT_EQ(manager->valueMax(), 1023);
}

TEST_F(CalibrationMgrTest, EquipmentChangesAfterTheFirstStatus) {
    const auto equipment = [&](std::uint8_t status) {
        InputRecord record = metadataRecord(METADATA_EQUIP_ADDED_REMOVED);
        record.bytes[3] = status;
        panel->sendRecord(record);
        // The flag is checked as soon as the status shows, so the manager must set the flag no
        // later than it stores the status.
        return eventually([&] { return CalibrationMgr::lastEquipmentStatus() == status; });
    };
    // The first status is only a baseline; the step from 1 to 0 is the first change.
    ASSERT_TRUE(equipment(1));
    EXPECT_FALSE(manager->equipmentChanged());
    ASSERT_TRUE(equipment(0));
    EXPECT_TRUE(manager->equipmentChanged());
    manager->clearEquipmentChanged();
    EXPECT_FALSE(manager->equipmentChanged());
}

TEST(CalibrationProtocol, ValueRangeFromTheFormat) {
    // The kind matters as well as the format: 0x20 gives 65535 for the rudder but 1023 for the two
    // trims, and the selector's maximum is its format value itself, 7.
    struct Case {
        std::uint16_t kind;
        std::uint8_t format;
        int max;
    } cases[] = {{CALIBRATE_RUDDER, 0x2C, 4095}, {CALIBRATE_RUDDER, 0x20, 65535}, {CALIBRATE_AILERON_TRIM, 0x20, 1023},
                 {CALIBRATE_RUDDER_TRIM, 0x20, 1023},  {CALIBRATE_RUDDER, 0x0C, 1023},  {CALIBRATE_RUDDER, 0x21, 1},
                 {CALIBRATE_RUDDER, 0x30, 65535},     {CALIBRATE_RUDDER, 0x3F, 65535},  {CALIBRATE_SET_SELECTOR, 7, 7}};
    for (const Case& c : cases) EXPECT_EQ(valueRangeMax(c.kind, c.format), c.max) << c.kind << " " << int(c.format);
    // One kind can map to different items by use: the brightness has item 9 for its label but 0
    // for its prompt.
    EXPECT_EQ(valueItemOf(CALIBRATE_BACKLIGHT_SCALING, ValueItemUse::kLabel), 9);
    EXPECT_EQ(valueItemOf(CALIBRATE_BACKLIGHT_SCALING, ValueItemUse::kPrompt), 0);
    EXPECT_EQ(valueItemOf(CALIBRATE_COLLECTIVE, ValueItemUse::kPrompt), CONTROLS_COLLECTIVE);
}

}  // namespace
}  // namespace axo
