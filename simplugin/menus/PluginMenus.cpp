/*
 * Builds the plug-in's menus through the XPLM menu calls and turns each chosen item into a change
 * of state, check marks and labels. Every item carries its value as its reference; a static
 * handler decodes it and passes it to the object in gLiveMenus, which build() sets. Lever changes,
 * whether from a layout, a single choice or a conflict, all go through chooseCustomPosition and
 * assign. Two flags shape what follows a choice: applying_ keeps a multi-step change from showing
 * CUSTOM or sending messages, and holdAirportLoaded_ postpones the airport-loaded callback until
 * release.
 */
#include "simplugin/menus/PluginMenus.h"

#include <cstdint>
#include <cstdio>
#include <span>

namespace axo {

namespace {

// Set by build() and cleared by the destructor of the same object; the handlers do nothing while
// it is null.
PluginMenus* gLiveMenus = nullptr;  // the object whose menus the simulator shows

// The number itself is stored in the pointer, which is never dereferenced. Going through intptr_t
// keeps the sign and avoids a cast between different sizes.
void* reference(int value) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(value)); }
int valueOf(void* reference) { return static_cast<int>(reinterpret_cast<std::intptr_t>(reference)); }

struct MenuItem {
    const char* text;
    int value;
};

constexpr MenuItem kTrimItems[] = {{"3 Hand Turns", 2},  {"4 Hand turns", 3},   {"5 Hand Turns", 4},
                                   {"7.5 Hand turns", 5}, {"10 Hand Turns", 6}, {"15 Hand Turns", 7},
                                   {"20 Hand Turns", 8}};
constexpr MenuItem kAltAirItems[] = {{"Alternate Static Source", 1}, {"Alternate Engine Air", 0}};
constexpr MenuItem kAiItems[] = {{"All Aircraft", 1}, {"Non-FD Aircraft", 0}};
constexpr MenuItem kAirspeedItems[] = {{"Calibration", 1}, {"Jet Airspeed Bug", 0}};
constexpr MenuItem kYokeItems[] = {{"Autopilot Disconnect", 1}, {"Push-to-Talk", 0}};

// The items span refers to the constant tables above, which live as long as the program.
struct SingleMenuRow {
    const char* title;
    std::span<const MenuItem> items;
    int initial;
    XPLMMenuHandler handler;
};

// Instantiated once for each menu, so the menu is known from the function itself and the item's
// reference needs to carry only the value.
template <SingleMenu Menu>
void singleValueHandler(void*, void* item) {
    if (gLiveMenus) gLiveMenus->chooseSingleValue(Menu, valueOf(item));
}

// Rows stand in the order of the SingleMenu enum, since the constructor and buildSingleMenus() use
// the row number as the index into single_. Each initial value must belong to one of the row's
// items, or the menu opens with nothing checked.
constexpr SingleMenuRow kSingleMenuRows[kSingleMenus] = {
    {"AXO Trim Hand Turns...", kTrimItems, 5, singleValueHandler<SingleMenu::TrimHandTurns>},
    {"AXO Alt Air Switch...", kAltAirItems, 1, singleValueHandler<SingleMenu::AlternateAir>},
    {"AI Reference...", kAiItems, 0, singleValueHandler<SingleMenu::AiReference>},
    {"Airspeed Knob...", kAirspeedItems, 1, singleValueHandler<SingleMenu::AirspeedKnob>},
    {"Pilot Yoke Button...", kYokeItems, 1, singleValueHandler<SingleMenu::YokeButton>},
};

// A null text is a separator; headings carry value 0.
constexpr StandardMenuLine kStandardLines[] = {
    {nullptr, 0},
    {"Single-Engine (Standard or Vernier):", 0},
    {nullptr, 0},
    {"        Fuel-injected", 3},
    {"        Carbureted", 5},
    {"        High-Performance (Throttle/Prop/Mixture)", 4},
    {"        High-Performance (Mixture/Throttle/Prop)", 6},
    {"        DA40 NG", 1},
    {nullptr, 0},
    {"Multi-Engine:", 0},
    {nullptr, 0},
    {"        Throttle/Prop/Mixture", 7},
    {"        Prop/Throttle/Mixture", 8},
    {"        DA42 NG", 2},
    {nullptr, 0},
    {"Turboprop:", 0},
    {nullptr, 0},
    {"        Standard", 9},
    {"        Porter", 11},
    {"        PC-12", 10},
    {"        Caravan", 12},
    {"        Twin", 13},
    {nullptr, 0},
    {"Jet:", 0},
    {nullptr, 0},
    {"        Jet Enhanced", 18},
    {"        Two-engine", 14},
    {"        Three-engine", 15},
    {"        Four-engine", 16},
    {nullptr, 0},
    {"        CUSTOM", 17},
    {nullptr, 0},
};

// The lines of a position menu: a function's item, a group's submenu item,
// or a separator.
struct PositionLine {
    // Selects which of the fields below count: Function uses code, Group uses text and group,
    // Separator uses none.
    enum Kind { Function, Group, Separator } kind;
    int code = 0;
    const char* text = nullptr;
    std::span<const int> group = {};
};

constexpr int kThrottleGroup[] = {42, 51, 52, 43, 44, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr int kPropGroup[] = {45, 53, 54, 46, 47, 10, 11, 12, 13, 14, 15, 16, 17};
constexpr int kMixtureGroup[] = {48, 55, 56, 49, 50, 18, 19, 20, 21, 22, 23, 24, 25};
constexpr int kCarbHeatGroup[] = {26, 57, 58, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};
constexpr int kReverserGroup[] = {38, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72};
constexpr int kAircraftTypes[] = {kAircraftPiston, kAircraftTurboprop, kAircraftJet};

constexpr PositionLine kSeparator{PositionLine::Separator};
constexpr PositionLine kPositionLines[] = {
    {PositionLine::Function, kLeverUnassigned},
    kSeparator,
    {PositionLine::Group, 0, "Throttles...", kThrottleGroup},
    kSeparator,
    {PositionLine::Group, 0, "Props...", kPropGroup},
    kSeparator,
    {PositionLine::Group, 0, "Mixtures...", kMixtureGroup},
    kSeparator,
    {PositionLine::Group, 0, "Carb Heat...", kCarbHeatGroup},
    kSeparator,
    {PositionLine::Function, 37},
    kSeparator,
    {PositionLine::Group, 0, "Reversers...", kReverserGroup},
    kSeparator,
    {PositionLine::Function, 39},
    kSeparator,
    {PositionLine::Function, 59},
    kSeparator,
    {PositionLine::Function, 60},
    kSeparator,
    {PositionLine::Function, 61},
    kSeparator,
    {PositionLine::Function, 62},
    kSeparator,
    {PositionLine::Function, kLeverManualOverride},
};

// Indexed by position, with the aircraft type first. buildCustomMenu() replaces each text with the
// real label right after appending it.
constexpr const char* kCustomPlaceholders[kLeverPositions + 1] = {
    "<NICE LONG VERY BOGUS STRING 1000>", "<NICE LONG VERY BOGUS STRING 1>", "<NICE LONG VERY BOGUS STRING 2>",
    "<NICE LONG VERY BOGUS STRING 3>",    "<NICE LONG VERY BOGUS STRING 4>", "<NICE LONG VERY BOGUS STRING 5>",
    "<NICE LONG VERY BOGUS STRING 6>",
};

XPLMMenuCheck checkMark(bool checked) { return checked ? XPLM_MENU_CHECKED : XPLM_MENU_UNCHECKED; }

// Appends an item and gives it its check mark at once.
int appendItem(XPLMMenuId menu, const char* text, int value, bool checked) {
    const int index = XPLMAppendMenuItem(menu, text, reference(value), 0);
    XPLMCheckMenuItem(menu, index, checkMark(checked));
    return index;
}

void standardHandler(void*, void* item) {
    if (gLiveMenus) gLiveMenus->applyStandardLayout(valueOf(item));
}
// The items of this menu only open submenus, and those have a handler of their own.
void customMenuHandler(void*, void*) {}
// The submenu's reference is the position and the item's is the function code. Group submenus
// carry the same position, so one handler serves every level.
void customPositionHandler(void* menu, void* item) {
    if (gLiveMenus) gLiveMenus->chooseCustomPosition(valueOf(menu), valueOf(item));
}

// 0, the aircraft type, counts as a position here.
bool isPosition(int position) { return position >= 0 && position <= kLeverPositions; }

}  // namespace

void PluginMenus::ValueMenu::check(int shown, bool checked) const {
    // Handlers accept any integer, so a value outside 0 to 28 must be dropped before it is used as
    // an index; a value inside the range without an item is stopped by its -1 below.
    if (shown < 0 || shown >= static_cast<int>(items.size())) return;
    const int index = items[static_cast<std::size_t>(shown)];
    if (index >= 0) XPLMCheckMenuItem(menu, index, checkMark(checked));
}

int PluginMenus::ValueMenu::append(const char* text, int itemValue) {
    // The mark comes from the current value, so value must be set before the items are appended.
    const int index = appendItem(menu, text, itemValue, itemValue == value);
    items[static_cast<std::size_t>(itemValue)] = index;  // the tables' values are 0-28
    return index;
}

const StandardQuadrants& universalStandardQuadrants() {
    // Static because PluginMenus keeps only a reference to it. The last two entries are the id
    // shown for CUSTOM and the initial layout, 7 (Throttle/Prop/Mixture).
    static const StandardQuadrants quadrants{kStandardLines, standardLayoutId, standardLayout, kStandardCustom, 7};
    return quadrants;
}

PluginMenus::PluginMenus(LeverAssignment& levers, std::function<void()> airportLoaded,
                         const StandardQuadrants& quadrants)
    : levers_(levers), airportLoaded_(std::move(airportLoaded)), quadrants_(quadrants) {
    for (int m = 0; m < kSingleMenus; ++m) {
        single_[static_cast<std::size_t>(m)].value = kSingleMenuRows[m].initial;
        // Slots start zeroed, and 0 is a possible item index; -1 marks them as having no item, so
        // a choice made before build() checks nothing.
        single_[static_cast<std::size_t>(m)].forgetItems();
    }
    standard_.value = quadrants_.initialId;
    standard_.forgetItems();
    customItems_.fill(-1);
}

PluginMenus::~PluginMenus() {
    // Another object may have built since, and its menus must stay live.
    if (gLiveMenus == this) gLiveMenus = nullptr;
}

std::string PluginMenus::customLabel(int position, int code) {
    // The default, for a position outside 0 to 6, has a colon of its own, so its label reads "No
    // Position::". The longest name written here, "   Position 6", takes 14 of the 16 bytes with
    // its terminator.
    char name[16] = "No Position:";
    if (position == 0) std::snprintf(name, sizeof name, "Aircraft Type");
    else if (position > 0 && position <= kLeverPositions) std::snprintf(name, sizeof name, "   Position %d", position);
    return std::string(name) + ": " + leverFunctionText(code);
}

// The levers are reset and the old item indexes forgotten before new items are appended, because
// appending reads the assignment for its check marks. The layout is applied last, when every item
// exists to be marked, and it sends the build's single airport-loaded message. Chosen values
// survive a second build: only the items are forgotten.
void PluginMenus::build() {
    gLiveMenus = this;
    buildSingleMenus();
    levers_.reset();
    standard_.forgetItems();
    customItems_.fill(-1);
    for (auto& position : places_) position.fill({});
    buildStandardMenu();
    buildCustomMenu();
    applyStandardLayout(standard_.value);
}

void PluginMenus::buildSingleMenus() {
    for (int m = 0; m < kSingleMenus; ++m) {
        const SingleMenuRow& row = kSingleMenuRows[m];
        ValueMenu& menu = single_[static_cast<std::size_t>(m)];
        menu.forgetItems();
        menu.menu = XPLMCreateMenu(row.title, nullptr, 0, row.handler, reference(1));
        // The menu's value was set by the constructor or a choice, so append() marks the right
        // item straight away.
        for (const MenuItem& item : row.items) menu.append(item.text, item.value);
    }
}

void PluginMenus::buildStandardMenu() {
    standard_.menu = XPLMCreateMenu("AXO Standard Throttle Quadrants...", nullptr, 0, standardHandler, reference(1));
    for (const StandardMenuLine& line : quadrants_.menuLines) {
        if (!line.text) XPLMAppendMenuSeparator(standard_.menu);
        else if (line.value == 0) appendItem(standard_.menu, line.text, 0, false);
        else standard_.append(line.text, line.value);
    }
}

void PluginMenus::buildCustomMenu() {
    custom_ = XPLMCreateMenu("AXO Custom Throttle Quadrant...", nullptr, 0, customMenuHandler,
                             reference(quadrants_.customId));
    for (int p = 0; p <= kLeverPositions; ++p) {
        const int index = appendItem(custom_, kCustomPlaceholders[p], p, false);
        // Kept so that assign() can rename the item whenever the position's function changes.
        customItems_[static_cast<std::size_t>(p)] = index;
        XPLMSetMenuItemName(custom_, index, customLabel(p, levers_.function(p)).c_str(), 0);
        char name[4];
        // The type and position 1 both get the name "P1"; the handler tells them apart by the
        // reference, 0 or 1.
        std::snprintf(name, sizeof name, "P%d", p == 0 ? 1 : p);
        XPLMMenuId submenu = XPLMCreateMenu(name, custom_, index, customPositionHandler, reference(p));
        if (p == 0) {
            for (int type : kAircraftTypes) appendFunction(0, submenu, type);
        } else {
            buildPositionMenu(p, submenu);
        }
    }
}

void PluginMenus::buildPositionMenu(int position, XPLMMenuId menu) {
    for (const PositionLine& line : kPositionLines) {
        switch (line.kind) {
            case PositionLine::Separator: XPLMAppendMenuSeparator(menu); break;
            case PositionLine::Function: appendFunction(position, menu, line.code); break;
            case PositionLine::Group: {
                const int index = appendItem(menu, line.text, 0, false);
                // The group hangs from the item just appended, and its functions are recorded with
                // the group's own menu id.
                XPLMMenuId group = XPLMCreateMenu(line.text, menu, index, customPositionHandler, reference(position));
                for (int code : line.group) appendFunction(position, group, code);
                break;
            }
        }
    }
}

void PluginMenus::appendFunction(int position, XPLMMenuId menu, int code) {
    const int index = appendItem(menu, leverFunctionText(code).c_str(), code, code == levers_.function(position));
    // An item index counts within its own menu, and a function may sit in the position's menu or
    // in a group, so both parts are needed to find it again. The code must be below
    // kLeverFunctionCount.
    places_[static_cast<std::size_t>(position)][static_cast<std::size_t>(code)] = {menu, index};
}

void PluginMenus::checkFunction(int position, int code, bool checked) {
    // A code past the table can still be assigned, but it has no item to mark. The position is not
    // tested here: assign() is reached only with a valid one.
    if (code < 0 || code >= kLeverFunctionCount) return;
    const ItemPlace& place = places_[static_cast<std::size_t>(position)][static_cast<std::size_t>(code)];
    if (place.index >= 0) XPLMCheckMenuItem(place.menu, place.index, checkMark(checked));
}

void PluginMenus::chooseSingleValue(SingleMenu which, int value) {
    ValueMenu& menu = single_[static_cast<std::size_t>(which)];
    // Unchecking comes first, so choosing the current value again leaves it checked. A value
    // without an item still becomes the state, with no item marked.
    menu.check(menu.value, false);
    menu.check(value, true);
    menu.value = value;
}

// Levers are unassigned before the value is looked up, so a heading leaves them all at UNASSIGNED
// while the shown layout stays, and no message is sent. For a known layout the type is chosen
// first, then the six positions, and the callback runs once at the end.
void PluginMenus::applyStandardLayout(int value) {
    applying_ = true;
    for (int p = 1; p <= kLeverPositions; ++p) chooseCustomPosition(p, kLeverUnassigned);
    // The value and the layout can differ: a saved 23 becomes 7, and it is 7 that is looked up,
    // checked and kept.
    const int id = quadrants_.layoutId(value);
    if (id == 0) {  // a heading or an unknown value
        applying_ = false;
        return;
    }
    const StandardLayout* layout = quadrants_.layout(id);
    // Without a type the levers stay unassigned and the present type is kept; choosing CUSTOM
    // works this way.
    if (layout && layout->aircraftType != 0) {
        chooseCustomPosition(0, layout->aircraftType);
        for (int p = 1; p <= kLeverPositions; ++p)
            chooseCustomPosition(p, layout->positions[static_cast<std::size_t>(p - 1)]);
    }
    standard_.check(standard_.value, false);
    standard_.check(id, true);
    standard_.value = id;
    applying_ = false;
    runAirportLoaded();
}

void PluginMenus::runAirportLoaded() {
    // Several held requests collapse into one, since only a flag is kept.
    if (holdAirportLoaded_) {
        airportLoadedDue_ = true;
    } else if (airportLoaded_) {
        airportLoaded_();
    }
}

void PluginMenus::releaseAirportLoaded() {
    // Must be cleared before the call below, which would otherwise only note the handling as due
    // again.
    holdAirportLoaded_ = false;
    if (airportLoadedDue_) {
        // Cleared before the callback runs, so a later release does not run it a second time.
        airportLoadedDue_ = false;
        runAirportLoaded();
    }
}

// A code below kLeverUnassigned (1) changes nothing, yet the airport-loaded handling still runs.
// Otherwise conflicting positions give way first, then this one is assigned and the standard menu
// moves to CUSTOM. The callback comes last so that it sees the finished state.
void PluginMenus::chooseCustomPosition(int position, int code) {
    if (code >= kLeverUnassigned) {
        if (code > kLeverUnassigned) unassignConflicts(position, code);
        if (isPosition(position)) {
            assign(position, code);
            if (!applying_) showCustom();
        }
    }
    if (!applying_) runAirportLoaded();
}

// Positions whose function conflicts with `code` give it up first; that is
// part of this choice, so it sends nothing of its own.
void PluginMenus::unassignConflicts(int position, int code) {
    // Starts at 1 because the aircraft type is never given up. If position 2 holds throttle 1
    // (code 2) and position 3 chooses it, position 2 drops to 1 before position 3 receives 2.
    for (int other = 1; other <= kLeverPositions; ++other) {
        if (other == position || !leverFunctionsConflict(levers_.function(other), code)) continue;
        // Saved rather than simply cleared afterwards: inside applyStandardLayout() the flag is
        // already true, and clearing it would make the remaining positions show CUSTOM and send
        // messages.
        const bool wasApplying = applying_;
        applying_ = true;
        // Goes no deeper than this one call, since unassigning never looks for conflicts.
        chooseCustomPosition(other, kLeverUnassigned);
        applying_ = wasApplying;
    }
}

void PluginMenus::assign(int position, int code) {
    // Needs the old function, so it must run before setFunction() overwrites it. With the same
    // code twice, the second call restores the mark.
    checkFunction(position, levers_.function(position), false);
    checkFunction(position, code, true);
    const int item = customItems_[static_cast<std::size_t>(position)];
    if (item >= 0) XPLMSetMenuItemName(custom_, item, customLabel(position, code).c_str(), 0);
    levers_.setFunction(position, code);
}

void PluginMenus::showCustom() {
    // Harmless when CUSTOM is already shown: its mark is removed and set again.
    standard_.check(standard_.value, false);
    standard_.check(quadrants_.customId, true);
    standard_.value = quadrants_.customId;
}

}  // namespace axo
