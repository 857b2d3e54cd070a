// A page's outputs reach its own panels only, on the library's own demo
// cockpit in every setting: every button, lamp and box of every page clicked
// (twice, for both states of a toggle) and every slider moved to both ends,
// and each lamp, annunciator, illuminator, actuator, breaker, display and
// gauge command it sends is received only by panels of that page, as the
// panels' own command logs tell.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "democockpit/AllPagesPanels.h"
#include "democockpit/DemoCockpit.h"
#include "democockpit/DemoCockpitControl.h"
#include "hidcore/device/HidRecords.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/gui/qt/QtWindow.h"
#include "platform/version/OwnFile.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/console/CTestConsoleDlg.h"
#include "testgui/shell/devicepages/avionics/CAvionicsStackDlg.h"
#include "testgui/shell/devicepages/base/TimedDevicePage.h"
#include "testgui/shell/devicepages/kingair/CKingAirCopilotLeft.h"
#include "testgui/shell/devicepages/kingair/CKingAirFuelControl.h"
#include "testgui/shell/main/CMainAXODlg.h"
#include "testgui/shell/main/ItemModelRoutines.h"
#include "testgui/shell/main/MainDialogSpec.h"
#include "testgui/shell/testsupport/LibraryDemoCockpit.h"
#include "testgui/shell/testsupport/DemoCockpitDialogQt.h"
#include "testgui/shell/testsupport/QtEvents.h"
#include "testing/TempAxoDir.h"

namespace axo::testgui {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kMarkerSubCode = 0xF0;  // metadata codes no panel answers
constexpr std::uint8_t kProbeSubCode = 0xF1;
constexpr int kMarkerWaitMs = 5000;

// The commands of a page's outputs: every item class a panel shows.
bool isOutputCommand(const HidCommand& command) {
    const int itemClass = command.itemClass();
    return itemClass >= CLASS_ANNUNCIATOR && itemClass <= CLASS_DIGITAL_DISPLAY;
}

// Two lamps that the copilot-left page and the fuel-control pages show and
// toggle together (one flag): they may reach the panels of those pages.
bool sharedLamp(const HidCommand& command) {
    return command.itemClass() == CLASS_INDICATOR &&
           (command.itemId() == INDICATOR_PROP_SYNC || command.itemId() == INDICATOR_STANDBY_BATTERY);
}
bool sharesTheLamps(const CAXODialog& page) {
    const int id = page.getDialogId();
    return id == kKingAirCopilotLeftDialog.dialogId || id == kFuelControlB200Dialog.dialogId ||
           id == kFuelControlC90Dialog.dialogId;
}

bool clickable(gui::ControlKind kind) {
    using enum gui::ControlKind;
    return kind == Lamp || kind == Button || kind == CheckBox || kind == Radio;
}
bool isSlider(gui::ControlKind kind) { return kind == gui::ControlKind::Slider || kind == gui::ControlKind::VerticalSlider; }

// A click, or a slider's move to one end and then the other, as the keys move it.
void operate(QWidget* widget, gui::ControlKind kind, int turn) {
    if (isSlider(kind))
        QTest::keyClick(widget, turn == 0 ? Qt::Key_Home : Qt::Key_End);
    else
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// What the clicks of one setting did.
struct Tally {
    int clicks = 0;
    int moves = 0;         // slider moves among them
    int disabled = 0;      // boxes shown as not there, which take no click
    int sending = 0;       // clicks that sent a command to some panel
    int offPage = 0;       // clicks whose command a panel of another page received
    int offPageCommands = 0;
    std::map<std::string, int> offPageByCall;  // the library call behind it
};

class PageOutputsOnTheDemoCockpit : public ::testing::Test {
protected:
    // The panels the program drives, by slot: the cockpit's number of the
    // panel, what it has received and not yet been looked at.
    struct Panel {
        std::int32_t number = -1;
        std::int32_t seen = 0;
        std::vector<HidCommand> unread;
    };

    static HidCommand markerCommand(std::uint8_t subCode, int number) {
        HidCommand command;
        command.bytes = {0xFF, subCode, static_cast<std::uint8_t>(number & 0xFF), static_cast<std::uint8_t>(number >> 8), 0xA5};
        return command;
    }

    // Which cockpit panel sits in each slot: a probe of the slot's number to
    // each slot, and the panel that received it (two panels of one product
    // may look alike).
    void takePanels() {
        panels.clear();
        std::vector<Panel> cockpitPanels;  // by the cockpit's number, each read from now on
        for (std::int32_t number = 0;; ++number) {
            Panel panel;
            panel.number = number;
            panel.seen = cockpit->commandsFrom(cockpit->cockpit, number, 0, nullptr, 0);
            if (panel.seen < 0) break;
            cockpitPanels.push_back(panel);
        }
        std::set<int> slots;
        for (int slot = 0; slot < static_cast<int>(demo::DemoCockpit::kTestGuiDeviceSlots); ++slot) {
            if (library.GetPid(slot) < 0) continue;
            slots.insert(slot);
            ASSERT_EQ(library.SetHidCommand(slot, markerCommand(kProbeSubCode, slot).bytes.data()), 0);
        }
        const auto giveUp = Clock::now() + std::chrono::milliseconds(kMarkerWaitMs);
        std::map<int, Panel> probed;
        while (probed.size() < slots.size()) {
            ASSERT_LT(Clock::now(), giveUp) << probed.size() << " of " << slots.size() << " slots found their panel";
            for (Panel& panel : cockpitPanels) {
                for (const HidCommand& command : readPanel(panel)) {
                    if (command.itemClass() == 0xFF && command.subCode() == kProbeSubCode)
                        probed[command.itemId()] = panel;
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        panels = std::move(probed);
        for (auto& [slot, panel] : panels) panel.seen = cockpit->commandsFrom(cockpit->cockpit, panel.number, 0, nullptr, 0);
    }

    // The commands the panel received since the last read.
    std::vector<HidCommand> readPanel(Panel& panel) {
        constexpr std::int32_t kRoom = 1024;
        std::vector<std::uint8_t> bytes(kRoom * kHidCommandSize);
        const std::int32_t total = cockpit->commandsFrom(cockpit->cockpit, panel.number, panel.seen, bytes.data(), kRoom);
        std::vector<HidCommand> read;
        for (std::int32_t at = 0; at < std::min(total - panel.seen, kRoom); ++at) {
            HidCommand command;
            std::copy_n(bytes.begin() + at * static_cast<std::ptrdiff_t>(kHidCommandSize), kHidCommandSize,
                        command.bytes.begin());
            read.push_back(command);
        }
        panel.seen = std::max(panel.seen, std::min(total, panel.seen + kRoom));
        return read;
    }

    // A marker behind every command sent so far, on each panel's way: once
    // every panel has it, they have all they were sent.
    void settle() {
        ++marker;
        const HidCommand command = markerCommand(kMarkerSubCode, marker);
        for (const auto& [slot, panel] : panels) ASSERT_EQ(library.SetHidCommand(slot, command.bytes.data()), 0);
        const auto giveUp = Clock::now() + std::chrono::milliseconds(kMarkerWaitMs);
        for (auto& [slot, panel] : panels) {
            for (bool marked = false; !marked;) {
                ASSERT_LT(Clock::now(), giveUp) << "slot " << slot << " (panel " << panel.number << ", 0x" << std::hex
                                                << library.GetPid(slot) << std::dec << ", " << panel.seen
                                                << " read) never got the marker " << marker;
                for (const HidCommand& received : readPanel(panel)) {
                    if (received.itemClass() != 0xFF || received.subCode() != kMarkerSubCode)
                        panel.unread.push_back(received);
                    else
                        marked |= received.itemId() == marker;
                }
                if (!marked) std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        }

    }

    // The commands each panel received since the last look.
    std::map<int, std::vector<HidCommand>> takeReceived() {
        std::map<int, std::vector<HidCommand>> received;
        for (auto& [slot, panel] : panels) {
            if (!panel.unread.empty()) received[slot] = std::move(panel.unread);
            panel.unread.clear();
        }
        return received;
    }

    void clickEveryBox(CAXODialog& page, Tally& tally) {
        auto* window = dynamic_cast<gui::QtWindow*>(page.window());
        ASSERT_NE(window, nullptr);
        const std::vector<TimedSequence*> sequences = timedSequencesOf(page);
        leapClocks(sequences);
        for (const gui::ControlSpec& spec : page.resource().controls) {
            if (spec.id <= 0 || !(clickable(spec.kind) || isSlider(spec.kind))) continue;
            QWidget* widget = window->controlWidget(spec.id);
            if (widget && !widget->isEnabled()) ++tally.disabled;
            for (int click = 0; click < 2; ++click) {
                if (!widget || !widget->isEnabled() || !widget->isVisible()) break;
                calls.clear();
                operate(widget, spec.kind, click);
                runOut(sequences);
                ++tally.clicks;
                tally.moves += isSlider(spec.kind);
                if (calls.empty()) continue;
                const std::vector<std::string> made = calls;
                settle();
                if (HasFatalFailure()) return;
                checkReceivers(page, spec.id, made, takeReceived(), tally);
            }
        }
        runOut(sequences);
        for (TimedSequence* sequence : sequences) sequence->clear();
    }

    void checkReceivers(const CAXODialog& page, int controlId, const std::vector<std::string>& made,
                        const std::map<int, std::vector<HidCommand>>& received, Tally& tally) {
        bool sent = false;
        std::string offPage;
        for (const auto& [slot, commands] : received) {
            for (const HidCommand& command : commands) {
                if (!isOutputCommand(command)) continue;
                sent = true;
                if (page.hasDevice(slot) || (sharedLamp(command) && onSharingPage(slot))) continue;
                ++tally.offPageCommands;
                char line[96];
                std::snprintf(line, sizeof line, "\n  panel 0x%04X got class %d selector %d item %d",
                              library.GetPid(slot), command.itemClass(), command.selector(), command.itemId());
                offPage += line;
            }
        }
        tally.sending += sent;
        if (offPage.empty()) return;
        ++tally.offPage;
        std::set<std::string> names;
        std::string callList;
        for (const std::string& call : made) {
            names.insert(call.substr(0, call.find('(')));
            callList += " " + call;
        }
        for (const std::string& name : names) ++tally.offPageByCall[name];
        ADD_FAILURE() << "page " << page.getDialogId() << " (tab " << page.getTabIndex() << ") control " << controlId
                      << " called" << callList << "; panels of other pages received:" << offPage;
    }

    bool onSharingPage(int slot) const {
        const auto& pages = dialog->dialogMgr().pages();
        return std::any_of(pages.begin(), pages.end(),
                           [&](const auto& page) { return sharesTheLamps(*page) && page->hasDevice(slot); });
    }

    static std::set<int> devicesWithPages(CMainAXODlg& dialog) {
        std::set<int> devices;
        for (const auto& page : dialog.dialogMgr().pages())
            devices.insert(page->deviceIndices().begin(), page->deviceIndices().end());
        return devices;
    }
    static std::size_t panelsOf(int group) {
        const std::size_t room = demo::DemoCockpit::kTestGuiDeviceSlots - demo::demoPanelRows().size();
        return demo::demoPanelRows().size() + (group == 0 ? 0 : demo::allPagesRowsOfGroup(group, room).size());
    }

    Tally clickEverySetting(int group) {
        Tally tally;
        cockpit->plugAllPagesGroup(cockpit->cockpit, group);
        {
            ItemModelRoutines routines;
            dialog = std::make_unique<CMainAXODlg>(toolkit, library, routines, ProgramFiles{version::ownExecutable(), {}});
            EXPECT_TRUE(dialog->start());
            EXPECT_TRUE(pumpUntil([&] {
                return devicesWithPages(*dialog).size() == panelsOf(group) && !dialog->dialogMgr().pageWorkQueued();
            })) << devicesWithPages(*dialog).size() << " of " << panelsOf(group) << " panels have pages";
            dialog->pacer().stop();  // no tick sends between the clicks
            dialog->pageServices().pause = [](std::chrono::milliseconds) {};
            library.setCommandLog([this](const std::string& call, int) { calls.push_back(call); });
            auto& main = dynamic_cast<gui::QtWindow&>(*dialog->window());
            main.show();
            takePanels();
            EXPECT_EQ(panels.size(), panelsOf(group));
            AXODialogMgr& manager = dialog->dialogMgr();
            for (int tab = 0; CAXODialog* page = manager.pageAt(tab); ++tab) {
                if (page->deviceIndices().empty()) continue;  // the joystick list and the console
                main.setCurrentTab(IDC_TABS, tab);
                manager.onTabChange();
                QCoreApplication::processEvents();
                settle();
                takeReceived();
                clickEveryBox(*page, tally);
                if (HasFatalFailure()) break;
            }
            library.setCommandLog({});
            dialog->OnCancel();
            dialog.reset();
            QCoreApplication::processEvents();
            CTestConsoleDlg::resetFirstPoll();
        }
        cockpit->plugAllPagesGroup(cockpit->cockpit, 0);
        theLogger().close();
        return tally;
    }

    const AXODemoCockpitControl* cockpit = libraryDemoCockpit();
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    LinkedVormel library;
    std::unique_ptr<CMainAXODlg> dialog;
    std::map<int, Panel> panels;
    std::vector<std::string> calls;
    std::uint16_t marker = 0;
};

TEST_F(PageOutputsOnTheDemoCockpit, EveryClickReachesOnlyPanelsOfItsPageInEverySetting) {
    ASSERT_NE(cockpit, nullptr) << "libVormel.so has no demo cockpit (AXO_HID must be emulated)";
    for (int group = 0; group <= demo::allPagesGroupCount(); ++group) {
        SCOPED_TRACE("group " + std::to_string(group));
        const Tally tally = clickEverySetting(group);
        std::string byCall;
        for (const auto& [name, count] : tally.offPageByCall) byCall += " " + name + " " + std::to_string(count);
        std::printf("setting %d: %d clicks and slider moves (%d moves; %d boxes disabled), %d sent, %d reached another "
                    "page's panel (%d commands):%s\n",
                    group, tally.clicks, tally.moves, tally.disabled, tally.sending, tally.offPage,
                    tally.offPageCommands, byCall.c_str());
        EXPECT_GT(tally.sending, 0);
        EXPECT_GT(tally.moves, 0);
        EXPECT_EQ(tally.offPage, 0);
    }
}

}  // namespace
}  // namespace axo::testgui
