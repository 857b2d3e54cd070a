#pragma once
// For the shell's tests that run the main dialog on real widgets (offscreen)
// on the library's demo cockpit: the fixture that starts it and waits until
// the start's pages stand, what a panel of the cockpit holds, and a page's
// timed test run to its end on a clock that leaps.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "democockpit/DemoCockpitControl.h"
#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/version/OwnFile.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/console/CTestConsoleDlg.h"
#include "testgui/shell/devicepages/avionics/CAvionicsStackDlg.h"
#include "testgui/shell/devicepages/base/DevicePage.h"
#include "testgui/shell/devicepages/base/TimedDevicePage.h"
#include "testgui/shell/main/CMainAXODlg.h"
#include "testgui/shell/main/ItemModelRoutines.h"
#include "testgui/shell/testsupport/LibraryDemoCockpit.h"
#include "testgui/shell/testsupport/QtEvents.h"
#include "testgui/shell/testsupport/StartPages.h"
#include "testing/TempAxoDir.h"

namespace axo::testgui {

// The page's timed steps: its keys' and its long test's.
inline std::vector<TimedSequence*> timedSequencesOf(CAXODialog& page) {
    std::vector<TimedSequence*> sequences;
    if (auto* timed = dynamic_cast<TimedDevicePage*>(&page)) sequences.push_back(&timed->sequence());
    if (auto* device = dynamic_cast<DevicePage*>(&page)) sequences.push_back(&device->timedTest().sequence());
    if (auto* stack = dynamic_cast<CAvionicsStackDlg*>(&page)) sequences.push_back(&stack->sequence());
    return sequences;
}

// Gives each a clock that leaps, so that a test a click starts runs out at once.
inline void leapClocks(const std::vector<TimedSequence*>& sequences) {
    for (TimedSequence* sequence : sequences)
        sequence->setClock([at = std::chrono::steady_clock::now()]() mutable { return at += std::chrono::seconds(1); });
}

// A timed test a click started runs to its end.
inline void runOut(const std::vector<TimedSequence*>& sequences) {
    for (TimedSequence* sequence : sequences) {
        for (int tick = 0; sequence->busy() && tick < 2000; ++tick) {
            QCoreApplication::processEvents();
            sequence->tick();
        }
    }
}

class DemoCockpitDialogQt : public ::testing::Test {
protected:
    void TearDown() override {
        if (dialog) dialog->OnCancel();
        dialog.reset();
        QCoreApplication::processEvents();
        CTestConsoleDlg::resetFirstPoll();
        theLogger().close();
    }

    // The dialog started, its start's pages standing and nothing left to do.
    void startDialog() {
        ASSERT_NE(cockpit, nullptr) << "AXO_HID must be emulated";
        dialog = std::make_unique<CMainAXODlg>(toolkit, library, routines, ProgramFiles{version::ownExecutable(), {}});
        ASSERT_TRUE(dialog->start());
        ASSERT_TRUE(awaitStartPages(*dialog));
        ASSERT_TRUE(pumpUntil([&] { return settled(); }));
    }
    bool settled() const { return !dialog->hotPlugUnderWay() && !dialog->dialogMgr().pageWorkQueued(); }

    // What the cockpit's panel of the product (its own, not a copy) holds,
    // once it has taken every command.
    std::string held(int productId) {
        std::string text(64 * 1024, '\0');
        const std::int32_t length = cockpit->heldOutputs(cockpit->cockpit, static_cast<std::uint16_t>(productId), 0,
                                                         text.data(), static_cast<std::int32_t>(text.size()));
        text.resize(static_cast<std::size_t>(std::clamp<std::int32_t>(length, 0, static_cast<std::int32_t>(text.size()) - 1)));
        return text;
    }

    const AXODemoCockpitControl* cockpit = libraryDemoCockpit();
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    LinkedVormel library;
    ItemModelRoutines routines;
    std::unique_ptr<CMainAXODlg> dialog;
};

}  // namespace axo::testgui
