#pragma once
// For the shell's tests: the main dialog on the recording GUI layer in a
// temporary AXO folder, on the linked library (which serves the demo
// cockpit: AXO_HID=emulated) or on a library with a scripted device table. Every page
// family is made by a plain test page (a list control that the broadcasts
// reach, named by its dialog id), so the manager's page logic shows before
// the device pages exist.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "democockpit/DemoCockpit.h"
#include "platform/gui/fake/RecordingToolkit.h"
#include "platform/version/OwnFile.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/console/CTestConsoleDlg.h"
#include "testgui/shell/main/CMainAXODlg.h"
#include "testgui/shell/main/MainDialogSpec.h"
#include "testgui/shell/testsupport/SlotVormel.h"
#include "testing/Eventually.h"
#include "testing/TempAxoDir.h"
#include "testgui/shell/testsupport/StartPages.h"

namespace axo::testgui {

// Control 1320 (a trim text the main dialog broadcasts) stands on every test page.
inline constexpr gui::ControlSpec kTestPageControls[] = {{1320, gui::ControlKind::Label, ""}};

class TestPage : public CAXODialog {
public:
    explicit TestPage(const gui::DialogSpec& spec) : CAXODialog(spec) {}
};

class JoystickTestPage : public CAXODialog {
public:
    explicit JoystickTestPage(const gui::DialogSpec& spec) : CAXODialog(spec) {}
    int addJoystickDevice(int index) override {
        if (std::find(devices.begin(), devices.end(), index) != devices.end()) return -1;
        devices.push_back(index);
        return static_cast<int>(devices.size());
    }
    int removeJoystickDevice(int index) override {
        std::erase(devices, index);
        return static_cast<int>(devices.size());
    }
    std::vector<int> devices;
};

// Counts the calls of the model's routines the shell makes.
class CountingRoutines : public ModelRoutines {
public:
    void bindItemsToControls() override { ++binds; }
    void pollInputs() override { ++polls; }
    void forceRefresh() override { ++refreshes; }
    int getBacklightGroup() override { return group; }
    void setBacklightGroup(int chosen) override { group = chosen; }
    void sendPowerLights() override { ++powerLampSends; }
    int binds = 0, polls = 0, refreshes = 0, group = 0, powerLampSends = 0;
};

class ShellTest : public ::testing::Test {
protected:
    // The first poll's device list is the program's once: a test made
    // earlier in the same process may have had it.
    ShellTest() { CTestConsoleDlg::resetFirstPoll(); }
    ~ShellTest() override {
        if (dialog) dialog->OnCancel();
        dialog.reset();
        CTestConsoleDlg::resetFirstPoll();
        theLogger().close();
    }

    // Makes pages for every dialog id (and a joystick page when asked); the
    // model's routines are the counting ones unless others are given.
    void start(bool joystickPages = false, VormelApi* vormel = nullptr, ModelRoutines* model = nullptr) {
        dialog = std::make_unique<CMainAXODlg>(toolkit, vormel ? *vormel : library, model ? *model : routines,
                                               ProgramFiles{version::ownExecutable(), {}});
        dialog->dialogMgr().setPageMakers(
            [this](int dialogId) -> std::unique_ptr<CAXODialog> {
                return std::make_unique<TestPage>(specFor(dialogId));
            },
            [this, joystickPages]() -> std::unique_ptr<CAXODialog> {
                if (!joystickPages) return nullptr;
                return std::make_unique<JoystickTestPage>(specFor(AXODialogMgr::kJoystickDialog));
            });
        ASSERT_TRUE(dialog->start());
        ASSERT_TRUE(awaitStartPages(*dialog));
    }

    const gui::DialogSpec& specFor(int dialogId) {
        return specs.emplace_back(gui::DialogSpec{dialogId, "page", pageControls});
    }

    gui::RecordingWindow& mainWindow() { return *toolkit.windowOf(kMainDialogId); }
    AXODialogMgr& manager() { return dialog->dialogMgr(); }

    std::vector<std::string> tabCaptions() {
        std::vector<std::string> captions;
        for (int i = 0; i < mainWindow().tabCount(IDC_TABS); ++i) {
            captions.push_back(mainWindow().listItemText(IDC_TABS, i));
        }
        return captions;
    }
    std::vector<std::string> listLines(gui::Window& window, int id) {
        std::vector<std::string> lines;
        for (int i = 0; i < window.listCount(id); ++i) lines.push_back(window.listItemText(id, i));
        return lines;
    }
    // Ticks until the condition holds (each tick handles at most one removal and one arrival).
    bool tickUntil(const std::function<bool()>& condition) {
        return testing::eventually([&] {
            dialog->OnTimer(0);
            return condition();
        });
    }
    // Queues a panel's arrival and ticks until its pages stand: the device is
    // opened, its full report taken and its pages made, each on a later tick.
    void arriveAndTick(SlotVormel& vormel, int productId) {
        vormel.queueArrival(productId);
        ASSERT_TRUE(tickUntil(
            [&] { return dialog->deviceRequests().outstanding() == 0 && !manager().pageWorkQueued(); }));
    }
    // Ticks until the run of hot-plug has settled.
    bool tickUntilSettled() {
        return tickUntil([&] { return !dialog->hotPlugUnderWay(); });
    }
    // The requests that wait on a device are held, as slow panels hold
    // them, until runHeldRequests runs them in the order asked.
    void holdRequests() {
        dialog->deviceRequests().setRunner(
            [this](std::function<void()> run) { heldRequests.push_back(std::move(run)); });
    }
    void runHeldRequests() {
        for (; !heldRequests.empty(); heldRequests.pop_front()) heldRequests.front()();
    }
    std::deque<std::function<void()>> heldRequests;

    testing::TempAxoDir axo;
    gui::RecordingToolkit toolkit;
    LinkedVormel library;
    SlotVormel slotVormel;  // outlives the dialog, which closes it at the end
    CountingRoutines routines;
    std::span<const gui::ControlSpec> pageControls = kTestPageControls;  // of every test page
    std::deque<gui::DialogSpec> specs;
    std::unique_ptr<CMainAXODlg> dialog;
};

}  // namespace axo::testgui
