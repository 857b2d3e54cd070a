#include "calibration/dialog/CalimarDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>

#include "calibration/CalimarLog.h"
#include "calibration/dialog/CalimarDialogSpec.h"
#include "hidcore/config/KeptAsideFiles.h"
#include "hidcore/device/OpenRefusals.h"
#include "hidcore/names/ItemIds.h"
#include "platform/gui/fake/RecordingToolkit.h"
#include "testing/Eventually.h"
#include "democockpit/DemoCockpit.h"
#include "democockpit/PanelCalibrationAnswers.h"
#include "testing/EmulatedPanel.h"
#include "platform/paths/HeldLog.h"
#include "testing/TempAxoDir.h"
#include "testing/WritesPastFail.h"

namespace axo::calimar {
namespace {

using demo::analogDescriptor;
using demo::CalibrationRequest;
using demo::PanelCalibrationAnswers;
using demo::selectionDescriptor;

constexpr std::uint16_t kConsolePid = 0xD02A;  // Cessna Flap and Throttle Console
constexpr std::uint16_t kSwitchPanelPid = 0xD001;
const std::string kComplete =
    "Calibration complete for this item. Please highlight a new item or device, or click QUIT if finished.";
const std::string kHighlightItem = "Please highlight one of the Available Items to Calibrate.";

bool isIlluminator(const HidCommand& command) { return command.itemClass() == CLASS_ILLUMINATOR; }

class CalimarDialogTest : public ::testing::Test {
protected:
    // The console with these items (and, for some tests, a switch panel in
    // the slot before it).
    void start(std::vector<InputRecord> items, bool withSwitchPanel = false) {
        if (withSwitchPanel) switchPanel = &panels.add(kSwitchPanelPid);
        console = &panels.add(kConsolePid);
        answers = std::make_unique<PanelCalibrationAnswers>(*console, std::move(items));
        dialog = std::make_unique<CalimarDialog>(toolkit, io, "", "");
        dialog->initDialog();
        window = toolkit.windowOf(kDialogId);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        dialog.reset();
        CalimarLog::instance().close();
    }

    // Runs what the threads posted until the condition holds.
    bool pumpUntil(const std::function<bool()>& condition) {
        return testing::eventually([&] {
            toolkit.runPending();
            return condition();
        });
    }
    std::string prompt() const { return window->text(IDC_PROMPT); }
    bool showsPrompt(int point) {
        const CalibrationItem* item = dialog->manager() ? dialog->manager()->currentItem() : nullptr;
        return item && prompt() == item->prompt(point).value_or("") && window->isEnabled(IDC_CALIBRATE);
    }
    // The choice returns at once; the device's answer comes on a later pass.
    void chooseDevice(int entry = 0) {
        window->userSelect(IDC_DEVICE_LIST, entry);
        ASSERT_TRUE(pumpUntil([&] { return prompt() == kHighlightItem; })) << prompt();
    }
    // Whether the prompt line showed the text at some time.
    bool promptShowed(const std::string& text) const {
        const std::vector<std::string> shown = promptsShown();
        return std::find(shown.begin(), shown.end(), text) != shown.end();
    }
    // What the prompt line showed since the records were cleared, in order.
    std::vector<std::string> promptsShown() const {
        const std::string prefix = "text " + std::to_string(IDC_PROMPT) + " ";
        std::vector<std::string> shown;
        for (const std::string& call : window->calls()) {
            if (call.starts_with(prefix)) shown.push_back(call.substr(prefix.size()));
        }
        return shown;
    }
    // Starts the procedure of the item list's entry.
    void chooseItem(int entry) { window->userSelect(IDC_ITEM_LIST, entry); }
    std::string log() const { return axo.read("Calimar.log"); }
    int managersMade() const {
        const std::string logged = log();
        int count = 0;
        for (std::size_t at = logged.find("Start HIDIO polling."); at != std::string::npos;
             at = logged.find("Start HIDIO polling.", at + 1)) {
            ++count;
        }
        return count;
    }
    std::vector<std::string> listTexts(int id) const {
        std::vector<std::string> texts;
        for (int i = 0; i < window->listCount(id); ++i) texts.push_back(window->listItemText(id, i));
        return texts;
    }

    testing::TempAxoDir axo;
    testing::EmulatedPanels panels;
    testing::EmulatedPanel* console = nullptr;
    testing::EmulatedPanel* switchPanel = nullptr;
    std::unique_ptr<PanelCalibrationAnswers> answers;
    gui::RecordingToolkit toolkit;
    HidIOMgr io;
    std::unique_ptr<CalimarDialog> dialog;
    gui::RecordingWindow* window = nullptr;
};

TEST_F(CalimarDialogTest, CalibratesAnItemPointByPoint) {
    start({analogDescriptor(CALIBRATE_THROTTLE, 1, CALIBRATE_TYPE_MULTIPLE, 3),
           selectionDescriptor(CALIBRATE_FLAPS_INVERTED, 0, 0)});
    EXPECT_EQ(prompt(), kFirstPrompt);
    EXPECT_EQ(listTexts(IDC_DEVICE_LIST),
              std::vector<std::string>{"Index  0: Cessna Flap and Throttle Console (0xD02A)"});
    EXPECT_FALSE(window->isEnabled(IDC_CALIBRATE));
    EXPECT_EQ(window->sliderPosition(IDC_SLIDER), 128);
    EXPECT_EQ(window->text(IDC_VALUE_EDIT), "128");
    EXPECT_TRUE(window->title().starts_with("AXO Hardware Calibration ("));  // no version in an empty path

    chooseDevice();
    EXPECT_TRUE(answers->inCalibrationMode());
    EXPECT_EQ(listTexts(IDC_ITEM_LIST), (std::vector<std::string>{"Flaps Style: Normal", "LEFT throttle"}));

    chooseItem(1);
    CalibrationMgr* manager = dialog->manager();
    for (int point = 1; point <= 3; ++point) {
        ASSERT_TRUE(pumpUntil([&] { return showsPrompt(point); })) << point;
        window->fire(IDC_CALIBRATE, gui::ControlEvent::Clicked);
        EXPECT_FALSE(window->isEnabled(IDC_CALIBRATE));
    }
    ASSERT_TRUE(pumpUntil([&] { return prompt() == kComplete; }));
    // The procedure's thread logs its leave after it has shown the last prompt.
    ASSERT_TRUE(pumpUntil([&] { return log().find("<---- Leave CalibrationProc()") != std::string::npos; }));
    // Nothing ran before the choice: it cancels nothing.
    const std::vector<CalibrationRequest> expected = {
        {0, CALIBRATE_THROTTLE, 0}, {0, CALIBRATE_THROTTLE, 1}, {0, CALIBRATE_THROTTLE, 2},
        {0, CALIBRATE_THROTTLE, 0xFF}};
    EXPECT_EQ(answers->itemRequests(), expected);
    EXPECT_EQ(managersMade(), 1);  // an analog item leaves the device chosen

    const std::string logged = log();
    for (const char* line : {"Normal mode.", "Set slider val to 128", "Calibration in progress...",
                             "++++> Enter CalibrationProc()\n\n", "<---- Leave CalibrationProc()\n\n",
                             "====> Enter equipment change thread.\n\n", "####> Enter Enumeration thread.\n\n"}) {
        EXPECT_NE(logged.find(line), std::string::npos) << line;
    }
    EXPECT_NE(logged.find(*manager->itemAt(2)->prompt(3)), std::string::npos);
    EXPECT_NE(logged.find(kComplete), std::string::npos);
}

TEST_F(CalimarDialogTest, SelectionItemTakesARadioAndTheDeviceIsChosenAgain) {
    start({selectionDescriptor(CALIBRATE_EQUIPMENT_PRESENT, 0, 1)});
    chooseDevice();
    chooseItem(0);
    ASSERT_TRUE(pumpUntil([&] { return window->text(IDC_SELECTIONS) == "Rudder Pedal Detection"; }));
    EXPECT_EQ(window->text(1036), "User-defined Absent");
    EXPECT_EQ(window->text(1038), "Auto-detect");
    EXPECT_TRUE(window->isEnabled(1038));
    EXPECT_FALSE(window->isEnabled(1039));
    EXPECT_FALSE(window->isEnabled(IDC_MORE_SELECTIONS));
    EXPECT_EQ(window->checkedRadioButton(IDC_SELECTION_FIRST, IDC_SELECTION_LAST), 1037);

    window->fire(1038, gui::ControlEvent::Clicked);
    // Timer 2: a new manager and a fresh item list for the same device.
    ASSERT_TRUE(pumpUntil([&] { return managersMade() == 2 && prompt() == kHighlightItem; }));
    const std::vector<CalibrationRequest> expected = {{0, CALIBRATE_EQUIPMENT_PRESENT, 2},
                                                      {0, CALIBRATE_EQUIPMENT_PRESENT, 0xFF}};
    EXPECT_EQ(answers->itemRequests(), expected);
    EXPECT_EQ(window->text(1036), "Selection 1");
}

// An item the device reports after its list ended goes to the front of the
// manager's list; each entry still calibrates the item it names.
TEST_F(CalimarDialogTest, AnItemReportedLateShiftsNoEntry) {
    start({analogDescriptor(CALIBRATE_THROTTLE, 1, CALIBRATE_TYPE_MULTIPLE, 3),
           selectionDescriptor(CALIBRATE_FLAPS_INVERTED, 0, 0)});
    chooseDevice();
    ASSERT_EQ(listTexts(IDC_ITEM_LIST), (std::vector<std::string>{"Flaps Style: Normal", "LEFT throttle"}));
    console->sendRecord(analogDescriptor(CALIBRATE_FLAPS, 1, CALIBRATE_TYPE_MULTIPLE, 4));
    ASSERT_TRUE(pumpUntil([&] { return dialog->manager()->listedItems() == 3; }));
    chooseItem(1);
    ASSERT_TRUE(pumpUntil([&] { return showsPrompt(1); }));
    EXPECT_EQ(dialog->manager()->currentItem()->kind(), CALIBRATE_THROTTLE);
    chooseItem(0);
    EXPECT_TRUE(pumpUntil([&] {
        const CalibrationItem* item = dialog->manager()->currentItem();
        return item && item->kind() == CALIBRATE_FLAPS_INVERTED;
    }));
}

// Choosing another device clears the previous one's items and value before
// the new device is asked, and says so while it waits for the answer.
TEST_F(CalimarDialogTest, ChangingTheDeviceClearsWhatTheOldOneShowed) {
    testing::EmulatedPanel& nothingToCalibrate = panels.add(kSwitchPanelPid);
    PanelCalibrationAnswers emptyList(nothingToCalibrate, {});
    start({analogDescriptor(CALIBRATE_THROTTLE, 1, CALIBRATE_TYPE_LIMITS, 2)});
    chooseDevice(1);
    dialog->onTimer(kTimerValueDisplay);
    ASSERT_EQ(window->text(IDC_CURRENT_VALUE), "0");
    window->clearRecords();

    window->userSelect(IDC_DEVICE_LIST, 0);
    EXPECT_TRUE(pumpUntil([&] {
        return prompt() == "There are no items to calibrate on this device. Please select another device.";
    }));
    EXPECT_EQ(window->listCount(IDC_ITEM_LIST), 0);
    EXPECT_EQ(window->text(IDC_CURRENT_VALUE), "");
    const std::vector<std::string>& calls = window->calls();
    auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
    const auto asked = at("text " + std::to_string(IDC_PROMPT) + " Changing the device to be calibrated. Please wait....");
    EXPECT_LT(asked, static_cast<std::ptrdiff_t>(calls.size()));
    EXPECT_LT(at("list-clear " + std::to_string(IDC_ITEM_LIST)), asked);
    EXPECT_LT(at("text " + std::to_string(IDC_CURRENT_VALUE)), asked);
}

// The choice of a device only asks: the handler returns before the device
// answered, the window says so meanwhile, and the answer (or the time-out)
// is shown on a later pass.
TEST_F(CalimarDialogTest, ADeviceChoiceAsksAndTakesTheAnswerLater) {
    const std::string noItems = "There are no items to calibrate on this device. Please select another device.";
    const struct Case {
        const char* name;
        std::optional<PanelCalibrationAnswers::Request> silent;  // the request left unanswered
        std::string shown;
        int listed;
    } cases[] = {
        {"answered", std::nullopt, kHighlightItem, 1},
        {"mode never answered", PanelCalibrationAnswers::kModeOn, noItems, 0},
        {"list never ended", PanelCalibrationAnswers::kList, noItems, 0},
    };
    start({analogDescriptor(CALIBRATE_THROTTLE, 1, CALIBRATE_TYPE_LIMITS, 2)});
    dialog->setAnswerWait(300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int r = 0; r < PanelCalibrationAnswers::kRequestCount; ++r) {
            answers->answer(static_cast<PanelCalibrationAnswers::Request>(r), !c.silent || *c.silent != r);
        }
        window->userSelect(IDC_DEVICE_LIST, 0);
        EXPECT_EQ(prompt(), "Changing the device to be calibrated. Please wait....");
        EXPECT_EQ(dialog->manager(), nullptr);
        EXPECT_EQ(window->listCount(IDC_ITEM_LIST), 0);
        ASSERT_TRUE(pumpUntil([&] { return dialog->manager() != nullptr; }));
        EXPECT_EQ(prompt(), c.shown);
        EXPECT_EQ(window->listCount(IDC_ITEM_LIST), c.listed);
    }
    const std::string logged = log();
    EXPECT_NE(logged.find("CALIBRATE_MODE command timeout."), std::string::npos);
    EXPECT_NE(logged.find(noItems), std::string::npos);
}

// A second choice while the first device has not answered wins at once:
// the first one's wait ends (it would outlast the hang bound), and its late
// answer never reaches the window.
TEST_F(CalimarDialogTest, ANewerDeviceChoiceSupersedesAPendingOne) {
    start({analogDescriptor(CALIBRATE_THROTTLE, 1, CALIBRATE_TYPE_LIMITS, 2)}, true);
    PanelCalibrationAnswers silent(*switchPanel, {});
    silent.answer(PanelCalibrationAnswers::kModeOn, false);
    dialog->setAnswerWait(static_cast<int>(2 * testing::kHangBound.count()));
    const auto modeOn = [](const HidCommand& c) {
        return c.bytes[0] == CLASS_CALIBRATE && c.bytes[2] == CALIBRATE_MODE && c.bytes[3] == 0 && c.bytes[4] == 1;
    };
    window->userSelect(IDC_DEVICE_LIST, 0);  // the switch panel, which never answers
    ASSERT_TRUE(switchPanel->waitForCommands(modeOn));
    window->userSelect(IDC_DEVICE_LIST, 1);  // the console, while the panel's answer is pending
    EXPECT_EQ(prompt(), "Changing the device to be calibrated. Please wait....");
    ASSERT_TRUE(pumpUntil([&] { return dialog->manager() != nullptr; }));
    EXPECT_EQ(prompt(), kHighlightItem);
    EXPECT_EQ(dialog->manager()->deviceIndex(), dialog->selectedDevice());
    EXPECT_EQ(listTexts(IDC_ITEM_LIST), std::vector<std::string>{"LEFT throttle"});
    toolkit.runPending();
    EXPECT_FALSE(promptShowed("There are no items to calibrate on this device. Please select another device."));
    EXPECT_NE(log().find("CALIBRATE_MODE command abandoned: another device was chosen."), std::string::npos);
    EXPECT_EQ(managersMade(), 2);
    // The switch panel, which may still take its mode-on, is told to leave the mode.
    const auto modeOff = [](const HidCommand& c) {
        return c.bytes[0] == CLASS_CALIBRATE && c.bytes[2] == CALIBRATE_MODE && c.bytes[3] == 0 && c.bytes[4] == 0;
    };
    EXPECT_TRUE(switchPanel->waitForCommands(modeOff));
}

// Calibrate and Cancel only ask; a device that never answers gives the
// time-out message on a later pass. A point left unanswered is aborted by
// the procedure, and the abort's answer is the abort's alone.
struct ClickCase {
    const char* name;  // the test's name
    int button;
    PanelCalibrationAnswers::Request silent;  // the request left unanswered
    std::string asked;
    std::string timedOut;
    std::string last;
    std::vector<CalibrationRequest> requests;
};

// Printed as its name, so that the test's name as ctest lists it (which
// carries the printed parameter) stays readable.
void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.name; }

class CalimarClickTest : public CalimarDialogTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(CalimarClickTest, TheClickAsksAndTheTimeOutComesLater) {
    const ClickCase& c = GetParam();
    start({analogDescriptor(CALIBRATE_FLAPS, 1, CALIBRATE_TYPE_MULTIPLE, 4)});
    chooseDevice();
    dialog->manager()->setAnswerWait(300);
    chooseItem(0);
    ASSERT_TRUE(pumpUntil([&] { return showsPrompt(1); }));
    answers->answer(c.silent, false);
    window->clearRecords();
    window->fire(c.button, gui::ControlEvent::Clicked);
    EXPECT_FALSE(window->isEnabled(IDC_CALIBRATE));
    // The worker's time-out message and the procedure's last one come from two threads, in either order.
    ASSERT_TRUE(pumpUntil([&] { return promptShowed(c.last) && promptShowed(c.timedOut); })) << prompt();
    ASSERT_FALSE(promptsShown().empty());
    EXPECT_EQ(promptsShown().front(), c.asked);
    EXPECT_NE(log().find(c.timedOut), std::string::npos);
    EXPECT_EQ(answers->itemRequests(), c.requests);
}

INSTANTIATE_TEST_SUITE_P(
    CalimarDialog, CalimarClickTest,
    ::testing::Values(ClickCase{"CalibrateWithThePointUnanswered", IDC_CALIBRATE, PanelCalibrationAnswers::kPoint,
                                "Calibration in progress...",
                                "Calibration failed for this item with error 48 (SOFTWARE_FAIL_FW_TIMEOUT).",
                                "Calibration abort of the current item succeeded.",
                                {{0, CALIBRATE_FLAPS, 0}, {0, CALIBRATE_FLAPS, 0xFE}}},
                      ClickCase{"CancelWithTheAbortUnanswered", IDC_CANCEL_CALIBRATION, PanelCalibrationAnswers::kAbort,
                                "Cancelling calibration...",
                                "Calibration cancellation failed with error 48 (SOFTWARE_FAIL_FW_TIMEOUT).",
                                "Calibration cancelled", {{0, CALIBRATE_FLAPS, 0xFE}}}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

TEST_F(CalimarDialogTest, CancelWhileAPointWaits) {
    start({analogDescriptor(CALIBRATE_FLAPS, 1, CALIBRATE_TYPE_MULTIPLE, 4)});
    chooseDevice();
    chooseItem(0);
    ASSERT_TRUE(pumpUntil([&] { return showsPrompt(1); }));
    window->clearRecords();
    window->fire(IDC_CANCEL_CALIBRATION, gui::ControlEvent::Clicked);
    ASSERT_TRUE(pumpUntil([&] { return prompt() == "Calibration cancelled"; }));
    const std::vector<std::string> shown = promptsShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Cancelling calibration...");
    EXPECT_EQ(answers->itemRequests().back(), (CalibrationRequest{0, CALIBRATE_FLAPS, 0xFE}));
    toolkit.runPending();
    EXPECT_EQ(managersMade(), 1);  // no timer 2 after a cancel
    EXPECT_NE(log().find("Calibration cancelled"), std::string::npos);
}

TEST_F(CalimarDialogTest, ChoosingAnotherItemEndsTheWaitingProcedureFirst) {
    start({analogDescriptor(CALIBRATE_FLAPS, 1, CALIBRATE_TYPE_MULTIPLE, 4),
           analogDescriptor(CALIBRATE_COLLECTIVE, 1, CALIBRATE_TYPE_LIMITS, 2)});
    chooseDevice();
    chooseItem(1);  // the flaps
    ASSERT_TRUE(pumpUntil([&] { return showsPrompt(1); }));
    chooseItem(0);  // the collective, while the flaps point waits
    ASSERT_TRUE(pumpUntil([&] { return showsPrompt(1); }));
    EXPECT_EQ(dialog->manager()->currentItem()->kind(), CALIBRATE_COLLECTIVE);
    window->fire(IDC_CALIBRATE, gui::ControlEvent::Clicked);
    ASSERT_TRUE(pumpUntil([&] { return showsPrompt(2); }));
    window->fire(IDC_CALIBRATE, gui::ControlEvent::Clicked);
    ASSERT_TRUE(pumpUntil([&] { return prompt() == kComplete; }));
    const std::vector<CalibrationRequest> expected = {{0, CALIBRATE_FLAPS, 0xFE},
                                                      {0, CALIBRATE_COLLECTIVE, 0},
                                                      {0, CALIBRATE_COLLECTIVE, 1},
                                                      {0, CALIBRATE_COLLECTIVE, 0xFF}};
    EXPECT_EQ(answers->itemRequests(), expected);
}

TEST_F(CalimarDialogTest, FailedPointIsAborted) {
    start({analogDescriptor(CALIBRATE_COLLECTIVE, 1, CALIBRATE_TYPE_LIMITS, 2)});
    chooseDevice();
    dialog->manager()->setAnswerWait(300);
    chooseItem(0);
    ASSERT_TRUE(pumpUntil([&] { return showsPrompt(1); }));
    answers->refuse(PanelCalibrationAnswers::kPoint, {3, 0});
    window->fire(IDC_CALIBRATE, gui::ControlEvent::Clicked);
    EXPECT_TRUE(pumpUntil([&] {
        return promptShowed("Calibration failed for this item with error 3 (CALIBRATE_FAIL_VALUE_OUT_OF_RANGE).");
    }));
    ASSERT_TRUE(pumpUntil([&] { return prompt() == "Calibration abort of the current item succeeded."; }));
    const std::string logged = log();
    EXPECT_NE(logged.find("Calibration wait timeout with error 48 (SOFTWARE_FAIL_FW_TIMEOUT)"), std::string::npos);
    EXPECT_NE(logged.find("Calibration of the current point failed with error 48 (SOFTWARE_FAIL_FW_TIMEOUT). Trying "
                          "to abort.."),
              std::string::npos);
}

TEST_F(CalimarDialogTest, ChoicesBeyondTheEightRadiosAreInTheComboBox) {
    start({selectionDescriptor(CALIBRATE_SET_SELECTOR, 0, 10, 0, 12)});
    chooseDevice();
    chooseItem(0);
    ASSERT_TRUE(pumpUntil([&] { return window->isEnabled(IDC_MORE_SELECTIONS); }));
    for (int i = 0; i < kSelectionRadios; ++i) {
        EXPECT_TRUE(window->isEnabled(IDC_SELECTION_FIRST + i));
        EXPECT_EQ(window->text(IDC_SELECTION_FIRST + i), std::to_string(i));
    }
    EXPECT_EQ(listTexts(IDC_MORE_SELECTIONS), (std::vector<std::string>{"8", "9", "10", "11"}));
    EXPECT_EQ(window->listSelection(IDC_MORE_SELECTIONS), 2);
    window->userSelect(IDC_MORE_SELECTIONS, 3);
    ASSERT_TRUE(testing::eventually([&] { return !answers->itemRequests().empty(); }));
    EXPECT_EQ(answers->itemRequests()[0], (CalibrationRequest{0, CALIBRATE_SET_SELECTOR, 11}));
}

TEST_F(CalimarDialogTest, BrightnessFollowsSliderSpinsAndTypedNumbers) {
    start({analogDescriptor(CALIBRATE_BACKLIGHT_SCALING, 1, CALIBRATE_TYPE_LIMITS, 1, 0, 0, 200)});
    chooseDevice();
    std::size_t from = console->commandCount();
    chooseItem(0);
    ASSERT_TRUE(pumpUntil([&] { return window->isEnabled(IDC_SLIDER); }));
    EXPECT_EQ(window->sliderPosition(IDC_SLIDER), 200);
    EXPECT_EQ(window->text(IDC_VALUE_EDIT), "200");
    const auto illuminatorValues = [&] {
        std::vector<int> values;
        const std::vector<HidCommand> commands = console->commands();
        for (std::size_t i = from; i < commands.size(); ++i) {
            if (isIlluminator(commands[i])) values.push_back(commands[i].bytes[4]);
        }
        return values;
    };
    const auto illuminatorSent = [&] {
        return testing::eventually([&] { return !illuminatorValues().empty(); });
    };
    ASSERT_TRUE(illuminatorSent());
    EXPECT_EQ(illuminatorValues(), std::vector<int>{200});  // one command at once

    struct Typed {
        const char* text;
        int sent;  // -1: nothing sent
    } typed[] = {{"300", 255}, {"abc", -1}, {"-4", 0}, {"12x", -1}, {"", -1}, {"77", 77}};
    for (const Typed& t : typed) {
        from = console->commandCount();
        window->userType(IDC_VALUE_EDIT, t.text);
        if (t.sent < 0) {
            window->fire(IDC_FINE_SPIN, gui::ControlEvent::SpinDelta, 1);  // a later command to wait for
            ASSERT_TRUE(illuminatorSent());
            EXPECT_EQ(illuminatorValues().size(), 1u) << t.text;
        } else {
            ASSERT_TRUE(illuminatorSent());
            EXPECT_EQ(illuminatorValues(), std::vector<int>{t.sent}) << t.text;
            EXPECT_EQ(window->sliderPosition(IDC_SLIDER), t.sent);
        }
    }

    struct Spin {
        int id;
        int from;
        int delta;
        int to;
    } spins[] = {{IDC_FINE_SPIN, 255, -1, 255}, {IDC_FINE_SPIN, 100, 1, 99}, {IDC_COARSE_SPIN, 5, 1, 0},
                 {IDC_COARSE_SPIN, 250, -1, 255}, {IDC_COARSE_SPIN, 100, -1, 110}};
    for (const Spin& s : spins) {
        window->setSliderPosition(IDC_SLIDER, s.from);
        window->fire(s.id, gui::ControlEvent::SpinDelta, s.delta);
        EXPECT_EQ(window->sliderPosition(IDC_SLIDER), s.to);
        EXPECT_EQ(window->text(IDC_VALUE_EDIT), std::to_string(s.to));
    }
}

TEST_F(CalimarDialogTest, ValueDisplayFollowsTheItemsControl) {
    start({analogDescriptor(CALIBRATE_THROTTLE, 1, CALIBRATE_TYPE_LIMITS, 2)});
    chooseDevice();
    dialog->onTimer(kTimerValueDisplay);
    EXPECT_EQ(window->text(IDC_CURRENT_VALUE), "0");
    EXPECT_EQ(window->progressPosition(IDC_VALUE_BAR), 0);
    chooseItem(0);
    ASSERT_TRUE(pumpUntil([&] { return showsPrompt(1); }));
    console->sendRecord(testing::itemRecord({CLASS_ANALOG_CONTROL, 0, CONTROLS_THROTTLES, 1023}));
    ASSERT_TRUE(pumpUntil([&] { return window->text(IDC_CURRENT_VALUE) == "1023"; }));
    EXPECT_EQ(window->progressPosition(IDC_VALUE_BAR), 99);
}

TEST_F(CalimarDialogTest, HotPlugDropsTheDeviceAndListsEverySlot) {
    start({analogDescriptor(CALIBRATE_FLAPS, 1, CALIBRATE_TYPE_MULTIPLE, 4)}, true);
    ASSERT_EQ(window->listCount(IDC_DEVICE_LIST), 2);
    chooseDevice(1);
    const int consoleSlot = dialog->selectedDevice();
    ASSERT_NE(dialog->manager(), nullptr);

    switchPanel->unplug();
    ASSERT_TRUE(pumpUntil([&] { return window->listCount(IDC_DEVICE_LIST) == 1; }));
    EXPECT_EQ(dialog->manager(), nullptr);
    EXPECT_EQ(prompt(), kFirstPrompt);
    EXPECT_EQ(window->listItemData(IDC_DEVICE_LIST, 0), consoleSlot);  // the higher slot is still listed
    chooseDevice(0);
    EXPECT_EQ(dialog->manager()->deviceIndex(), consoleSlot);
    chooseItem(0);
    ASSERT_TRUE(pumpUntil([&] { return showsPrompt(1); }));

    console->unplug();  // in the middle of a point
    ASSERT_TRUE(pumpUntil([&] { return window->listCount(IDC_DEVICE_LIST) == 0; }));
    EXPECT_EQ(dialog->manager(), nullptr);
    EXPECT_EQ(prompt(), "There are no devices connected.");
    EXPECT_EQ(window->listCount(IDC_ITEM_LIST), 0);

    console->plug();
    ASSERT_TRUE(pumpUntil([&] { return window->listCount(IDC_DEVICE_LIST) == 1; }));
    EXPECT_EQ(prompt(), kFirstPrompt);
}

TEST_F(CalimarDialogTest, QuitAbortsTheItemAndLeavesTheOtherDevicesLit) {
    start({analogDescriptor(CALIBRATE_FLAPS, 1, CALIBRATE_TYPE_MULTIPLE, 4)}, true);
    chooseDevice(1);
    chooseItem(0);
    ASSERT_TRUE(pumpUntil([&] { return showsPrompt(1); }));
    window->fire(IDC_QUIT, gui::ControlEvent::Clicked);
    // The window says so while the device worker aborts the item, leaves
    // calibration mode and lights the others; then it closes.
    EXPECT_FALSE(window->isClosed());
    EXPECT_EQ(prompt(), kClosingText);
    EXPECT_EQ(dialog->manager(), nullptr);
    window->fire(IDC_QUIT, gui::ControlEvent::Clicked);  // a second QUIT changes nothing
    ASSERT_TRUE(pumpUntil([&] { return window->isClosed(); }));
    EXPECT_FALSE(answers->inCalibrationMode());
    EXPECT_EQ(answers->itemRequests().back(), (CalibrationRequest{0, CALIBRATE_FLAPS, 0xFE}));
    const auto backlightOn = [](const HidCommand& c) {
        return isIlluminator(c) && c.itemId() == ILLUMINATOR_BACKLIGHT && c.bytes[4] == 255;
    };
    EXPECT_TRUE(switchPanel->waitForCommands(backlightOn, 14));  // dark until QUIT
    EXPECT_EQ(managersMade(), 1);
}

// A problem found at start (a mistyped AXO_HID, an unusable AXO folder) is
// logged, shown in the prompt line and once as a message box, after the
// start; an empty one shows nothing.
TEST_F(CalimarDialogTest, AStartProblemIsLoggedShownInThePromptLineAndOnceInABox) {
    start({analogDescriptor(CALIBRATE_FLAPS, 1, CALIBRATE_TYPE_MULTIPLE, 4)});
    toolkit.runPending();
    const size_t boxes = toolkit.messageBoxes().size();
    const std::string problem = "AXO_HID is \"emu\", which names no HID backend";
    dialog->showStartProblem("");
    dialog->showStartProblem(problem);
    EXPECT_EQ(toolkit.messageBoxes().size(), boxes) << "the box waits for the loop";
    toolkit.runPending();
    ASSERT_EQ(toolkit.messageBoxes().size(), boxes + 1);
    EXPECT_EQ(toolkit.messageBoxes().back(), (gui::MessageBoxRecord{problem, "Calimar", gui::MessageKind::Warning}));
    EXPECT_EQ(prompt(), problem);
    EXPECT_NE(log().find(problem), std::string::npos) << log();
}

// What the device core noted for the user (a panel it may not open, a
// damaged configuration kept aside) reaches the prompt line and the log,
// each once; the first of each kind also a box. A refused panel plugged in
// later is told as it arrives.
TEST_F(CalimarDialogTest, ARefusedPanelAndAKeptConfigurationAreToldOnceEach) {
    takeOpenRefusals();
    takeKeptAsideFiles();
    const std::string refused[] = {
        "permission denied opening /dev/hidraw3: the udev rule \"/etc/udev/rules.d/70-axo-hid.rules\" gives the "
        "logged-in user access to the devices; install it with scripts/install-udev-rule",
        "permission denied opening /dev/hidraw4: the udev rule \"/etc/udev/rules.d/70-axo-hid.rules\" gives the "
        "logged-in user access to the devices; install it with scripts/install-udev-rule",
    };
    hid::EmulatedDeviceSpec spec;
    spec.productId = kSwitchPanelPid;
    spec.openError = refused[0];
    const auto first = panels.backend().addDevice(spec);
    axo.write("AXOConfiguration.xml", "<AXOConfigData><AudioPanel Status=\"3\"></AXOConfigData");
    start({analogDescriptor(CALIBRATE_FLAPS, 1, CALIBRATE_TYPE_MULTIPLE, 4)});
    toolkit.runPending();
    ASSERT_EQ(toolkit.messageBoxes().size(), 2u);
    EXPECT_EQ(toolkit.messageBoxes()[0].kind, gui::MessageKind::Warning);
    EXPECT_NE(toolkit.messageBoxes()[0].text.find("it is kept as " + axo.file("AXOConfiguration.xml.unreadable").string()),
              std::string::npos)
        << toolkit.messageBoxes()[0].text;
    EXPECT_EQ(toolkit.messageBoxes()[1], (gui::MessageBoxRecord{refused[0], "Calimar", gui::MessageKind::Warning}));
    EXPECT_EQ(prompt(), refused[0]);

    spec.openError = refused[1];
    const auto second = panels.backend().addDevice(spec);
    ASSERT_TRUE(pumpUntil([&] { return prompt() == refused[1]; })) << prompt();
    first->unplug();
    first->plug();  // tried again, not told again
    panels.add(0xD006);  // its arrival follows the one before
    EXPECT_TRUE(pumpUntil([&] { return window->listCount(IDC_DEVICE_LIST) == 2; }));
    toolkit.runPending();
    EXPECT_EQ(toolkit.messageBoxes().size(), 2u) << "one box for the refusals";
    const std::string logged = log();
    for (const std::string& told : {refused[0], refused[1], toolkit.messageBoxes()[0].text}) {
        EXPECT_NE(logged.find(told), std::string::npos) << told;
        EXPECT_EQ(logged.find(told), logged.rfind(told)) << "once: " << told;
    }
    EXPECT_EQ(logged.find(kNoDeviceFound), std::string::npos);
}

// A setting of the wrong type that the start writes over (a family's range
// count, a range's bound) is kept first: the box names the copy, which
// holds what the user wrote.
TEST_F(CalimarDialogTest, AWrongTypedSettingTheStartReplacesIsToldWithItsKeptCopy) {
    takeKeptAsideFiles();
    axo.write("AXOConfiguration.xml", "<?xml version=\"1.0\" ?>\n<AXOConfigData>\n<CypressDevices PIDRanges=\"lots\" "
                                      "Range1FirstPID=\"0xD000\" Range1LastPID=\"junk\" />\n</AXOConfigData>\n");
    start({analogDescriptor(CALIBRATE_FLAPS, 1, CALIBRATE_TYPE_MULTIPLE, 4)});
    toolkit.runPending();
    ASSERT_FALSE(toolkit.messageBoxes().empty());
    const std::string told = toolkit.messageBoxes()[0].text;
    const std::filesystem::path copy = axo.file("AXOConfiguration.xml.unreadable");
    EXPECT_NE(told.find("it is kept as " + copy.string()), std::string::npos) << told;
    for (const char* written : {"PIDRanges=\"lots\"", "Range1LastPID=\"junk\""}) {
        EXPECT_NE(axo.read(copy.filename().string()).find(written), std::string::npos) << written;
        EXPECT_NE(told.find(written), std::string::npos) << told;
    }
    EXPECT_EQ(axo.read("AXOConfiguration.xml").find("lots"), std::string::npos);
    EXPECT_NE(log().find(told), std::string::npos) << log();
}

// With no panel at all the user is told, once, where to go on.
TEST_F(CalimarDialogTest, NoDeviceAtAllIsToldOnceInThePromptAndTheLog) {
    const std::string noDevice =
        "No AXO device found: plug one in (see Real devices in the README), or try the demo cockpit with "
        "AXO_HID=emulated";
    takeOpenRefusals();
    dialog = std::make_unique<CalimarDialog>(toolkit, io, "", "");
    dialog->initDialog();
    window = toolkit.windowOf(kDialogId);
    ASSERT_NE(window, nullptr);
    toolkit.runPending();
    EXPECT_EQ(prompt(), noDevice);
    const std::string logged = log();
    EXPECT_NE(logged.find(noDevice), std::string::npos) << logged;
    EXPECT_EQ(logged.find(noDevice), logged.rfind(noDevice));
    EXPECT_TRUE(toolkit.messageBoxes().empty());
}

// A log written elsewhere than asked, or none, is told in the prompt line at
// the start's end. Folders stand in the log's names, which no user may write.
TEST_F(CalimarDialogTest, ALogNotWrittenOrWrittenElsewhereIsToldInThePromptLine) {
    const std::string folderInTheWay = axo.file("Calimar.log").string() + " cannot be written (Is a directory)";
    const std::string second = axo.file("Calimar.2.log").string();
    struct Case {
        const char* name;
        int folders;  // at the log's name and its numbered ones
        bool heldByAnother;
        std::string told;
    };
    const Case cases[] = {
        {"a folder at the name", 1, false, folderInTheWay + "; this one logs to " + second},
        {"every name a folder", 9, false, "No log is written: " + folderInTheWay},
        {"another Calimar", 0, true,
         "Another Calimar runs beside this one and writes " + axo.file("Calimar.log").string() +
             "; this one logs to " + second},
    };
    auto numbered = [&](int number) {
        return axo.file(number == 1 ? std::string("Calimar.log") : "Calimar." + std::to_string(number) + ".log");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int number = 1; number <= c.folders; ++number) std::filesystem::create_directory(numbered(number));
        paths::HeldLog other;
        if (c.heldByAnother) {
            ASSERT_TRUE(other.take(CalimarLog::path()));
        }
        dialog = std::make_unique<CalimarDialog>(toolkit, io, "", "");
        dialog->initDialog();
        window = toolkit.windowOf(kDialogId);
        ASSERT_NE(window, nullptr);
        toolkit.runPending();
        EXPECT_EQ(prompt(), c.told);
        dialog.reset();
        CalimarLog::instance().close();
        other.release();
        for (int number = 1; number <= 9; ++number) std::filesystem::remove_all(numbered(number));
    }
}

// A write of the log that fails while Calimar runs (a full disk) is told
// once in the prompt line, and the log takes no more lines.
TEST_F(CalimarDialogTest, ALogWriteThatFailsIsToldOnceInThePromptLine) {
    start({selectionDescriptor(CALIBRATE_FLAPS_INVERTED, 0, 0)});
    const std::string failure = "No log is written: " + axo.file("Calimar.log").string() + " (File too large)";
    window->clearRecords();
    {
        const testing::WritesPastFail full(log().size());
        chooseDevice();
    }
    chooseDevice();
    const std::vector<std::string> shown = promptsShown();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), failure), 1);
    EXPECT_EQ(log().find("Changing the device"), std::string::npos);
}

// Calimar as AXO_HID=emulated shows it, on the demo cockpit; each test ends
// with QUIT.
class CalimarOnTheDemoCockpit : public ::testing::Test {
protected:
    void SetUp() override {
        hid::installBackend(backend);
        cockpit = std::make_unique<demo::DemoCockpit>(backend);
        dialog = std::make_unique<CalimarDialog>(toolkit, io, "", "");
        dialog->initDialog();
        window = toolkit.windowOf(kDialogId);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        if (window) {
            window->fire(IDC_QUIT, gui::ControlEvent::Clicked);
            EXPECT_TRUE(pumpUntil([&] { return window->isClosed(); }));
        }
        dialog.reset();
        io.close();
        cockpit.reset();
        CalimarLog::instance().close();
        hid::installBackend(nullptr);
    }
    bool pumpUntil(const std::function<bool()>& condition) {
        return testing::eventually([&] {
            toolkit.runPending();
            return condition();
        });
    }

    testing::TempAxoDir axo;
    std::shared_ptr<hid::EmulatedBackend> backend = std::make_shared<hid::EmulatedBackend>();
    std::unique_ptr<demo::DemoCockpit> cockpit;
    gui::RecordingToolkit toolkit;
    HidIOMgr io;
    std::unique_ptr<CalimarDialog> dialog;
    gui::RecordingWindow* window = nullptr;
};

// The demo cockpit's calibration panel walked through a whole calibration
// of each of its items.
TEST_F(CalimarOnTheDemoCockpit, WalksAWholeCalibration) {
    int entry = 0;
    while (entry < window->listCount(IDC_DEVICE_LIST) &&
           !window->listItemText(IDC_DEVICE_LIST, entry).ends_with(": Cessna Flap and Throttle Console (0xD02A)")) {
        ++entry;
    }
    window->userSelect(IDC_DEVICE_LIST, entry);
    ASSERT_TRUE(pumpUntil([&] { return window->listCount(IDC_ITEM_LIST) == 3; }));
    EXPECT_EQ(window->listItemText(IDC_ITEM_LIST, 0), "Flaps Style: Normal");
    EXPECT_EQ(window->listItemText(IDC_ITEM_LIST, 1), "Flaps control");
    EXPECT_EQ(window->listItemText(IDC_ITEM_LIST, 2), "LEFT throttle");
    const auto completeShown = [&] {
        const std::vector<std::string>& calls = window->calls();
        return std::find(calls.begin(), calls.end(), "text " + std::to_string(IDC_PROMPT) + " " + kComplete) !=
               calls.end();
    };
    for (int item : {2, 1}) {
        window->clearRecords();
        window->userSelect(IDC_ITEM_LIST, item);
        while (!completeShown()) {
            ASSERT_TRUE(pumpUntil([&] { return window->isEnabled(IDC_CALIBRATE) || completeShown(); }))
                << window->text(IDC_PROMPT);
            if (window->isEnabled(IDC_CALIBRATE)) window->fire(IDC_CALIBRATE, gui::ControlEvent::Clicked);
        }
    }
    window->userSelect(IDC_ITEM_LIST, 0);
    ASSERT_TRUE(pumpUntil([&] { return window->isEnabled(1037); }));
    window->fire(1037, gui::ControlEvent::Clicked);
    // Complete, and the device chosen again for its fresh item list.
    const auto completed = [&] {
        const std::string logged = axo.read("Calimar.log");
        int count = 0;
        for (std::size_t at = logged.find(kComplete); at != std::string::npos; at = logged.find(kComplete, at + 1))
            ++count;
        return count;
    };
    ASSERT_TRUE(pumpUntil([&] { return completed() == 3 && window->text(IDC_PROMPT) == kHighlightItem; }));
    // The console keeps the style it was given, and no step cancelled anything.
    EXPECT_EQ(window->listItemText(IDC_ITEM_LIST, 0), "Flaps Style: Inverted");
    const std::string logged = axo.read("Calimar.log");
    EXPECT_EQ(logged.find("Cancelling calibration..."), std::string::npos) << logged;
    EXPECT_EQ(logged.find("Calibration cancellation failed"), std::string::npos) << logged;
}

// A panel with nothing to calibrate says so as soon as it has answered: it
// takes calibration mode and lists no item.
TEST_F(CalimarOnTheDemoCockpit, APanelWithNothingToCalibrateAnswersSo) {
    dialog->setAnswerWait(static_cast<int>(2 * testing::kHangBound.count()));
    ASSERT_GT(window->listCount(IDC_DEVICE_LIST), 1);
    ASSERT_FALSE(window->listItemText(IDC_DEVICE_LIST, 0).ends_with("Cessna Flap and Throttle Console (0xD02A)"));
    window->userSelect(IDC_DEVICE_LIST, 0);
    EXPECT_TRUE(pumpUntil([&] {
        return window->text(IDC_PROMPT) ==
               "There are no items to calibrate on this device. Please select another device.";
    }));
    EXPECT_NE(axo.read("Calimar.log").find("Successfully went into calibration mode."), std::string::npos);
}

// An all-pages group plugged in while the tool runs, identical panels among
// them arriving together: every panel is opened and listed.
TEST_F(CalimarOnTheDemoCockpit, AnAllPagesGroupPluggedInWhileItRunsIsListedWhole) {
    ASSERT_TRUE(pumpUntil([&] { return window->listCount(IDC_DEVICE_LIST) == io.getDeviceCount(); }));
    ASSERT_EQ(cockpit->plugAllPagesGroup(1), 36u);
    EXPECT_TRUE(pumpUntil([&] { return io.getDeviceCount() == 50 && window->listCount(IDC_DEVICE_LIST) == 50; }))
        << io.getDeviceCount() << " open, " << window->listCount(IDC_DEVICE_LIST) << " listed";
}

TEST(CalimarCommandLine, FactoryDefaultsOnlyForTheWholeOption) {
    const std::pair<const char*, const char*> cases[] = {
        {"-set_axo_factory_default_values", "Factory defaults mode."},
        {"", "Normal mode."},
        {"-set_axo_factory_default_values x", "Normal mode."},
        {"-SET_AXO_FACTORY_DEFAULT_VALUES", "Normal mode."},
    };
    for (const auto& [line, mode] : cases) EXPECT_STREQ(commandLineModeText(line), mode) << line;
}

}  // namespace
}  // namespace axo::calimar
