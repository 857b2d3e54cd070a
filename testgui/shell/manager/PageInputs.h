#pragma once
// The items a page shows for its devices: every control the input poll and
// the bound items paint for an input a device of the page carries (a box
// the poll paints from the input's getter where neither paints it), and the
// lamp boxes the bound views paint for an output lamp a device announced.
// Where the page's resource lacks an item's controls, the page adds one
// captioned box for it (the item's name above it), grouped as a tester looks
// for them: switches, knobs and encoders, levers and axes, breakers, lamps.

#include <deque>
#include <functional>
#include <optional>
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
// Both, the inputs first. Only the library is asked (one question per
// named item), so any thread may read them once the device has reported;
// none when its panel left meanwhile (the asking stops then).
std::vector<PageInput> itemsOfDevice(VormelApi& library, int deviceIndex);

// The group an item's class falls in, as captioned on the page ("Switches" ...).
const char* inputGroupCaption(std::uint8_t itemClass);
// The caption of an item's box: the item's name, words apart.
std::string inputCaption(const PolledInput& input);

// A device and the pages made for it, in the order of its rows of the
// device-to-pages table.
struct DeviceOfPages {
    int deviceIndex = -1;
    std::vector<CAXODialog*> pages;
    // The device's items when read ahead (itemsOfDevice); else read when boxed.
    std::optional<std::vector<PageInput>> items;
};

struct PageBox {
    PolledInput input;
    PolledControl control;
    // For a box that a view of the page's own paints (CAXODialog::addOwnView):
    // the input's bound item and the view whose tables it takes.
    GuiItem* item = nullptr;
    const GuiControlView* like = nullptr;
};

// The boxes one page gets, laid out. The specs' captions point into
// `captions` (a deque, so that adding one moves none) until the window has
// copied them: moved, never copied, so they stay where they are.
struct PageBoxes {
    PageBoxes() = default;
    PageBoxes(PageBoxes&&) = default;
    PageBoxes& operator=(PageBoxes&&) = default;

    CAXODialog* page = nullptr;
    std::vector<CAXODialog::AddedControl> controls;
    std::deque<std::string> captions;
    int rows = 0;
    std::vector<PageBox> boxes;
};

// Adds the boxes of each device's inputs and lamps that none of its pages
// shows, on one page only (the page made for the item's selector, else its
// first page): one per item, none for an item a page's
// resource, its breaker grid or a box added before already shows. The
// boxes a page gets from all the devices given stand in one group per kind
// (a device that joins the page later brings groups of its own).
// A page of a device that holds nothing at all (no control of its own, no
// box, no note) gets a note instead, so that no tab opens blank: it names
// the device's page that does hold something (its tab caption, from
// captionOf; the page's title without it), or says the panel reports nothing.
// A note that names a page has a button below it that shows that page.
using PageCaption = std::function<std::string(const CAXODialog&)>;
// The note's button: one per page, an id below the boxes' and above every resource's.
inline constexpr int kShowNamedPageButton = 59999;
void addInputBoxes(std::span<const DeviceOfPages> devices, VormelApi& library, const PageCaption& captionOf = {});
// The same in two steps: what each page gets, then one page's boxes added.
std::vector<PageBoxes> layOutInputBoxes(std::span<const DeviceOfPages> devices, VormelApi& library,
                                        const PageCaption& captionOf = {});
void addPageBoxes(const PageBoxes& boxes);

}  // namespace axo::testgui
