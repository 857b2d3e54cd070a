/*
 * A fixed table of panel rows is cut into groups that fit the device slots left by the demo
 * cockpit's own panels, and a row is turned into the panel description the emulation answers with.
 * The AXO_DEMO setting chooses the group, with 0 standing for none. Inputs are shared out once for
 * all groups, on first use, because what a row reports depends on the rows beside it; outputs are
 * added row by row when a description is built. Rows are recognised by their address in the table,
 * so callers must pass references to its elements and not copies.
 */
#include "democockpit/AllPagesPanels.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>

#include "democockpit/DemoCockpit.h"
#include "democockpit/PanelRecords.h"
#include "hidcore/base/AXODebug.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"

namespace axo::demo {

namespace {

constexpr std::uint8_t kLayout0 = 0, kLayout1 = 1, kLayout2 = 2, kLayout3 = 3;

// The items the pages' conditions ask for.
constexpr SelectorItem kAudioSelector1[] = {{CLASS_ENCODER, 5, 1}};            // S(3, 5) = 1
constexpr SelectorItem kAudioPanelSelector0[] = {{CLASS_ENCODER, 47, 0}};      // S(3, 47) = 0
constexpr SelectorItem kSwitch115And206[] = {{CLASS_DIGITAL_CONTROL, 115, 1}, {CLASS_DIGITAL_CONTROL, 206, 0}};
constexpr SelectorItem kSwitch206[] = {{CLASS_DIGITAL_CONTROL, 206, 0}};       // S(2, 206), no 115
constexpr SelectorItem kSwitch12[] = {{CLASS_DIGITAL_CONTROL, 12, 0}};         // S(2, 12) = 0
// Each of these becomes a further firmware unit of the same panel in allPagesPanelSpec, after the
// panel's own unit.
constexpr std::uint16_t kStackSlaves[] = {128, 144};

// The absent layout means that no layout record is sent at all, which differs from layout 0, which
// is sent as a value. A grid of zero rows marks a panel that takes no share of the grid breakers.
constexpr AllPagesPanelRow plain(std::uint16_t productId) { return {productId, std::nullopt, 0, {}, {}, {}}; }
constexpr AllPagesPanelRow withLayout(std::uint16_t productId, std::uint8_t layout) {
    return {productId, layout, 0, {}, {}, {}};
}
// The selector given here is the device's own and goes into the description's selector field; the
// selectors of the items stand in the item tables.
constexpr AllPagesPanelRow withSelector(std::uint16_t productId, std::uint8_t selector) {
    return {productId, std::nullopt, selector, {}, {}, {}};
}
constexpr AllPagesPanelRow carrying(std::uint16_t productId, std::span<const SelectorItem> items) {
    return {productId, std::nullopt, 0, items, {}, {}};
}
// Rows come before columns. The product of the two caps how many breakers the panel can take, and
// the columns decide where a line of the grid breaks.
constexpr AllPagesPanelRow withGrid(std::uint16_t productId, std::uint8_t rows, std::uint8_t columns) {
    return {productId, std::nullopt, 0, {}, {}, {rows, columns}};
}

// Every page the demo cockpit's own panels do not bring (they bring 132,
// 134, 140, 147-154, 158, 161, 171, 180, 186, 207, 216, 225, 237 and 250),
// pages in the comments.
constexpr AllPagesPanelRow kRows[] = {
    {0xC201, std::nullopt, 0, kSwitch115And206, kStackSlaves, {}},  // 134, 137, 167, 129
    plain(0xD067),                                       // 259
    plain(0xC202),                                       // 181
    plain(0xC203),                                       // 136
    plain(0xC206),                                       // 159
    plain(0xD000),                                       // 131
    withSelector(0xD003, 1),                             // 162
    withSelector(0xD003, 0),                             // 130
    plain(0xD005),                                       // 143
    plain(0xD006),                                       // 139
    carrying(0xD006, kSwitch12),                         // 182
    plain(0xD007),                                       // 141
    plain(0xD009),                                       // 146
    plain(0xD00A),                                       // 138
    carrying(0xD00B, kAudioPanelSelector0),              // 144, 161, 163
    carrying(0xD00F, kAudioSelector1),                   // 161, 164
    plain(0xD00D),                                       // 156
    plain(0xD00E),                                       // 157
    plain(0xD010),                                       // 166
    plain(0xD011),                                       // 165
    plain(0xD012),                                       // 133
    withLayout(0xD015, kLayout0),                        // 172
    withSelector(0xD016, 1),                             // 169
    withSelector(0xD016, 0),                             // 168
    plain(0xD018),                                       // 170
    plain(0xD019),                                       // 176
    plain(0xD01B),                                       // 173
    plain(0xD01C),                                       // 174
    withSelector(0xD022, 1),                             // 187
    withSelector(0xD022, 0),                             // 178
    plain(0xD024),                                       // 179
    plain(0xD025),                                       // 190
    plain(0xD027),                                       // 183
    withGrid(0xD029, 3, 12),                             // 188
    withGrid(0xD02E, 1, 19),                             // 192
    plain(0xD033),                                       // 194
    withGrid(0xD034, 9, 5),                              // 196
    plain(0xD036),                                       // 191
    plain(0xD038),                                       // 198
    plain(0xD039),                                       // 199
    plain(0xD03B),                                       // 195
    plain(0xD03C),                                       // 197
    plain(0xD040),                                       // 208, before 155: the Kodiak panel keeps PANEL LTS
    plain(0xD03D),                                       // 155
    plain(0xD042),                                       // 200
    plain(0xD043),                                       // 202
    plain(0xD044),                                       // 204
    plain(0xD045),                                       // 210
    plain(0xD048),                                       // 213
    plain(0xD049),                                       // 214
    plain(0xD04A),                                       // 215
    plain(0xD04C),                                       // 217
    plain(0xD04D),                                       // 218
    withLayout(0xD04E, kLayout1),                        // 227
    withLayout(0xD050, kLayout0),                        // 223
    withLayout(0xD050, kLayout1),                        // 224
    withLayout(0xD050, kLayout2),                        // 220
    withLayout(0xD050, kLayout3),                        // 222
    plain(0xD051),                                       // 201
    plain(0xD052),                                       // 226
    plain(0xD053),                                       // 238
    withLayout(0xD054, kLayout0),                        // 251
    plain(0xD056),                                       // 241
    withLayout(0xD057, kLayout1),                        // 252
    withLayout(0xD057, kLayout3),                        // 258
    withLayout(0xD058, kLayout0),                        // 239
    withLayout(0xD058, kLayout1),                        // 240
    plain(0xD059),                                       // 257
    withLayout(0xD05A, kLayout0),                        // 233
    withLayout(0xD05A, kLayout1),                        // 231
    plain(0xD05B),                                       // 235
    plain(0xD05C),                                       // 236
    plain(0xD05D),                                       // 249
    withGrid(0xD05E, 8, 17),                             // 245
    withGrid(0xD05F, 8, 17),                             // 247
    withGrid(0xD060, 8, 17),                             // 248
    plain(0xD061),                                       // 253
    withGrid(0xD064, 8, 17),                             // 244
    plain(0xD066),                                       // 261
    // In the last group: the 0xC201 stack of the first reports the same
    // item, which decides both panels' pages.
    carrying(0xD002, kSwitch206),                        // 135
};

// Led by a row that names no panel, so the table is never empty.
constexpr BoundPanelItem kBoundItems[] = {
    {0xFFFF, 0, 0, 0},
#include "democockpit/AllPagesBoundItems.inc"
};

// The breakers the grid panels report: one breaker of the test GUI's
// breaker-cell table per cell, none that the cockpit's own panels carry (a
// grid page shows only its own panel's breakers), every one in. The grid
// panels of a group divide them; the table holds 107, so the cells after a
// panel's share stay empty, as on a panel with fewer breakers than places.
struct GridBreaker {
    std::uint16_t item;
    // The selector the breaker is reported on. It plays no part in telling whether the breaker is
    // already taken, since keyOf leaves it out.
    std::uint8_t selector;
};
constexpr GridBreaker placed(std::uint16_t item) { return {item, 0}; }
// A breaker the test GUI reads at selector 1 only.
constexpr GridBreaker placedAt1(std::uint16_t item) { return {item, 1}; }
// The order matters: placeGridShare takes breakers from the top, so moving an entry shifts the
// cells of those after it and can move breakers from one panel of a group to another. The row
// comments count in lines of 17, so they match a panel's real rows only where its grid has 17
// columns and its share starts at the top.
constexpr GridBreaker kGridBreakers[] = {
    // row 1
    placed(CB_EBUS1), placed(CB_EBUS2), placed(CB_EBUS3), placed(CB_EBUS4), placed(CB_ELEC_GEN_CONTROL),
    placedAt1(CB_ELEC_GEN_CONTROL_R), placed(CB_PROP_TACH_L), placed(CB_BUS_TIE_PWR_R), placed(CB_BUS_TIE_PWR_BAT),
    placed(CB_PROP_TACH_R), placed(CB_OIL_P), placed(CB_OIL_PRESSURE_LEFT), placed(CB_OIL_PRESSURE_RIGHT),
    placed(CB_WARNS_LANDING_GEAR_POWER), placed(CB_AUTO_SERVO), placed(CB_PROP_DEICE), placed(CB_MFD_STALL_WARN),
    // row 2
    placed(CB_BATT_2), placed(CB_HOUR_METER), placed(CB_STBY_BATT), placed(CB_LDG_WARN), placed(CB_PFD),
    placed(CB_COM1_NAV1_GPS), placed(CB_COM2_NAV2_GPS), placed(CB_ENG_PROP_SYNC), placed(CB_ALT_FIELD),
    placed(CB_WARN_STALL_AP_ELT), placed(CB_NAV1), placed(CB_NAV2), placed(CB_BEACON_LTS), placed(CB_CABIN_LTS_PWR),
    placed(CB_BUS_AVN_1), placed(CB_BUS_AVN_2), placed(CB_ADC_AHRS_ESS),
    // row 3
    placed(CB_PFD_ESS), placed(CB_NAV1_ESS), placed(CB_ADC_AHRS), placed(CB_STDBY_IND_LTS), placed(CB_FIS),
    placed(CB_ADF), placed(CB_AVIONICS_DME), placed(CB_STARTER_RELAY_L), placed(CB_STARTER_RELAY_R),
    placed(CB_ANNUNCIATOR_LIGHTS), placed(CB_AFR_SENSOR_L), placed(CB_AFR_SENSOR_R), placed(CB_RADAR),
    placed(CB_STORM_SCOPE), placed(CB_TRAFFIC_ALERT), placed(CB_DATA_LINK), placed(CB_AIR_COND),
    // row 4
    placed(CB_AIR_COND_BLOWER), placed(CB_CABIN_HEAT), placed(CB_UTILITY_POWER), placed(CB_PFD_FAN),
    placed(CB_AVIONICS_FAN), placed(CB_GPS), placed(CB_DC_500), placed(CB_SAS), placed(CB_INST_LTS),
    placed(CB_COCKPIT_LTS), placed(CB_ENG_HEAT), placed(CB_CAUTION_LTS), placed(CB_ICS_PHONES),
    placed(CB_NIGHTSCANNER_CONT), placed(CB_NIGHTSCANNER_PWR), placed(CB_STEREO), placed(CB_CEL_TEL),
    // row 5
    placed(CB_COM2_NAV2), placed(CB_ADC), placed(CB_STALL_HEAT), placed(CB_PITOT_HEAT_R), placed(CB_ICE_VANE),
    placed(CB_ICE_VANE_R), placed(CB_ENG_AFM_INST), placed(CB_ENG_GAUGES), placed(CB_ICE_INSP_LIGHTS),
    placed(CB_AHRS), placed(CB_ICS_SPKR), placed(CB_CARGO_HOOK), placed(CB_FLOATS), placed(CB_LDG_LTS_CONT),
    placed(CB_AP), placed(CB_ALT_WARN), placed(CB_CED_AED),
    // row 6
    placed(CB_FADEC_B), placed(CB_SKY_TRAX), placed(CB_AUTO_FEATHER), placed(CB_CABIN_PRESS_CONTROL),
    placed(CB_BLEED_AIR_CONTROL_L), placed(CB_BLEED_AIR_CONTROL_R), placed(CB_BUS_1_L), placed(CB_BUS_1_R),
    placed(CB_BUS_2_L), placed(CB_BUS_2_R), placed(CB_BUS_3_L), placed(CB_BUS_3_R), placed(CB_BUS_4_L),
    placed(CB_BUS_4_R), placed(CB_FIRE_DETECT), placed(CB_FUEL_CROSSFEED), placed(CB_BUS_TIE_PWR_L),
    // row 7
    placed(CB_INST_ITT_L), placed(CB_INST_ITT_R), placed(CB_INST_FUELFLOW_L), placed(CB_INST_FUELFLOW_R),
    placed(CB_AFCS_SERVO),
};

// The scale ends an all-pages panel reports for a gauge: those of the
// instrument it stands for (per cent where a scale has no unit of its own).
struct GaugeScale {
    std::uint16_t item;
    // Both ends are signed, as some scales start below zero, such as the -4000 to 4000 of the VSI.
    std::int32_t rawMin;
    std::int32_t rawMax;
};
constexpr GaugeScale kGaugeScales[] = {
    {ANALOG_DISPLAY_FLAPS_GAUGE, 0, 100},          {ANALOG_DISPLAY_VSI, -4000, 4000},
    {ANALOG_DISPLAY_AUD_VOL_GAUGE, 0, 100},        {ANALOG_DISPLAY_GYRO_SUCTN_GAUGE, 0, 10},
    {ANALOG_DISPLAY_PNEUMTC_PRESS_GAUGE, 0, 20},   {ANALOG_DISPLAY_CABIN_AIR_TEMP_GAUGE, -30, 50},
    {ANALOG_DISPLAY_OXY_PRESS_GAUGE, 0, 2000},     {ANALOG_DISPLAY_GEN_VOLT_GAUGE, 20, 32},
    {ANALOG_DISPLAY_GEN_LOAD_GAUGE, 10, 110},      {ANALOG_DISPLAY_BATT_VOLT_GAUGE, 0, 30},
    {ANALOG_DISPLAY_BATT_AMP_GAUGE, 10, 60},       {ANALOG_DISPLAY_TPL_FED_VOLTS_GAUGE, 0, 30},
    {ANALOG_DISPLAY_EXT_VOLTS_GAUGE, 0, 30},       {ANALOG_DISPLAY_PROP_AMPS_GAUGE, 0, 30},
    {ANALOG_DISPLAY_FUEL_GAUGE, 0, 100},           {ANALOG_DISPLAY_CABIN_CLIMB_GAUGE, -3000, 3000},
    {ANALOG_DISPLAY_CABIN_ALT_GAUGE, 0, 20000},    {ANALOG_DISPLAY_KINGAIR_VOLT_METER, 0, 30},
    {ANALOG_DISPLAY_ENGINE_TORQUE_GAUGE, 0, 100},  {ANALOG_DISPLAY_PROP_RPM_GAUGE, 0, 2200},
    {ANALOG_DISPLAY_ITT_GAUGE, 0, 1000},           {ANALOG_DISPLAY_NG_PERCENT_RPM_GAUGE, 0, 110},
    {ANALOG_DISPLAY_OIL_PRESS_GAUGE, 0, 200},      {ANALOG_DISPLAY_OIL_TEMP_GAUGE, -40, 150},
    {ANALOG_DISPLAY_FUEL_FLOW_GAUGE, 0, 800},      {ANALOG_DISPLAY_VOLT_AMP_METER_GAUGE, 0, 30},
    {ANALOG_DISPLAY_AC_VOLTS, 0, 150},             {ANALOG_DISPLAY_AC_FREQ, 0, 500},
    {ANALOG_DISPLAY_PROP_SYNCHROPHASER_RPH, -50, 50},
};
// The fallback of scaleOf. Its item number is never compared with anything; only the two ends are
// used.
constexpr GaugeScale kPerCent{0, 0, 100};

// The result refers to a constant of this file, so it stays valid after the call. An item without
// an entry is no error and gets 0 to 100.
const GaugeScale& scaleOf(std::uint16_t item) {
    for (const GaugeScale& scale : kGaugeScales) {
        if (scale.item == item) return scale;
    }
    return kPerCent;
}

// Only analog displays carry scale ends; an output of another class is announced by class,
// selector and item alone. ANALOG_DISPLAY_ITT_GAUGE, for example, is announced with 0 and 1000.
InputRecord outputRecord(const BoundPanelItem& bound) {
    if (bound.itemClass != CLASS_ANALOG_DISPLAY) return supportedItem(bound.itemClass, bound.selector, bound.item);
    const GaugeScale& scale = scaleOf(bound.item);
    return supportedGauge(bound.selector, bound.item, scale.rawMin, scale.rawMax);
}

// One stamp serves for the panel's own unit and for its slave units, so they all report the same
// date and version.
constexpr FirmwareStamp kFirmware{2024, 6, 3, 1, 0};

// An input is one item to the library on its selector, whichever panel
// reports it: a change on one panel would show on the pages of every other
// that carries it; and the test GUI's bound items read an item on each of
// their selectors and paint one view for all. So a row leaves out the
// inputs that the cockpit's own panels or an earlier row of its group carry
// on any selector (but the items its pages' conditions ask for), and the
// grid panels of a group divide the grid breakers among them, each placing
// its share in reading order of its own grid.
using InputKey = std::pair<std::uint8_t, std::uint16_t>;  // class, item

struct ReportedInputs {
    std::vector<PanelItem> inputs;  // the selector items, the grid breakers, the bound inputs
    // These are also part of inputs. They are kept apart as well so that allPagesGridBreakers can
    // return the placed breakers, with their row and column, without searching for them.
    std::vector<PanelItem> gridBreakers;
};

// The selector is left out on purpose: the same item on selectors 0 and 1 yields one key, so
// taking it on one selector takes it on both.
InputKey keyOf(const PanelItem& item) { return {item.itemClass, item.item}; }

// Each group starts from this set, so the cockpit's own panels come before the rows of every
// group.
std::set<InputKey> ownPanelsInputs() {
    std::set<InputKey> taken;
    for (const DemoPanelRow& own : demoPanelRows()) {
        for (const PanelItem& item : own.items) taken.insert(keyOf(item));
    }
    return taken;
}

// Places up to share breakers, or as many as the grid has cells if that is fewer, and marks them
// in taken so that the next grid goes on with others. The cell follows from the count placed so
// far: with 17 columns, the breaker placed when 20 are in gets row 20 / 17 + 1 = 2 and column 20 %
// 17 + 1 = 4.
std::vector<PanelItem> placeGridShare(const AllPagesPanelRow& row, std::size_t share, std::set<InputKey>& taken) {
    std::vector<PanelItem> placed;
    const std::size_t cells = std::size_t{row.breakerGrid.rows} * row.breakerGrid.columns;
    for (const GridBreaker& breaker : kGridBreakers) {
        // The test stands before the insert, so a breaker that no longer fits is not marked as
        // taken and is left for the next grid. With a grid of no cells it also ends the loop
        // before the divisions by the column count.
        if (placed.size() == std::min(share, cells)) break;
        const PanelItem item{CLASS_CIRCUIT_BREAKER, breaker.selector, breaker.item, 0};
        // A breaker that is already taken is passed over without using up a cell, so the grid
        // fills without gaps and the share counts breakers placed, not entries looked at.
        if (!taken.insert(keyOf(item)).second) continue;
        const auto at = placed.size();
        placed.push_back({CLASS_CIRCUIT_BREAKER, breaker.selector, breaker.item, 0,
                          static_cast<std::uint8_t>(at / row.breakerGrid.columns + 1),
                          static_cast<std::uint8_t>(at % row.breakerGrid.columns + 1)});
    }
    return placed;
}

// The items the rows' pages' conditions ask for first, then each row's bound
// inputs, then the grid panels' shares of what is left of the grid breakers.
void addGroupInputs(std::span<const AllPagesPanelRow> group, std::vector<ReportedInputs>& made) {
    const std::span<const AllPagesPanelRow> rows = allPagesPanelRows();
    // The index is the distance from the start of the table. This works because a group is a part
    // of that same table; a row held in another container would give a meaningless index.
    const auto indexOf = [&](const AllPagesPanelRow& row) { return static_cast<std::size_t>(&row - rows.data()); };
    std::set<InputKey> taken = ownPanelsInputs();
    // This pass covers the whole group before any bound input is added. A bound input of an early
    // row thus gives way to a condition item of a later row, which would otherwise find its item
    // reported twice.
    for (const AllPagesPanelRow& row : group) {
        for (const SelectorItem& decides : row.selectorItems) {
            // Added without asking taken: a page's condition needs its item on this very panel,
            // even when another panel carries it too.
            made[indexOf(row)].inputs.push_back({decides.itemClass, decides.selector, decides.item, 0});
            taken.insert(keyOf(made[indexOf(row)].inputs.back()));
        }
    }
    for (const AllPagesPanelRow& row : group) {
        ReportedInputs& reported = made[indexOf(row)];
        // Without this set a row would be shut out by its own entries. If it binds an item on
        // selectors 0 and 1, the first puts the key into taken, and the second is still accepted
        // because the key is in own; a later row binding that item gets neither.
        std::set<InputKey> own;  // what this row carries already, on another of its selectors too
        for (const PanelItem& item : reported.inputs) own.insert(keyOf(item));
        for (const BoundPanelItem& bound : allPagesBoundItems()) {
            // Output classes are skipped here and picked up by allPagesPanelSpec with the opposite
            // test, so each bound item of a row is handled as either an input or an output.
            if (bound.row != indexOf(row) || !isInputClass(bound.itemClass)) continue;
            const PanelItem item{bound.itemClass, bound.selector, bound.item, 0};
            if (!own.contains(keyOf(item)) && taken.contains(keyOf(item))) continue;
            own.insert(keyOf(item));
            taken.insert(keyOf(item));
            reported.inputs.push_back(item);
        }
    }
    // The number of grid panels in this group, by which the breaker table is divided. It can be 0,
    // but the division below is reached only for a row that has a grid, and then it is at least 1.
    const auto grids = static_cast<std::size_t>(
        std::count_if(group.begin(), group.end(), [](const AllPagesPanelRow& row) { return row.breakerGrid.rows > 0; }));
    // The grids come last, so breakers that a condition or a bound input has claimed are already
    // in taken and are not placed a second time.
    for (const AllPagesPanelRow& row : group) {
        if (row.breakerGrid.rows == 0) continue;
        ReportedInputs& reported = made[indexOf(row)];
        // The division rounds down and the share is the same for each grid. With four grids, 107 /
        // 4 gives 26: a grid of 3 by 12 takes 26 of its 36 cells, while one of 1 by 19 stops at
        // 19. What a small grid cannot hold does not enlarge the share of the others.
        reported.gridBreakers = placeGridShare(row, std::size(kGridBreakers) / grids, taken);
        reported.inputs.insert(reported.inputs.end(), reported.gridBreakers.begin(), reported.gridBreakers.end());
    }
}

// The inputs of all rows are worked out together on the first call and kept for the life of the
// program, because a row's share depends on the earlier rows of its group. Later calls just look
// up the row by its position, and the reference returned stays valid.
const ReportedInputs& reportedOf(const AllPagesPanelRow& row) {
    static const std::vector<ReportedInputs> made = [] {
        std::vector<ReportedInputs> inputs(allPagesPanelRows().size());
        const std::size_t room = DemoCockpit::kTestGuiDeviceSlots - demoPanelRows().size();
        // Each group gets its own taken set inside addGroupInputs, so an item used in group 1 can
        // appear again in group 2. The room must be computed as in allPagesGroupCount, or the last
        // groups would not cover the rest of the table.
        for (int group = 1; group <= allPagesGroupCount(); ++group) addGroupInputs(allPagesRowsOfGroup(group, room), inputs);
        return inputs;
    }();
    return made.at(static_cast<std::size_t>(&row - allPagesPanelRows().data()));
}

}  // namespace

std::span<const AllPagesPanelRow> allPagesPanelRows() { return kRows; }
// Drops the leading row that names no panel, so callers see an empty span when the included list
// has no entries.
std::span<const BoundPanelItem> allPagesBoundItems() { return std::span(kBoundItems).subspan(1); }

int allPagesGroupCount() {
    const std::size_t room = DemoCockpit::kTestGuiDeviceSlots - demoPanelRows().size();
    // Rounds up, so that a partly filled last group counts: 20 rows with room for 8 give (20 + 7)
    // / 8 = 3 groups, of 8, 8 and 4 rows. The room is the divisor, so there must be more device
    // slots than panels of the cockpit's own.
    return static_cast<int>((allPagesPanelRows().size() + room - 1) / room);
}

// Three outcomes are kept apart: 0 for an empty setting, which asks for no group, a number from 1
// up for a valid group, and no value for a setting to be refused. The comparison is exact, so
// "ALL" is refused.
std::optional<int> allPagesGroup(std::string_view setting) {
    if (setting.empty()) return 0;
    if (setting == "all") return 1;
    if (!setting.starts_with("all:")) return std::nullopt;
    // Four is the length of "all:"; what remains should be the number alone.
    setting.remove_prefix(4);
    int group = 0;
    const auto [end, error] = std::from_chars(setting.data(), setting.data() + setting.size(), group);
    // Parsing must succeed and also use up the text: "all:2x" stops at the x and is refused,
    // "all:" has no digits, and a number too large for an int comes back as an error. "all:-1"
    // does parse, and is turned down by the range test below.
    const bool whole = error == std::errc{} && end == setting.data() + setting.size();
    if (!whole || group < 1 || group > allPagesGroupCount()) return std::nullopt;
    return group;
}

// Lists the accepted settings from the current group count, so it keeps up with the table. With
// two groups it reads "accepted: all, all:1, all:2."
std::string refusedAllPagesSetting(std::string_view setting) {
    std::string line = "AXO_DEMO=" + std::string(setting) + " names no group of all-pages panels; accepted: all";
    for (int group = 1; group <= allPagesGroupCount(); ++group) line += ", all:" + std::to_string(group);
    return line + ". The demo cockpit runs without them.";
}

int allPagesGroupOfEnvironment() {
    const char* setting = std::getenv("AXO_DEMO");
    // An unset variable counts the same as an empty one: no extra panels and no message.
    if (!setting) return 0;
    if (const std::optional<int> group = allPagesGroup(setting)) return *group;
    const std::string line = refusedAllPagesSetting(setting);
    std::fprintf(stderr, "%s\n", line.c_str());
    // The line goes through "%s" because it contains the setting as typed, and a per cent sign in
    // it would otherwise be read as a format.
    debugMessage("%s", line.c_str());
    return 0;
}

// Groups count from 1 and follow each other in table order: with room for 8, group 2 is the rows
// at index 8 to 15. Group 0 gives an empty span, so the result of allPagesGroupOfEnvironment can
// be passed in as it is.
std::span<const AllPagesPanelRow> allPagesRowsOfGroup(int group, std::size_t room) {
    const std::span<const AllPagesPanelRow> rows = allPagesPanelRows();
    if (group < 1 || room == 0) return {};
    const std::size_t first = static_cast<std::size_t>(group - 1) * room;
    // A group past the end gives an empty span; subspan with a start beyond the table would be
    // undefined.
    if (first >= rows.size()) return {};
    return rows.subspan(first, std::min(room, rows.size() - first));
}

std::vector<PanelItem> allPagesGridBreakers(const AllPagesPanelRow& row) { return reportedOf(row).gridBreakers; }

// Holds the condition items first, then the bound inputs, then the grid breakers. The caller gets
// its own copy, so changing it leaves the stored list alone.
std::vector<PanelItem> allPagesPanelInputs(const AllPagesPanelRow& row) { return reportedOf(row).inputs; }

// Puts together what one panel reports. The row must be an element of the table, since its
// position selects both its stored inputs and its entries among the bound items.
PanelSpec allPagesPanelSpec(const AllPagesPanelRow& row) {
    PanelSpec spec;
    spec.productId = row.productId;
    spec.selector = row.deviceSelector;
    spec.items = allPagesPanelInputs(row);
    const std::size_t index = static_cast<std::size_t>(&row - allPagesPanelRows().data());
    std::vector<InputRecord> outputs;
    for (const BoundPanelItem& bound : allPagesBoundItems()) {
        if (bound.row == index && !isInputClass(bound.itemClass)) outputs.push_back(outputRecord(bound));
    }
    // The inputs are announced from spec.items, which must be filled by now. The outputs are
    // appended to the firmware records directly and never enter spec.items, so they are announced
    // as supported without being listed as items of the panel.
    announceItems(spec);
    spec.firmwareRecords.insert(spec.firmwareRecords.end(), outputs.begin(), outputs.end());
    // The test asks whether a layout is given, not whether it is nonzero, so layout 0 is sent as
    // well.
    if (row.layout) spec.firmwareRecords.push_back(metadataRecord(METADATA_LAYOUT_SELECTION, *row.layout));
    addFirmwareUnit(spec, row.productId, kFirmware.year, kFirmware.month, kFirmware.day, kFirmware.major,
                    kFirmware.minor);
    for (std::uint16_t kind : row.slaveKinds)
        addFirmwareUnit(spec, kind, kFirmware.year, kFirmware.month, kFirmware.day, kFirmware.major, kFirmware.minor);
    return spec;
}

}  // namespace axo::demo
