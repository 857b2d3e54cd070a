#pragma once
// For the device pages' tests: the main dialog with the real page classes
// and the model's routines on a scripted device table, with the elevator
// trim limits the test sets and the pauses of the timed keys recorded
// instead of slept.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testgui/model/outputs/OutputState.h"
#include "testgui/shell/main/ItemModelRoutines.h"
#include "testgui/shell/main/ShellFixture.h"

namespace axo::testgui {

class PageVormel : public SlotVormel {
public:
    int GetElevatorTrimLimits(std::uint8_t* record) override {
        std::copy(limits.bytes.begin(), limits.bytes.end(), record);
        return 0;
    }
    TrimLimits limits;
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
    static std::string shownText(gui::RecordingWindow& window, int id) {
        const gui::ControlState* control = window.control(id);
        return control ? control->text : "<absent>";
    }
    static gui::ColourRef shownColour(gui::RecordingWindow& window, int id) {
        const gui::ControlState* control = window.control(id);
        return control ? control->colour : gui::ColourRef{};
    }

    PageVormel vormel;
    OutputState outputs;
    ItemModelRoutines model{outputs};
    std::vector<int> pauses;
};

}  // namespace axo::testgui
