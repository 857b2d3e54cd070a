/*
 * Builds the controls of a page of breaker boxes and runs its commands on many breakers at once.
 * The layout functions turn box descriptions into a grid of captions, labels, lamps and two
 * buttons, kept per dialog id. The page class works on a borrowed list of breakers: a button's
 * action casts the page back to this class, changes each listed item and then repaints the listed
 * views. Views the page makes for itself are lent to the items and taken back when the page is
 * destroyed.
 */
#include "testgui/shell/devicepages/base/BreakerTablePage.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string_view>

#include "testgui/model/bindings/BindingTable.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/shell/manager/AXODialogMgr.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;

// Expects a to stand before b in sorted order, since only the column directly to the right counts
// as a neighbour. Boxes without a group never match, not even each other.
bool sameGroup(const BreakerBox& a, const BreakerBox& b) {
    return a.line == b.line && a.column + 1 == b.column && a.group && b.group &&
           std::string_view(a.group) == std::string_view(b.group);
}

// One caption over each run of neighbouring boxes of a line that share a group.
void addGroupCaptions(std::vector<gui::ControlSpec>& controls, std::span<const BreakerBox> boxes) {
    // Sorts a copy, because the caller's order also sets the order in which the boxes become
    // controls.
    std::vector<BreakerBox> placed(boxes.begin(), boxes.end());
    std::ranges::sort(placed, [](const BreakerBox& a, const BreakerBox& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    // Each pass takes one run and goes on behind it. Boxes of one group in columns 1, 2 and 4 of a
    // line give two captions: one at column 1 that is two columns wide, and one at column 4 that
    // is one wide.
    for (std::size_t first = 0; first < placed.size();) {
        std::size_t last = first;
        while (last + 1 < placed.size() && sameGroup(placed[last], placed[last + 1])) ++last;
        const BreakerBox& box = placed[first];
        if (box.group) {
            controls.emplace_back(0, ControlKind::GroupBox, box.group, 0, groupRowOf(box.line), box.column, 1,
                                  static_cast<int>(last - first + 1));
        }
        first = last + 1;
    }
}

}  // namespace

std::vector<gui::ControlSpec> breakerBoxControls(std::span<const BreakerBox> boxes,
                                                 std::span<const gui::ControlSpec> others, int tripAllId,
                                                 int resetAllId) {
    std::vector<gui::ControlSpec> controls;
    addGroupCaptions(controls, boxes);
    int lastRow = 0;
    for (const BreakerBox& box : boxes) {
        if (box.label) {
            controls.emplace_back(CAXODialog::captionIdOf(box.controlId), ControlKind::Label, box.label, 0,
                                  labelRowOf(box.line), box.column);
        }
        controls.emplace_back(box.controlId, ControlKind::Lamp, "", 0, boxRowOf(box.line), box.column);
        lastRow = std::max(lastRow, boxRowOf(box.line));
    }
    for (const gui::ControlSpec& other : others) {
        controls.push_back(other);
        lastRow = std::max(lastRow, other.row + other.rowSpan - 1);
    }
    controls.emplace_back(tripAllId, ControlKind::Button, "TRIP ALL", 0, lastRow + 1, 0, 1, 2);
    controls.emplace_back(resetAllId, ControlKind::Button, "RESET ALL", 0, lastRow + 1, 2, 1, 2);
    return controls;
}

gui::DialogSpec breakerBoxResource(int dialogId, std::string_view title, std::span<const BreakerBox> boxes,
                                   std::span<const gui::ControlSpec> others, int tripAllId, int resetAllId) {
    static std::mutex guard;  // the map only grows; two first uses never build one entry twice
    static std::map<int, std::vector<gui::ControlSpec>> made;
    const std::lock_guard lock(guard);
    // The dialog id alone is the key: a later call with the same id gets the controls of the first
    // one, whatever boxes it passes.
    auto found = made.find(dialogId);
    if (found == made.end()) {
        found = made.emplace(dialogId, breakerBoxControls(boxes, others, tripAllId, resetAllId)).first;
    }
    // The spec refers to the vector inside the map. Map entries do not move when others are added,
    // so specs handed out earlier stay valid.
    return {dialogId, title, found->second};
}

// The breaker list is kept as a span, not copied, so the array behind it has to outlive the page.
BreakerTablePage::BreakerTablePage(const gui::DialogSpec& resource, PageServices& services,
                                   std::span<const PageCommand> commands, std::span<const ListedBreaker> breakers)
    : DevicePage(resource, services, commands), breakers_(breakers) {}

BreakerTablePage::~BreakerTablePage() {
    // The items were given plain pointers to these views. This body runs before ownViews_ is
    // destroyed, so each item lets go of its view while the view still exists.
    for (const OwnView& own : ownViews_) own.item->removeView(own.view.get());
}

// A box whose breaker the binding table shows on another control only (one
// no page of these holds) gets a view of the page's own, so that it shows
// its breaker's state and commands.
void BreakerTablePage::showBoxesOwnBreakers(std::span<const BreakerBox> boxes) {
    for (const BreakerBox& box : boxes) {
        if (boundViewOf(*box.item, box.controlId)) continue;
        auto view = std::make_unique<GuiControlView>();
        view->set(box.controlId, &services().manager);
        view->setInputTable(3, offGreenRed.data(), breakerStateTexts.data());
        view->setOutputTable(3, orangeCyanMagenta.data(), breakerCommandTexts.data());
        box.item->addView(view.get());
        // Moving the unique_ptr does not move the view, so the pointer just given to the item
        // stays good, also when the vector grows later. The item is stored beside it for the
        // destructor.
        ownViews_.push_back({std::move(view), box.item});
    }
}

void BreakerTablePage::actOnAll(AllBreakers how) {
    VormelApi& library = services().library;
    for (const ListedBreaker& listed : breakers_) {
        // Worked out for each item in turn, so the command reaches only the selectors found for
        // this page and this item.
        const std::vector<int> own = ownBreakerSelectors(*this, *listed.item, services().manager);
        switch (how) {
        case AllBreakers::Trip: listed.item->tripAll(library, own); break;
        case AllBreakers::Toggle: listed.item->toggle(library, own); break;
        case AllBreakers::Clear: listed.item->clearAll(library, own); break;
        }
    }
    repaintList();
}

void BreakerTablePage::repaintList() {
    for (const ListedBreaker& listed : breakers_) refreshView(*listed.item, listed.viewId);
}

// The item's own view of that control, else whichever view the manager has there.
void BreakerTablePage::refreshView(GuiCircuitBreakerItem& item, int viewId) {
    GuiControlView* view = boundViewOf(item, viewId);
    if (!view) view = services().manager.viewOf(viewId);
    // With no view in either place there is nothing to repaint, and the breaker's change stands
    // all the same.
    if (view) view->refresh();
}

void BreakerTablePage::allBreakersAction(const CommandAction& action, const ActionScope& scope) {
    // The cast is unchecked, so this action may only stand in the command table of a page derived
    // from BreakerTablePage. The value is the AllBreakers choice that allBreakers stored as an
    // int.
    static_cast<BreakerTablePage&>(scope.page).actOnAll(static_cast<AllBreakers>(action.value));
}

}  // namespace axo::testgui
