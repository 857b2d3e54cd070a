#include "testgui/shell/manager/PageInputs.h"

#include <algorithm>
#include <array>
#include <deque>
#include <iterator>
#include <map>

#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemNames.h"

namespace axo::testgui {

namespace {

// Boxes per row of a group.
constexpr int kColumns = 6;

struct Group {
    std::uint8_t itemClass;
    const char* caption;
};
constexpr std::array<Group, 4> kGroups{{
    {CLASS_DIGITAL_CONTROL, "Switches"},
    {CLASS_ENCODER, "Knobs and encoders"},
    {CLASS_ANALOG_CONTROL, "Levers and axes"},
    {CLASS_CIRCUIT_BREAKER, "Breakers"},
}};

// The specs' captions point into `captions` (a deque, so that adding one
// moves none) until the window has copied them.
struct GroupLayout {
    std::vector<CAXODialog::AddedControl> controls;
    std::deque<std::string> captions;
    int rows = 0;
};

void layOutGroup(GroupLayout& layout, const Group& group, const std::vector<PageInput>& inputs,
                 const std::map<int, std::vector<ShownItem>>& itemsAt) {
    layout.controls.push_back({gui::ControlSpec(0, gui::ControlKind::Label, group.caption, 0, layout.rows, 0, 1,
                                                kColumns),
                               {}});
    ++layout.rows;
    int column = 0;
    for (const PageInput& each : inputs) {
        if (column == kColumns) {
            column = 0;
            layout.rows += 2;
        }
        const std::string& caption = layout.captions.emplace_back(inputCaption(each.input));
        layout.controls.push_back({gui::ControlSpec(0, gui::ControlKind::Label, caption, 0, layout.rows, column), {}});
        layout.controls.push_back(
            {gui::ControlSpec(each.control.controlId, each.control.kind, {}, 0, layout.rows + 1, column),
             itemsAt.at(each.control.controlId)});
        ++column;
    }
    layout.rows += 2;
}

}  // namespace

std::vector<PageInput> inputsOfDevice(VormelApi& library, int deviceIndex) {
    std::vector<PageInput> inputs;
    for (const auto& [input, controls] : polledInputControls()) {
        if (library.GetSelectorForItem(deviceIndex, input.itemClass, input.item) != input.selector) continue;
        for (const PolledControl& control : controls) inputs.push_back({input, control});
    }
    return inputs;
}

const char* inputGroupCaption(std::uint8_t itemClass) {
    for (const Group& group : kGroups) {
        if (group.itemClass == itemClass) return group.caption;
    }
    return "";
}

std::string inputCaption(const PolledInput& input) {
    std::string name = itemName(input.itemClass, input.item);
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

// A box for each control the page lacks, standing for every input of the
// device painted there; an input the page names at a control it holds (a
// breaker box, a command row) gets none.
void addInputBoxes(CAXODialog& page, VormelApi& library, int deviceIndex) {
    std::map<int, std::vector<ShownItem>> itemsAt;
    std::vector<PageInput> missing;
    for (const PageInput& each : inputsOfDevice(library, deviceIndex)) {
        const int id = each.control.controlId;
        const ShownItem item{each.input.itemClass, each.input.item};
        if (page.hasControl(id) || page.showsItem(item)) continue;
        std::vector<ShownItem>& items = itemsAt[id];
        if (items.empty()) missing.push_back(each);
        if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    }
    GroupLayout layout;
    for (const Group& group : kGroups) {
        std::vector<PageInput> ofGroup;
        std::copy_if(missing.begin(), missing.end(), std::back_inserter(ofGroup),
                     [&](const PageInput& each) { return each.input.itemClass == group.itemClass; });
        if (!ofGroup.empty()) layOutGroup(layout, group, ofGroup, itemsAt);
    }
    page.addControlsBelow(layout.controls, layout.rows);
}

}  // namespace axo::testgui
