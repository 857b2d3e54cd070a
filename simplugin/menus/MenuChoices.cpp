/*
 * Carries menu choices between the configuration and PluginMenus, with one table giving both
 * directions the same rows and order. On restore, a value found in the file goes through the same
 * PluginMenus handler as a user's choice; on store, the current value is read back and written
 * under its row's id. The order matters: the standard layout comes before the type and positions,
 * because applying a layout unassigns every lever.
 */
#include "simplugin/menus/MenuChoices.h"

#include "hidcore/base/AXODebug.h"
#include "hidcore/config/ConfigurationFile.h"
#include "simplugin/menus/PluginMenus.h"

#include <array>

namespace axo {

namespace {

// Where a setting goes: a single-value menu, the standard layout or a lever
// position (0 the aircraft type).
struct ChoiceRow {
    int id;
    const char* label;
    enum Target { Single, Standard, Position } target;
    int which;  // the SingleMenu or the position
};

// Index of the TQ_TYPE row in the table below, so it must move with any row added or removed ahead
// of it.
constexpr int kFirstCustomRow = 6;  // the rows read only for the custom layout

constexpr std::array<ChoiceRow, 13> kChoiceRows = {{
    {4000, "TRIM_TURNS_MENU_INDEX", ChoiceRow::Single, static_cast<int>(SingleMenu::TrimHandTurns)},
    {11000, "AIRSPEED_KNOB", ChoiceRow::Single, static_cast<int>(SingleMenu::AirspeedKnob)},
    {8000, "AI_REFERENCE", ChoiceRow::Single, static_cast<int>(SingleMenu::AiReference)},
    {7000, "YOKE_BUTTON", ChoiceRow::Single, static_cast<int>(SingleMenu::YokeButton)},
    {2000, "ALT_AIR", ChoiceRow::Single, static_cast<int>(SingleMenu::AlternateAir)},
    {1100, "STD_TQ_MENU", ChoiceRow::Standard, 0},
    {1050, "TQ_TYPE", ChoiceRow::Position, 0},
    {1001, "TQ_POS_1", ChoiceRow::Position, 1},
    {1002, "TQ_POS_2", ChoiceRow::Position, 2},
    {1003, "TQ_POS_3", ChoiceRow::Position, 3},
    {1004, "TQ_POS_4", ChoiceRow::Position, 4},
    {1005, "TQ_POS_5", ChoiceRow::Position, 5},
    {1006, "TQ_POS_6", ChoiceRow::Position, 6},
}};

void apply(PluginMenus& menus, const ChoiceRow& row, int value) {
    switch (row.target) {
        case ChoiceRow::Single: return menus.chooseSingleValue(static_cast<SingleMenu>(row.which), value);
        case ChoiceRow::Standard: return menus.applyStandardLayout(value);
        case ChoiceRow::Position: return menus.chooseCustomPosition(row.which, value);
    }
}

// A position row leaves the switch for the last return, where 0 reads the aircraft type and 1 to 6
// read the levers.
int current(const PluginMenus& menus, const ChoiceRow& row) {
    switch (row.target) {
        case ChoiceRow::Single: return menus.value(static_cast<SingleMenu>(row.which));
        case ChoiceRow::Standard: return menus.standardThrottleQuadrant();
        case ChoiceRow::Position: break;
    }
    return menus.levers().function(row.which);
}

// A setting without a name table accepts any number; only a table that lacks the value refuses it.
bool nameable(const ConfigurationFile& config, int id, int value) {
    const IdNameTable* names = config.valueNamesForId(id);
    const char* name = nullptr;
    return !names || names->nameForId(value, name);
}

void restoreEachChoice(PluginMenus& menus, const ConfigurationFile& config) {
    for (std::size_t i = 0; i < kChoiceRows.size(); ++i) {
        // Row 5 has been applied by now, so the layout in force decides, not the one built at
        // start. Positions restored over a standard layout would turn it into CUSTOM.
        if (i == kFirstCustomRow && menus.standardThrottleQuadrant() != menus.customThrottleQuadrant()) return;
        const ChoiceRow& row = kChoiceRows[i];
        int value = current(menus, row);  // kept, and logged, when the file's text is refused
        // Skipping the handler matters: applying the built layout again would make the
        // airport-loaded handling due.
        if (!config.getIntById(row.id, 1, value)) continue;
        debugMessage("%s value: %d\n", row.label, value);
        apply(menus, row, value);
    }
}

}  // namespace

void restoreMenuChoices(PluginMenus& menus, const ConfigurationFile& config) {
    // The layout and its positions are one restore: the airport-loaded
    // handling (every breaker cleared, every output refreshed) runs once.
    menus.holdAirportLoaded();
    restoreEachChoice(menus, config);
    // Runs nothing when no layout or position was applied, since only those make the handling due.
    menus.releaseAirportLoaded();
}

void storeMenuChoices(const PluginMenus& menus, ConfigurationFile& config) {
    for (const ChoiceRow& row : kChoiceRows) {
        const int value = current(menus, row);
        if (!nameable(config, row.id, value)) {
            debugMessage("%s value %d has no name: not written.\n", row.label, value);
        } else if (config.setIntById(row.id, 1, value)) {
            debugMessage("%s value set: %d\n", row.label, value);
        } else {
            debugMessage("%s value %d not written.\n", row.label, value);
        }
    }
}

}  // namespace axo
