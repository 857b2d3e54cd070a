#pragma once
// The inputs a page shows for its devices: every control the input poll and
// the bound items paint for an input a device of the page carries. Where the
// page's resource lacks such a control, the page adds a captioned box for it
// (the item's name above it), grouped as a tester looks for them: switches,
// knobs and encoders, levers and axes, breakers.

#include <string>
#include <vector>

#include "testgui/model/library/VormelApi.h"
#include "testgui/model/poll/PolledInputs.h"
#include "testgui/shell/pages/CAXODialog.h"

namespace axo::testgui {

struct PageInput {
    PolledInput input;
    PolledControl control;
};

// Every input the device carries with each of its controls, in item order.
std::vector<PageInput> inputsOfDevice(VormelApi& library, int deviceIndex);

// The group an input's class falls in, as captioned on the page ("Switches" ...).
const char* inputGroupCaption(std::uint8_t itemClass);
// The caption of an input's box: the item's name, words apart.
std::string inputCaption(const PolledInput& input);

// Adds the boxes of the device's inputs that the page has no control for.
void addInputBoxes(CAXODialog& page, VormelApi& library, int deviceIndex);

}  // namespace axo::testgui
