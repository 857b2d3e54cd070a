// A page's breaker boxes drive its own panels only, on the demo cockpit in
// every setting: every control of every page clicked (twice, for both
// states of a toggle), each breaker command it sends reaches only panels
// of that page, and a box whose breaker none of the page's panels carries
// is shown as not there (disabled) while every other box takes clicks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "hidcore/names/ItemClass.h"
#include "testgui/shell/devicepages/base/DevicePage.h"
#include "testgui/shell/testsupport/CockpitVormel.h"

namespace axo::testgui {
namespace {

constexpr int kSlots = static_cast<int>(demo::DemoCockpit::kTestGuiDeviceSlots);

struct BreakerCommand {
    int selector = 0;
    int item = 0;
};

// Every panel's breakers stand in the library's item table, in, so that a
// click on any box sends (those a panel reports at a place are there already).
void putEveryBreakerIn(CockpitVormel& cockpit) {
    for (int slot = 0; slot < kSlots; ++slot) {
        const CockpitVormel::Panel* panel = cockpit.panelOf(slot);
        if (!panel) continue;
        for (const auto& [classAndItem, selector] : panel->selectors) {
            const auto [itemClass, item] = classAndItem;
            const bool placed = std::any_of(panel->placedBreakers.begin(), panel->placedBreakers.end(),
                                            [&](const demo::PanelItem& each) { return each.item == item; });
            if (itemClass == CLASS_CIRCUIT_BREAKER && !placed)
                cockpit.setBreaker(static_cast<std::uint8_t>(selector), static_cast<std::uint16_t>(item), 0);
        }
    }
}

std::vector<BreakerCommand> breakerCommandsIn(const std::vector<std::string>& calls, std::size_t from) {
    std::vector<BreakerCommand> commands;
    for (std::size_t at = from; at < calls.size(); ++at) {
        BreakerCommand command;
        if (std::sscanf(calls[at].c_str(), "TripCircuitBreaker(%d, %d)", &command.selector, &command.item) == 2 ||
            std::sscanf(calls[at].c_str(), "ClearCircuitBreaker(%d, %d)", &command.selector, &command.item) == 2)
            commands.push_back(command);
    }
    return commands;
}

class BreakerBoxesOwnPanels : public DemoCockpitTest {
protected:
    // The panels the library hands a breaker command to: those that carry
    // the breaker on that selector.
    std::set<int> receiversOf(BreakerCommand command) const {
        std::set<int> receivers;
        for (int slot = 0; slot < kSlots; ++slot) {
            if (cockpit->selectorOf(slot, CLASS_CIRCUIT_BREAKER, static_cast<std::uint16_t>(command.item)) ==
                command.selector)
                receivers.insert(slot);
        }
        return receivers;
    }

    enum class Carried { No, Otherwise, OnItsSelector };
    // Whether a panel of the page carries the breaker's id, and on one of its selectors.
    Carried carriedBy(const CAXODialog& page, const GuiCircuitBreakerItem& breaker) const {
        Carried carried = Carried::No;
        for (int slot : page.deviceIndices()) {
            const int selector = cockpit->selectorOf(slot, CLASS_CIRCUIT_BREAKER, breaker.itemId());
            if (selector < 0) continue;
            if (std::ranges::find(breaker.selectors(), selector) != breaker.selectors().end())
                return Carried::OnItsSelector;
            carried = Carried::Otherwise;
        }
        return carried;
    }

    // A box whose breaker none of the page's panels carries takes no click;
    // one they carry on its selector does.
    void checkBoxesShown(const DevicePage& page) {
        for (const PageCommand& command : page.commands()) {
            const CommandAction& action = command.action;
            if (!action.breaker) continue;
            Carried carried = carriedBy(page, *action.breaker);
            if (action.secondBreaker) carried = std::max(carried, carriedBy(page, *action.secondBreaker));
            if (carried == Carried::Otherwise) continue;
            for (int id = command.firstId; id <= command.lastId; ++id) {
                if (!page.hasControl(id)) continue;
                EXPECT_EQ(page.window()->isEnabled(id), carried == Carried::OnItsSelector)
                    << "page " << page.getDialogId() << " box " << id << " (breaker " << action.breaker->itemId() << ")";
            }
        }
    }

    // Every control clicked; the number of breaker commands sent.
    int clickEveryControl(CAXODialog& page) {
        auto* window = dynamic_cast<gui::RecordingWindow*>(page.window());
        if (!window) return 0;
        int sent = 0;
        for (const gui::ControlSpec& control : page.resource().controls) {
            if (control.id <= 0) continue;
            for (int click = 0; click < 2; ++click) {
                const std::size_t before = cockpit->calls().size();
                window->fire(control.id, gui::ControlEvent::Clicked);
                for (const BreakerCommand& command : breakerCommandsIn(cockpit->calls(), before)) {
                    ++sent;
                    for (int receiver : receiversOf(command)) {
                        EXPECT_TRUE(page.hasDevice(receiver))
                            << "page " << page.getDialogId() << " control " << control.id << " sends breaker "
                            << command.item << " on selector " << command.selector << " to panel 0x" << std::hex
                            << cockpit->GetPid(receiver) << std::dec << ", not one of the page's";
                    }
                }
            }
        }
        return sent;
    }
};

TEST_F(BreakerBoxesOwnPanels, EveryBoxSendsToItsOwnPagesPanelsOnlyInEverySetting) {
    for (int group = 0; group <= demo::allPagesGroupCount(); ++group) {
        SCOPED_TRACE("group " + std::to_string(group));
        openGroup(group, putEveryBreakerIn);
        dialog->pageServices().pause = [](std::chrono::milliseconds) {};
        int sent = 0;
        for (const auto& page : dialog->dialogMgr().pages()) {
            if (const auto* devicePage = dynamic_cast<const DevicePage*>(page.get())) checkBoxesShown(*devicePage);
            sent += clickEveryControl(*page);
        }
        EXPECT_GT(sent, 0) << "no box sent a breaker command";
    }
}

}  // namespace
}  // namespace axo::testgui
