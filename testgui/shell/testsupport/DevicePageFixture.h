#pragma once
// For the device pages' tests: the main dialog with the real page classes
// and the model's routines on a scripted device table, with the elevator
// trim limits the test sets and the pauses of the timed keys recorded
// instead of slept.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testgui/model/outputs/OutputState.h"
#include "testgui/shell/main/ItemModelRoutines.h"
#include "testgui/shell/testsupport/ShellFixture.h"
#include "testgui/shell/testsupport/StartPages.h"

namespace axo::testgui {

class PageVormel : public SlotVormel {
public:
    int GetElevatorTrimLimits(std::uint8_t* record) override {
        std::copy(limits.bytes.begin(), limits.bytes.end(), record);
        return 0;
    }
    TrimLimits limits;

    // Runs before each breaker command is logged, for a test that checks
    // what a handler did before it.
    std::function<void()> beforeBreakerCommand;
    int TripCircuitBreaker(std::uint8_t selector, std::uint16_t item) override {
        if (beforeBreakerCommand) beforeBreakerCommand();
        return SlotVormel::TripCircuitBreaker(selector, item);
    }
    int ClearCircuitBreaker(std::uint8_t selector, std::uint16_t item) override {
        if (beforeBreakerCommand) beforeBreakerCommand();
        return SlotVormel::ClearCircuitBreaker(selector, item);
    }

    // A device's joystick layout (the counts may be failure codes) and the
    // records GetJoystick then hands out, one per call, in order.
    struct JoystickLayout {
        int axisCount = 0;
        int axisSize = 0;
        int buttonCount = 0;
    };
    void setJoystick(int index, JoystickLayout layout) { joysticks_[index].layout = layout; }
    JoystickRecord queueJoystickRecord(int index, std::initializer_list<std::int32_t> axes,
                                       std::initializer_list<int> pressed = {}) {
        Joystick& joystick = joysticks_[index];
        JoystickRecord record;
        int axis = 0;
        for (std::int32_t value : axes) setJoystickAxis(record, axis++, joystick.layout.axisSize, value);
        for (int button : pressed) {
            setJoystickButton(record, joystick.layout.axisCount, joystick.layout.axisSize, button, true);
        }
        joystick.records.push_back(record);
        return record;
    }
    int GetJoystickAxisCount(int index) override {
        const Joystick* joystick = joystickOf(index);
        return joystick ? joystick->layout.axisCount : SlotVormel::GetJoystickAxisCount(index);
    }
    int GetJoystickAxisSize(int index) override {
        const Joystick* joystick = joystickOf(index);
        return joystick ? joystick->layout.axisSize : SlotVormel::GetJoystickAxisSize(index);
    }
    int GetJoystickButtonCount(int index) override {
        const Joystick* joystick = joystickOf(index);
        return joystick ? joystick->layout.buttonCount : SlotVormel::GetJoystickButtonCount(index);
    }
    int GetJoystick(int index, std::uint8_t* record) override {
        auto found = joysticks_.find(index);
        if (found == joysticks_.end() || found->second.records.empty()) return -100;  // no new record
        const JoystickRecord& next = found->second.records.front();
        std::copy(next.bytes.begin(), next.bytes.end(), record);
        found->second.records.pop_front();
        return 0;
    }

private:
    struct Joystick {
        JoystickLayout layout;
        std::deque<JoystickRecord> records;
    };
    const Joystick* joystickOf(int index) const {
        auto found = joysticks_.find(index);
        return found == joysticks_.end() ? nullptr : &found->second;
    }
    std::map<int, Joystick> joysticks_;
};

class DevicePageTest : public ShellTest {
protected:
    // The dialog calls the routines and the library up to its end, so it goes first.
    ~DevicePageTest() override {
        if (dialog) dialog->OnCancel();
        dialog.reset();
    }

    // Starts with the given products plugged, each getting its pages (made
    // by the program's page classes unless pages says otherwise).
    void startWith(std::initializer_list<int> products, AXODialogMgr::PageMaker pages = {}) {
        for (int product : products) vormel.plug(product);
        dialog = std::make_unique<CMainAXODlg>(toolkit, vormel, model, ProgramFiles{version::ownExecutable(), {}});
        if (pages) dialog->dialogMgr().setPageMakers(std::move(pages), {});
        dialog->pageServices().pause = [this](std::chrono::milliseconds pause) {
            pauses.push_back(static_cast<int>(pause.count()));
        };
        ASSERT_TRUE(dialog->start());
        ASSERT_TRUE(awaitStartPages(*dialog));
        vormel.clearCalls();
    }

    gui::RecordingWindow& page(int dialogId) {
        gui::RecordingWindow* window = toolkit.windowOf(dialogId);
        EXPECT_NE(window, nullptr) << "no page " << dialogId;
        return window ? *window : mainWindow();
    }
    // The library calls a user action made, from the first one.
    std::vector<std::string> callsOf(const std::function<void()>& action) {
        vormel.clearCalls();
        action();
        return vormel.calls();
    }
    std::vector<std::string> clicked(int dialogId, int controlId,
                                     gui::ControlEvent event = gui::ControlEvent::Clicked) {
        return callsOf([&] { page(dialogId).fire(controlId, event); });
    }
    // The calls so far that start so.
    std::vector<std::string> callsStartingWith(std::string_view prefix) const {
        std::vector<std::string> matching;
        for (const std::string& call : vormel.calls()) {
            if (call.starts_with(prefix)) matching.push_back(call);
        }
        return matching;
    }
    static std::string shownText(gui::RecordingWindow& window, int id) {
        const gui::ControlState* control = window.control(id);
        return control ? control->text : "<absent>";
    }
    static gui::ColourRef shownColour(gui::RecordingWindow& window, int id) {
        const gui::ControlState* control = window.control(id);
        return control ? control->colour : gui::ColourRef{};
    }

    // The test GUI log so far (the log is closed to read it).
    std::string logText() {
        theLogger().close();
        std::ifstream in(axo.path() / "AXO_Test_GUI_LOG.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    PageVormel vormel;
    OutputState outputs;
    ItemModelRoutines model{outputs};
    std::vector<int> pauses;
};

}  // namespace axo::testgui
