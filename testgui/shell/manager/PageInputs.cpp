#include "testgui/shell/manager/PageInputs.h"

#include <algorithm>
#include <array>
#include <deque>
#include <iterator>
#include <map>
#include <utility>

#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemNames.h"
#include "testgui/model/bindings/BindingTable.h"
#include "testgui/model/poll/ReportedInputs.h"
#include "testgui/shell/manager/AXODialogMgr.h"
#include "testgui/shell/manager/DevicePages.h"

namespace axo::testgui {

namespace {

// Boxes per row of a group.
constexpr int kColumns = 6;

struct Group {
    std::array<std::uint8_t, 2> classes;
    const char* caption;
    bool holds(std::uint8_t itemClass) const { return classes[0] == itemClass || classes[1] == itemClass; }
};
// The lamps come last.
constexpr std::array<Group, 5> kGroups{{
    {{CLASS_DIGITAL_CONTROL, CLASS_DIGITAL_CONTROL}, "Switches"},
    {{CLASS_ENCODER, CLASS_ENCODER}, "Knobs and encoders"},
    {{CLASS_ANALOG_CONTROL, CLASS_ANALOG_CONTROL}, "Levers and axes"},
    {{CLASS_CIRCUIT_BREAKER, CLASS_CIRCUIT_BREAKER}, "Breakers"},
    {{CLASS_INDICATOR, CLASS_ANNUNCIATOR}, "Lamps"},
}};

using ItemControls = std::map<PolledInput, std::vector<PolledControl>>;

bool isLampKind(ItemKind kind) { return kind == ItemKind::indicator || kind == ItemKind::annunciator; }

void addControl(std::vector<PolledControl>& controls, int controlId) {
    if (std::none_of(controls.begin(), controls.end(),
                     [&](const PolledControl& seen) { return seen.controlId == controlId; }))
        controls.push_back({controlId, gui::ControlKind::Lamp});
}

// The controls whose bound views show each output lamp's states, on each
// selector of its row; made once, on first use, on the GUI thread.
const ItemControls& boundLampControls() {
    static const ItemControls controls = [] {
        ItemControls made;
        for (const BindingRow& row : bindingTable()) {
            const int selectorCount = std::max<int>(row.selectors.count, 1);
            for (std::uint8_t at = 0; at < row.itemCount; ++at) {
                const ItemBinding& item = row.items[at];
                if (!isLampKind(item.kind)) continue;
                for (std::uint8_t view = 0; view < row.viewCount; ++view) {
                    const ViewBinding& binding = row.views[view];
                    if (binding.output.count == 0 || ((binding.links >> at) & 1U) == 0) continue;
                    for (int s = 0; s < selectorCount; ++s) {
                        const int selector = row.selectors.count > 0 ? row.selectors.values[s] : 0;
                        addControl(made[{static_cast<std::uint8_t>(itemClassOf(item.kind)), item.itemId,
                                         static_cast<std::uint8_t>(selector)}],
                                   binding.controlId);
                    }
                }
            }
        }
        return made;
    }();
    return controls;
}

constexpr std::array<std::uint8_t, 4> kInputClasses{CLASS_DIGITAL_CONTROL, CLASS_ENCODER, CLASS_ANALOG_CONTROL,
                                                    CLASS_CIRCUIT_BREAKER};

// Whether the device's panel is still in its slot, looked at before each
// question: some thousand questions about a panel gone would only fill the
// library's log, so the asking stops.
class PanelPresence {
public:
    PanelPresence(VormelApi& library, int deviceIndex)
        : library_(library), deviceIndex_(deviceIndex), productId_(library.GetPid(deviceIndex)) {}
    bool gone() {
        if (!gone_) gone_ = library_.GetPid(deviceIndex_) != productId_;
        return gone_;
    }

private:
    VormelApi& library_;
    const int deviceIndex_;
    const int productId_;
    bool gone_ = productId_ < 0;
};

// Every input the device reports, at the first selector it carries it on:
// every named id of the input classes is asked for.
std::vector<PolledInput> reportedInputs(VormelApi& library, int deviceIndex, PanelPresence& presence) {
    std::vector<PolledInput> reported;
    for (std::uint8_t itemClass : kInputClasses) {
        const ItemNameTable* names = itemNameTable(itemClass);
        if (!names) continue;
        for (std::size_t id = 0; id < names->names.size(); ++id) {
            const auto item = static_cast<std::uint16_t>(id);
            if (!names->find(item)) continue;
            if (presence.gone()) return {};
            const int selector = library.GetSelectorForItem(deviceIndex, itemClass, item);
            if (selector >= 0) reported.push_back({itemClass, item, static_cast<std::uint8_t>(selector)});
        }
    }
    std::sort(reported.begin(), reported.end());
    return reported;
}

std::vector<PageInput> carriedOf(const ItemControls& table, VormelApi& library, int deviceIndex,
                                 PanelPresence& presence) {
    std::vector<PageInput> carried;
    for (const auto& [input, controls] : table) {
        if (controls.empty()) continue;
        if (presence.gone()) return {};
        if (library.selectorOnDevice(deviceIndex, input.itemClass, input.item) == input.selector)
            carried.push_back({input, controls});
    }
    return carried;
}

// The page shows the item already: on one of the item's controls (not one
// the page paints itself: that id is another control of its own there), or
// where it names the item (a breaker box, a command row, a lamp of its
// breaker grid).
bool pageShows(const CAXODialog& page, const PageInput& each) {
    return std::any_of(each.controls.begin(), each.controls.end(),
                       [&](const PolledControl& control) {
                           return page.hasControl(control.controlId) && !page.paintsItself(control.controlId);
                       }) ||
           page.showsItem({each.input.itemClass, each.input.item});
}

// A view of the input's bound item on one of its controls, which a box of
// the page's own can copy; none where no bound item shows the input.
std::pair<GuiItem*, const GuiControlView*> boundViewShowing(const PageInput& each) {
    for (const BoundItem& bound : itemsOfClass(each.input.itemClass, each.input.item)) {
        const std::vector<int>& selectors = bound.item->selectors();
        if (std::find(selectors.begin(), selectors.end(), each.input.selector) == selectors.end()) continue;
        for (const PolledControl& control : each.controls) {
            if (const GuiControlView* view = boundViewOf(*bound.item, control.controlId)) return {bound.item, view};
        }
    }
    return {nullptr, nullptr};
}

// Where the item's box goes on the page: the first of its controls that no
// other box took, else the first one. A control the page holds already is
// another of its own: where the page holds them all, the box takes an id of
// its own, painted by a view of the page's own for the input's bound item
// (whose polls take the input's changes), else by the poll from the item's getter.
PageBox boxOf(const CAXODialog& page, const PageInput& each, const std::map<int, std::vector<ShownItem>>& taken) {
    std::vector<PolledControl> free;
    std::copy_if(each.controls.begin(), each.controls.end(), std::back_inserter(free),
                 [&](const PolledControl& control) { return !page.hasControl(control.controlId); });
    if (free.empty()) {
        const auto [item, like] = boundViewShowing(each);
        if (!item) return {each.input, reportedInputBox(each.input)};
        return {each.input, {boundInputBox(each.input), each.controls.front().kind}, item, like};
    }
    auto untaken = std::find_if(free.begin(), free.end(),
                                [&](const PolledControl& control) { return !taken.contains(control.controlId); });
    return {each.input, untaken != free.end() ? *untaken : free.front()};
}

// The page of the device an item's box goes on: the page made for the
// item's selector (a GPS monitor's page for its push squelch), else the
// device's first page.
CAXODialog* boxPageOf(const DeviceOfPages& device, const PolledInput& input) {
    const auto madeFor = std::find_if(device.pages.begin(), device.pages.end(), [&](const CAXODialog* page) {
        return page->getSelector() == input.selector &&
               dialogMadeForItem(page->getDialogId(), input.itemClass, input.item);
    });
    return madeFor != device.pages.end() ? *madeFor : device.pages.front();
}

void layOutGroup(PageBoxes& layout, const Group& group, const std::vector<PageBox>& boxes,
                 const std::map<int, std::vector<ShownItem>>& itemsAt) {
    layout.controls.push_back({gui::ControlSpec(0, gui::ControlKind::Label, group.caption, 0, layout.rows, 0, 1,
                                                kColumns),
                               {}});
    ++layout.rows;
    int column = 0;
    for (const PageBox& box : boxes) {
        if (column == kColumns) {
            column = 0;
            layout.rows += 2;
        }
        const std::string& caption = layout.captions.emplace_back(inputCaption(box.input));
        layout.controls.push_back({gui::ControlSpec(0, gui::ControlKind::Label, caption, 0, layout.rows, column), {}});
        layout.controls.push_back(
            {gui::ControlSpec(box.control.controlId, box.control.kind, {}, 0, layout.rows + 1, column),
             itemsAt.at(box.control.controlId)});
        ++column;
    }
    layout.rows += 2;
}

// A lamp box shows its lamp's state from the start, not only once the lamp
// is first commanded.
void paintLampBoxes(const std::vector<PageBox>& boxes) {
    for (const PageBox& box : boxes) {
        if (!kGroups.back().holds(box.input.itemClass)) continue;
        for (const BoundItem& bound : itemsOfClass(box.input.itemClass, box.input.item)) {
            GuiControlView* view = boundViewOf(*bound.item, box.control.controlId);
            if (!view) continue;
            if (view->outputCurrent() < 0) view->selectOutput(bound.item->getState());
            view->refresh();
        }
    }
}

bool getsNothing(const CAXODialog& page, const std::vector<PageBoxes>& laidOut) {
    return page.holdsNothing() && std::none_of(laidOut.begin(), laidOut.end(), [&](const PageBoxes& boxes) {
               return boxes.page == &page && !boxes.controls.empty();
           });
}

std::string blankPageNote(const CAXODialog* shown, const PageCaption& captionOf) {
    if (!shown) return "This page holds nothing of its own, and the panel reports no inputs or lamps.";
    const std::string caption = captionOf ? captionOf(*shown) : std::string(shown->resource().title);
    return "This page holds nothing of its own: the panel's inputs and lamps stand on its page \"" + caption + "\".";
}

// The button under a note that names a page: a click shows that page's tab.
void addShowPageButton(PageBoxes& note, const std::string& caption) {
    if (caption.empty()) return;
    const std::string& text = note.captions.emplace_back("Show \"" + caption + "\"");
    CAXODialog* page = note.page;
    note.controls.push_back({gui::ControlSpec(kShowNamedPageButton, gui::ControlKind::Button, text, 0, note.rows, 0),
                             {},
                             [page, caption] {
                                 if (AXODialogMgr* manager = page->getDialogMgr()) manager->showTabCaptioned(caption);
                             }});
    ++note.rows;
}

// Each page that would open blank gets one line, the width of a group of boxes.
void addNotesOnBlankPages(std::vector<PageBoxes>& laidOut, std::span<const DeviceOfPages> devices,
                          const PageCaption& captionOf) {
    std::vector<PageBoxes> notes;
    for (const DeviceOfPages& device : devices) {
        const auto shown = std::find_if(device.pages.begin(), device.pages.end(),
                                        [&](const CAXODialog* page) { return !getsNothing(*page, laidOut); });
        for (CAXODialog* page : device.pages) {
            if (!getsNothing(*page, laidOut) || !getsNothing(*page, notes)) continue;
            PageBoxes& note = notes.emplace_back();
            note.page = page;
            const std::string& text =
                note.captions.emplace_back(blankPageNote(shown == device.pages.end() ? nullptr : *shown, captionOf));
            note.controls.push_back({gui::ControlSpec(0, gui::ControlKind::Label, text, 0, 0, 0, 1, kColumns), {}});
            note.rows = 1;
            if (shown != device.pages.end()) addShowPageButton(note, captionOf ? captionOf(**shown) : "");
        }
    }
    for (PageBoxes& note : notes) laidOut.push_back(std::move(note));
}

// An input no poll row or bound item paints gets a box of its own, which
// the poll paints from the input's getter.
std::vector<PageInput> inputsOfDevice(VormelApi& library, int deviceIndex, PanelPresence& presence) {
    const PolledInputControls& painted = polledInputControls();
    std::vector<PageInput> carried;
    for (const PolledInput& input : reportedInputs(library, deviceIndex, presence)) {
        auto found = painted.find(input);
        if (found != painted.end() && !found->second.empty()) {
            carried.push_back({input, found->second});
        } else {
            carried.push_back({input, {reportedInputBox(input)}});
        }
    }
    return carried;
}

}  // namespace

std::vector<PageInput> inputsOfDevice(VormelApi& library, int deviceIndex) {
    PanelPresence presence(library, deviceIndex);
    return inputsOfDevice(library, deviceIndex, presence);
}

std::vector<PageInput> lampsOfDevice(VormelApi& library, int deviceIndex) {
    PanelPresence presence(library, deviceIndex);
    return carriedOf(boundLampControls(), library, deviceIndex, presence);
}

// Nothing of a panel that left while it was asked about.
std::vector<PageInput> itemsOfDevice(VormelApi& library, int deviceIndex) {
    PanelPresence presence(library, deviceIndex);
    std::vector<PageInput> items = inputsOfDevice(library, deviceIndex, presence);
    for (PageInput& lamp : carriedOf(boundLampControls(), library, deviceIndex, presence))
        items.push_back(std::move(lamp));
    if (presence.gone()) return {};
    return items;
}


const char* inputGroupCaption(std::uint8_t itemClass) {
    for (const Group& group : kGroups) {
        if (group.holds(itemClass)) return group.caption;
    }
    return "";
}

std::string inputCaption(const PolledInput& input) {
    std::string name = itemName(input.itemClass, input.item);
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

// A device's items that none of its pages shows go on one page (boxPageOf): one
// box per item, at the first of the item's controls that no other box of
// that page took; an item whose every control another box took shows on
// the first of them (one id is one control). On each page the boxes of all
// the devices given stand in one group per kind.
void addInputBoxes(std::span<const DeviceOfPages> devices, VormelApi& library, const PageCaption& captionOf) {
    for (const PageBoxes& boxes : layOutInputBoxes(devices, library, captionOf)) addPageBoxes(boxes);
}

std::vector<PageBoxes> layOutInputBoxes(std::span<const DeviceOfPages> devices, VormelApi& library,
                                        const PageCaption& captionOf) {
    struct Chosen {
        std::map<int, std::vector<ShownItem>> itemsAt;
        std::vector<PageBox> boxes;
    };
    std::vector<std::pair<CAXODialog*, Chosen>> pages;  // in the order the devices first name them
    const auto chosenOf = [&](CAXODialog* page) -> Chosen& {
        for (auto& [held, chosen] : pages) {
            if (held == page) return chosen;
        }
        return pages.emplace_back(page, Chosen{}).second;
    };
    for (const DeviceOfPages& device : devices) {
        if (device.pages.empty()) continue;
        const std::vector<PageInput> carried = device.items ? *device.items : itemsOfDevice(library, device.deviceIndex);
        for (const PageInput& each : carried) {
            if (std::any_of(device.pages.begin(), device.pages.end(),
                            [&](const CAXODialog* page) { return pageShows(*page, each); }))
                continue;
            const ShownItem item{each.input.itemClass, each.input.item};
            CAXODialog* page = boxPageOf(device, each.input);
            Chosen& chosen = chosenOf(page);
            const PageBox box = boxOf(*page, each, chosen.itemsAt);
            std::vector<ShownItem>& items = chosen.itemsAt[box.control.controlId];
            if (items.empty()) chosen.boxes.push_back(box);
            if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
        }
    }
    std::vector<PageBoxes> laidOut;
    for (auto& [page, chosen] : pages) {
        PageBoxes& layout = laidOut.emplace_back();
        layout.page = page;
        for (const Group& group : kGroups) {
            std::vector<PageBox> ofGroup;
            std::copy_if(chosen.boxes.begin(), chosen.boxes.end(), std::back_inserter(ofGroup),
                         [&](const PageBox& box) { return group.holds(box.input.itemClass); });
            if (!ofGroup.empty()) layOutGroup(layout, group, ofGroup, chosen.itemsAt);
        }
        layout.boxes = std::move(chosen.boxes);
    }
    addNotesOnBlankPages(laidOut, devices, captionOf);
    return laidOut;
}

void addPageBoxes(const PageBoxes& boxes) {
    boxes.page->addControlsBelow(boxes.controls, boxes.rows);
    for (const PageBox& box : boxes.boxes) {
        if (box.item) boxes.page->addOwnView(*box.item, *box.like, box.control.controlId);
    }
    paintLampBoxes(boxes.boxes);
}

}  // namespace axo::testgui
