/*
 * Decides which consoles the shared switches are read from and writes that choice into the item
 * model as item owners. `updateRoleDevices` picks a role and its device, and `pinRole` finds the
 * consoles that play this role, then pins the role's own items to them and silences the others.
 * The active role and its console list live in the lamp state, where they tell whether anything
 * changed since the last refresh. A change of role or consoles goes through `releaseRolePinning`
 * first, which needs the old role still in place to look up its lists.
 */
#include "simplugin/loop/pass/DeviceRolePinning.h"

#include "hidcore/model/VormelDevices.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/loop/pass/DeviceRoleTable.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace axo {

namespace {

// Selectors as bits: 1 selector 0, 2 selector 1.
constexpr std::uint8_t kSel0 = 1, kSel1 = 2, kBoth = 3;

// One item and the selectors it is listed for. The mask lets a role split an item between its two
// lists, as the FADEC console does with the engine start button: selector 0 pinned, selector 1
// silenced.
struct SharedSwitch {
    std::uint16_t item;
    std::uint8_t selectors;
};

constexpr SharedSwitch kMainPinned[] = {
    {SWITCH_BATTERY_MASTER, kBoth}, {SWITCH_BATTERY_MASTER_BUS_TIE, kBoth}, {SWITCH_AVIONICS_MASTER, kBoth},
    {SWITCH_MAGNETO, kBoth},        {SWITCH_ALTERNATOR, kBoth},             {SWITCH_PROP_SYNC, kSel0},
};
// A pinned and a silenced list of one role must not share an item with the same selector:
// silencing runs after pinning and would take the item away from its consoles.
constexpr SharedSwitch kMainSilenced[] = {
    {SWITCH_AUTO_IGNITION, kBoth}, {SWITCH_ENGINE_IGNITION_AND_START, kBoth}, {SWITCH_GENERATOR, kBoth},
    {BUTTON_ENGINE_START, kBoth},  {SWITCH_IGNITION, kBoth},
};
// The FADEC console starts its engine with its own button.
constexpr SharedSwitch kFadecPinned[] = {
    {SWITCH_BATTERY_MASTER, kBoth}, {SWITCH_BATTERY_MASTER_BUS_TIE, kBoth}, {SWITCH_AVIONICS_MASTER, kBoth},
    {SWITCH_MAGNETO, kBoth},        {SWITCH_ALTERNATOR, kBoth},             {SWITCH_PROP_SYNC, kSel0},
    {BUTTON_ENGINE_START, kSel0},
};
constexpr SharedSwitch kFadecSilenced[] = {
    {SWITCH_AUTO_IGNITION, kBoth}, {SWITCH_ENGINE_IGNITION_AND_START, kBoth}, {SWITCH_GENERATOR, kBoth},
    {BUTTON_ENGINE_START, kSel1},  {SWITCH_IGNITION, kBoth},
};
// Against the main lists, ignition and generator switches move to the pinned side here, while
// magnetos and alternators are silenced.
constexpr SharedSwitch kTurboPinned[] = {
    {SWITCH_BATTERY_MASTER, kBoth}, {SWITCH_BATTERY_MASTER_BUS_TIE, kBoth}, {SWITCH_AVIONICS_MASTER, kBoth},
    {SWITCH_AUTO_IGNITION, kBoth},  {SWITCH_ENGINE_IGNITION_AND_START, kBoth}, {SWITCH_GENERATOR, kBoth},
    {SWITCH_INVERTER, kBoth},       {SWITCH_ICE_VANE, kBoth},                 {SWITCH_AUTO_FEATHER, kSel0},
    {BUTTON_PROP_GOVERNOR_TEST, kSel0},
};
constexpr SharedSwitch kTurboSilenced[] = {
    {SWITCH_MAGNETO, kBoth}, {SWITCH_ALTERNATOR, kBoth}, {BUTTON_ENGINE_START, kBoth}, {SWITCH_IGNITION, kBoth},
};
constexpr SharedSwitch kCaravanPinned[] = {
    {SWITCH_GND_AIR, kSel0},       {SWITCH_AUTO_IGNITION, kSel0},   {SWITCH_BATTERY_MASTER, kSel0},
    {SWITCH_UNFEATHER, kSel0},     {SWITCH_FUEL_BOOST, kSel0},      {SWITCH_STARTER_MODE, kSel0},
    {SWITCH_STBY_ALT_PWR, kSel0},  {SWITCH_FUEL_VALVE, kSel0},      {SWITCH_GENERATOR_START, kSel0},
    {SWITCH_AVI_STBY_PWR, kSel0},  {SWITCH_AVI_BUS_TIE, kSel0},     {SWITCH_AVIONICS_MASTER, kBoth},
};
// Auto ignition is split by selector: 0 is pinned above, 1 is silenced here.
constexpr SharedSwitch kCaravanSilenced[] = {
    {SWITCH_ALTERNATOR, kBoth},     {SWITCH_GENERATOR, kBoth},     {SWITCH_MAGNETO, kBoth},
    {SWITCH_ENGINE_IGNITION_AND_START, kBoth}, {SWITCH_BATTERY_MASTER_BUS_TIE, kBoth},
    {BUTTON_ENGINE_START, kBoth},   {SWITCH_IGNITION, kBoth},      {SWITCH_AUTO_FEATHER, kBoth},
    {SWITCH_ICE_VANE, kBoth},       {SWITCH_INVERTER, kSel0},      {SWITCH_AUTO_IGNITION, kSel1},
    {BUTTON_PROP_GOVERNOR_TEST, kSel0}, {SWITCH_PROP_SYNC, kSel0},
};
constexpr SharedSwitch kJetPinned[] = {
    {SWITCH_BATTERY_MASTER, kBoth}, {SWITCH_BATTERY_MASTER_BUS_TIE, kBoth}, {SWITCH_AVIONICS_MASTER, kBoth},
    {BUTTON_ENGINE_START, kBoth},   {SWITCH_IGNITION, kBoth},               {SWITCH_GENERATOR, kBoth},
    {SWITCH_INVERTER, kBoth},       {SWITCH_ENGINE_DEICE, kBoth},           {SWITCH_WING_DEICE, kSel0},
};
constexpr SharedSwitch kJetSilenced[] = {
    {SWITCH_MAGNETO, kBoth}, {SWITCH_ALTERNATOR, kBoth}, {SWITCH_AUTO_IGNITION, kBoth},
    {SWITCH_ENGINE_IGNITION_AND_START, kBoth},
};

// Only views of the constant tables above, so it is cheap to return by value and stays valid.
struct RolePinning {
    std::span<const SharedSwitch> pinned;
    std::span<const SharedSwitch> silenced;
};

// The FADEC flag matters for the piston role alone. A role without a case of its own, the main one
// included, gets the main lists.
RolePinning pinningOf(ActiveRole role, bool fadec) {
    switch (role) {
        case ActiveRole::kPiston: return fadec ? RolePinning{kFadecPinned, kFadecSilenced} : RolePinning{kMainPinned, kMainSilenced};
        case ActiveRole::kTurbo: return {kTurboPinned, kTurboSilenced};
        case ActiveRole::kCaravan: return {kCaravanPinned, kCaravanSilenced};
        case ActiveRole::kJet: return {kJetPinned, kJetSilenced};
        default: return {kMainPinned, kMainSilenced};
    }
}

// Calls the action once for each selector bit set: a mask of 3 gives selectors 0 and 1, a mask of
// 2 gives selector 1 only.
template <typename Action>
void forEachSelector(std::span<const SharedSwitch> items, Action action) {
    for (const SharedSwitch& entry : items)
        for (std::uint8_t selector = 0; selector < 2; ++selector)
            if (entry.selectors & (1u << selector)) action(entry.item, selector);
}

// The consoles of the device's role that carry any of its pinned items: the
// device and every open console whose product plays the same role (two
// identical consoles), in slot order.
std::vector<int> roleConsoles(FlightPass& pass, const RolePinning& pinning, int device) {
    VormelDevices& devices = pass.devices();
    const auto role = roleOfProduct(static_cast<std::uint16_t>(devices.getPid(device)));
    // The device itself is in the list from the start, even if it carries none of the pinned items
    // or its product has no role.
    std::vector<int> consoles{device};
    forEachSelector(pinning.pinned, [&](std::uint16_t item, std::uint8_t selector) {
        for (int slot : devices.itemDeviceList(CLASS_DIGITAL_CONTROL, selector, item)) {
            // A console turns up once for each pinned item it carries, so those already listed are
            // skipped.
            if (std::ranges::find(consoles, slot) != consoles.end()) continue;
            if (role && roleOfProduct(static_cast<std::uint16_t>(devices.getPid(slot))) == role) consoles.push_back(slot);
        }
    });
    // `pinRole` compares this list with the stored one; in slot order, the same consoles compare
    // equal whatever order they were found in.
    std::ranges::sort(consoles);
    return consoles;
}

// Each pinned item follows the rule of its kind among the role's consoles
// that carry it.
void pinItems(VormelDevices& devices, const RolePinning& pinning, const std::vector<int>& consoles) {
    forEachSelector(pinning.pinned, [&](std::uint16_t item, std::uint8_t selector) {
        std::vector<int> owners;
        for (int slot : consoles)
            if (devices.deviceHasItem(slot, CLASS_DIGITAL_CONTROL, selector, item)) owners.push_back(slot);
        // An item that none of these consoles carries is left alone instead of being given an
        // empty owner list.
        if (!owners.empty()) devices.setDigitalControlOwners(selector, item, owners);
    });
}

// Makes the role and its consoles the active ones. Calling it again with the same result costs
// only the search for consoles.
void pinRole(FlightPass& pass, ActiveRole role, int device) {
    LampState& lamps = pass.state.lamps;
    // Without role data the console counts as one without FADEC.
    const RolePinning pinning = pinningOf(role, pass.context.roles && pass.context.roles->piston_d05c_present);
    std::vector<int> consoles = roleConsoles(pass, pinning, device);
    // The consoles are compared too, so an identical second console that is plugged in or removed
    // leads to a new pinning under the same role.
    if (lamps.activeRole == role && lamps.roleConsoles == consoles) return;
    // The old role's items go back first: the new role's lists need not
    // name them, and they would stay pinned to a console no longer asked.
    releaseRolePinning(pass);
    // Stored only after the release, which resets the role to none and empties the console list.
    lamps.activeRole = role;
    lamps.roleConsoles = std::move(consoles);
    VormelDevices& devices = pass.devices();
    pinItems(devices, pinning, lamps.roleConsoles);
    // These items get no owner at all, so the copies on the role's own consoles are silenced as
    // well.
    forEachSelector(pinning.silenced, [&](std::uint16_t item, std::uint8_t selector) {
        devices.setItemOwner(CLASS_DIGITAL_CONTROL, selector, item, kNobody);
    });
    // The pinned consoles' positions arrive on later passes; never awaited here.
    for (int slot : lamps.roleConsoles) devices.requestFullReport(slot);
}

// Engine types that pick a role when several consoles are open.
constexpr std::int32_t kRoleEngineTypes[] = {0, 1, 2, 4, 5, 8, 41};

}  // namespace

// Does nothing when no role is active, so it can be called repeatedly. Without a device model it
// returns early and leaves the stored role as it is.
void releaseRolePinning(FlightPass& pass) {
    ActiveRole& active = pass.state.lamps.activeRole;
    if (active == ActiveRole::kNone || !pass.context.devices) return;
    // Has to come before `active` is reset below: `active` refers to the stored role, and the
    // lists are looked up by it.
    const RolePinning pinning = pinningOf(active, pass.context.roles && pass.context.roles->piston_d05c_present);
    VormelDevices& devices = pass.devices();
    const auto giveBack = [&](std::uint16_t item, std::uint8_t selector) {
        devices.setItemOwner(CLASS_DIGITAL_CONTROL, selector, item, kNoOwner);
    };
    forEachSelector(pinning.pinned, giveBack);
    forEachSelector(pinning.silenced, giveBack);
    active = ActiveRole::kNone;
    pass.state.lamps.roleConsoles.clear();
}

// A single open console is pinned whatever the aircraft. With several, the engine type must be a
// listed one, and then Caravan mode or the fixed order further down decides. Where no choice is
// made, the earlier pinning stays in force.
void updateRoleDevices(FlightPass& pass, int piston, int turbo, int jet, int main, int caravan) {
    if (!pass.context.devices) return;
    struct Candidate {
        ActiveRole role;
        int device;
    };
    const std::array<Candidate, 5> byOrder = {{{ActiveRole::kMain, main},
                                               {ActiveRole::kPiston, piston},
                                               {ActiveRole::kTurbo, turbo},
                                               {ActiveRole::kCaravan, caravan},
                                               {ActiveRole::kJet, jet}}};
    // Slot 0 is a valid device, so presence is tested with >= 0.
    const auto present = std::count_if(byOrder.begin(), byOrder.end(), [](const Candidate& c) { return c.device >= 0; });
    if (present == 0) return;
    if (present == 1) {
        const Candidate& only = *std::find_if(byOrder.begin(), byOrder.end(), [](const Candidate& c) { return c.device >= 0; });
        pinRole(pass, only.role, only.device);
        return;
    }
    const std::int32_t* types = boundIntArray<"sim/aircraft/prop/acf_en_type">(pass.bindings()).getIntArray();
    // An unreadable engine type becomes -1, which is not in the list, so the function returns
    // without changing anything.
    const std::int32_t type = types ? types[0] : -1;
    if (std::find(std::begin(kRoleEngineTypes), std::end(kRoleEngineTypes), type) == std::end(kRoleEngineTypes)) return;
    if (pass.state.frame.caravanMode) {
        // In Caravan mode no other console stands in: if the Caravan one is absent, nothing is
        // pinned anew.
        if (caravan >= 0) pinRole(pass, ActiveRole::kCaravan, caravan);
        return;
    }
    // The first open console wins in the order turbo, jet, piston, main. With a piston console in
    // slot 1 and a turbo console in slot 3, the turbo one is pinned.
    for (const Candidate& c : {byOrder[2], byOrder[4], byOrder[1], byOrder[0]})
        if (c.device >= 0) {
            pinRole(pass, c.role, c.device);
            return;
        }
}

}  // namespace axo
