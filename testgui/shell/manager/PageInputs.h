#pragma once
// The items a page shows for its devices: every control the input poll and
// the bound items paint for an input a device of the page carries (a box
// the poll paints from the input's getter where neither paints it), and the
// lamp boxes the bound views paint for an output lamp a device announced.
// Where the page's resource lacks an item's controls, the page adds one
// captioned box for it (the item's name above it), grouped as a tester looks
// for them: switches, knobs and encoders, levers and axes, breakers, lamps.

#include <span>
#include <string>
#include <vector>

#include "testgui/model/library/VormelApi.h"
#include "testgui/model/poll/PolledInputs.h"
#include "testgui/shell/pages/CAXODialog.h"

namespace axo::testgui {

// An item with the controls that show it; for a lamp, `input` holds the
// output's class, item and selector.
struct PageInput {
    PolledInput input;
    std::vector<PolledControl> controls;
};

// Every input the device carries with its controls, in item order.
std::vector<PageInput> inputsOfDevice(VormelApi& library, int deviceIndex);
// Every output lamp (indicator or annunciator) the device announced that a
// bound view shows, with the controls whose views show its states.
std::vector<PageInput> lampsOfDevice(VormelApi& library, int deviceIndex);

// The group an item's class falls in, as captioned on the page ("Switches" ...).
const char* inputGroupCaption(std::uint8_t itemClass);
// The caption of an item's box: the item's name, words apart.
std::string inputCaption(const PolledInput& input);

// A device and the pages made for it, in the order of its rows of the
// device-to-pages table.
struct DeviceOfPages {
    int deviceIndex = -1;
    std::vector<CAXODialog*> pages;
};

// Adds the boxes of each device's inputs and lamps that none of its pages
// shows, on its first page only: one per item, none for an item a page's
// resource, its breaker grid or a box added before already shows. The
// boxes a page gets from all the devices given stand in one group per kind
// (a device that joins the page later brings groups of its own).
void addInputBoxes(std::span<const DeviceOfPages> devices, VormelApi& library);

}  // namespace axo::testgui
