#pragma once
// What the input poll and the bound items paint for each input item: per
// item class, item id and selector, the controls that show it and their
// kind, so that a page can stand a view for every input its devices carry.
// The poll's part is found by running a few passes of the poll with its
// inputs present and noting each paint for the inputs it shows (the poll's
// rows stay the one description of what they paint).

#include <compare>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/gui/DialogSpec.h"
#include "testgui/model/poll/PollPainter.h"

namespace axo::testgui {

struct PolledControl {
    int controlId = 0;
    gui::ControlKind kind = gui::ControlKind::Lamp;  // Lamp, Label or Progress
    bool operator==(const PolledControl&) const = default;
};

using PolledInputControls = std::map<PolledInput, std::vector<PolledControl>>;

// Every input the poll reads or a bound item shows, with its controls in the
// order they are first painted; made once, on first use, on the GUI thread.
const PolledInputControls& polledInputControls();
// The same table made afresh (for measuring what the first use costs).
PolledInputControls makePolledInputControls();

}  // namespace axo::testgui
