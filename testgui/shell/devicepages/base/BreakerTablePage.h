#pragma once
// Pages of fixed breaker boxes: each box a lamp under the label the panel
// prints above it (boxes of one printed group stand under one caption), the
// breaker item a click toggles and the view the click repaints. "Trip all"
// and "reset all" buttons act on the page's breaker list: every item in list
// order first, then every view of the list in the same order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gui/DialogSpec.h"
#include "testgui/model/items/GuiItem.h"
#include "testgui/shell/devicepages/base/DevicePage.h"

namespace axo::testgui {

struct BreakerBox {
    int controlId;
    const char* label;  // printed above the box; null for none
    GuiCircuitBreakerItem* item;
    int line;    // the panel row the box stands in
    int column;
    const char* group = nullptr;  // caption over the neighbouring boxes of a line that share it
    int viewId = kViewOfControl;  // the view a click repaints
};

// One breaker of a page's list: its item and the view repainted after it.
struct ListedBreaker {
    GuiCircuitBreakerItem* item;
    int viewId;
};

enum class AllBreakers : std::uint8_t { Trip, Toggle, Clear };

// The grid rows of a line: its group captions, its labels, its boxes.
constexpr int groupRowOf(int line) { return 3 * line; }
constexpr int labelRowOf(int line) { return 3 * line + 1; }
constexpr int boxRowOf(int line) { return 3 * line + 2; }

// The page's controls: the boxes with their labels and group captions, the
// page's other controls (placed by the rows above), and the two buttons in
// a row below all of them.
std::vector<gui::ControlSpec> breakerBoxControls(std::span<const BreakerBox> boxes,
                                                 std::span<const gui::ControlSpec> others, int tripAllId,
                                                 int resetAllId);

// The dialog resource of a page of boxes, made on first use and kept for
// the program's life (windows keep spans into it).
gui::DialogSpec breakerBoxResource(int dialogId, std::string_view title, std::span<const BreakerBox> boxes,
                                   std::span<const gui::ControlSpec> others, int tripAllId, int resetAllId);

// Shape F on the box's own item and view.
constexpr CommandAction boxToggle(const BreakerBox& box) { return breakerToggle(*box.item, box.viewId); }

class BreakerTablePage : public DevicePage {
public:
    BreakerTablePage(const gui::DialogSpec& resource, PageServices& services, std::span<const PageCommand> commands,
                     std::span<const ListedBreaker> breakers);
    ~BreakerTablePage() override;

    // Each listed item tripped, toggled or cleared, in order; then the list repaints.
    void actOnAll(AllBreakers how);
    void repaintList();

    // A row's action for a "trip all" or "reset all" button of a page of this class.
    static constexpr CommandAction allBreakers(AllBreakers how) {
        return pageAction(allBreakersAction, static_cast<int>(how));
    }

protected:
    void showBoxesOwnBreakers(std::span<const BreakerBox> boxes);

private:
    struct OwnView {
        std::unique_ptr<GuiControlView> view;
        GuiCircuitBreakerItem* item;
    };

    static void allBreakersAction(const CommandAction& action, const ActionScope& scope);
    void refreshView(GuiCircuitBreakerItem& item, int viewId);

    std::span<const ListedBreaker> breakers_;
    std::vector<OwnView> ownViews_;
};

// The rows of a page's two buttons: "trip all" as given, "reset all" clearing.
constexpr std::array<PageCommand, 2> allBreakerButtons(int tripAllId, AllBreakers tripAll, int resetAllId) {
    using enum PageEvents;
    return {{{tripAllId, Click, BreakerTablePage::allBreakers(tripAll)},
             {resetAllId, Click, BreakerTablePage::allBreakers(AllBreakers::Clear)}}};
}

// The breaker list of a page of boxes: each box's item and view, in box order.
template <std::size_t N>
constexpr std::array<ListedBreaker, N> listOfBoxes(const std::array<BreakerBox, N>& boxes) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<ListedBreaker, N>{
            {{boxes[I].item, boxes[I].viewId == kViewOfControl ? boxes[I].controlId : boxes[I].viewId}...}};
    }(std::make_index_sequence<N>());
}

// A row per box (click and double click, the action onBox makes of it), then the extra rows.
template <std::size_t N, std::size_t M>
constexpr std::array<PageCommand, N + M> boxCommands(const std::array<BreakerBox, N>& boxes,
                                                     CommandAction (*onBox)(const BreakerBox&),
                                                     const std::array<PageCommand, M>& extra) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        auto row = [&](std::size_t at) -> PageCommand {
            if (at < N) return {boxes[at].controlId, PageEvents::ClickAndDouble, onBox(boxes[at])};
            return extra[at - N];
        };
        return std::array<PageCommand, N + M>{{row(I)...}};
    }(std::make_index_sequence<N + M>());
}

}  // namespace axo::testgui
