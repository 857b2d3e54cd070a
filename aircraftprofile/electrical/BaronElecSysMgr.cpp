/*
 * Builds the Baron's fixed electrical network on top of AXOElecSysMgr. The wiring is written as
 * rows of one feeder and the nodes it feeds, and is flattened at compile time into a list of
 * single links. Create logs its call, allocates the nodes and, only if that worked, calls
 * buildNetwork, which clears the nodes and adds the links. buildNetwork can be called again later
 * to return to this wiring.
 */
#include "aircraftprofile/electrical/BaronElecSysMgr.h"

#include "aircraftprofile/electrical/BaronNodes.h"
#include "hidcore/base/AXODebug.h"
#include "hidcore/names/ItemIds.h"

#include <cstddef>

namespace axo {
namespace {

// Gives the Baron number of an EITEM_* node in the width the rows store; the highest is 167. The
// CB_* names need no conversion because a breaker's id is its node number.
constexpr std::int16_t n(ElecItemNode node) { return static_cast<std::int16_t>(baronNode(node)); }

// One row per feeder, in the order each first feeds a node; the fed nodes of
// a row in link order, which is the order of the feeder's load list.
struct FeederRow {
    std::int16_t feeder;
    // Sized for the longest row, main bus 2 with 22 nodes. Shorter rows are padded with 0, which
    // is itself a node number, so count has to mark the end.
    std::int16_t fed[22];
    int count;
};

// Row order also sets the order of a node's sources. The crossfeed row stands between those of
// CB_EBUS1 and CB_EBUS2, so main bus 1 lists CB_EBUS1 first while main bus 2 lists the crossfeed
// first.
constexpr FeederRow kBaronFeeders[] = {
    {n(EITEM_BATTERY_1), {CB_BATT_1, CB_EBUS1}, 2},
    {n(EITEM_SIM_PROG_POWER), {CB_BATT_1, CB_ALT_1, CB_BATT_2, CB_ALT_2}, 4},
    {CB_ALT_1, {n(EITEM_ALT_GEN_1)}, 1},
    {n(EITEM_BATTERY_2), {CB_BATT_2, CB_EBUS2}, 2},
    {CB_ALT_2, {n(EITEM_ALT_GEN_2)}, 1},
    {n(EITEM_ALT_GEN_1), {CB_EBUS1}, 1},
    {n(EITEM_ALT_GEN_2), {CB_EBUS2}, 1},
    {CB_EBUS1, {n(EITEM_MAIN_BUS_1)}, 1},
    {n(EITEM_CROSSFEED_BUS_1), {n(EITEM_MAIN_BUS_1), n(EITEM_MAIN_BUS_2)}, 2},
    {CB_EBUS2, {n(EITEM_MAIN_BUS_2)}, 1},
    {n(EITEM_MAIN_BUS_1),
     {CB_STARTER_RELAY_L, CB_FUEL_PUMP_L, CB_PITOT_HEAT, CB_AIR_COND, CB_AIR_COND_BLOWER, CB_LDG_GR_POS_LTS,
      CB_BEACON_LTS, CB_LDG_LTS, CB_CABIN_LTS_PWR, CB_FLAPS, CB_STROBE_LTS, CB_PANEL_LTS, CB_AFR_SENSOR_L, CB_PFD,
      CB_PFD_FAN, CB_BUS_AVN_1, CB_AVIONICS_MASTER},
     17},
    {CB_BUS_AVN_1, {n(EITEM_AVIONICS_BUS_1)}, 1},
    {n(EITEM_AVIONICS_BUS_1), {CB_MFD, CB_ADC_AHRS, CB_COM_1, CB_NAV1, CB_XPNDR, CB_ADF}, 6},
    {n(EITEM_MAIN_BUS_2),
     {CB_STARTER_RELAY_R, CB_FUEL_PUMP_R, CB_NAV_LTS, CB_TAXI_LTS, CB_BUS_AVN_2, CB_STBY_HORIZ, CB_HOUR_METER,
      CB_ELEC_FLAP_MOTOR, CB_ELEC_FLAP_CONTROL, CB_STALL_WARN, CB_WARNS_LANDING_GEAR_IND,
      CB_WARNS_LANDING_GEAR_POWER, CB_LDG_GEAR, CB_ANTI_ICE, CB_CLOCK, CB_LDG_GEAR_RELAY, CB_CABIN_HEAT,
      CB_ENG_PROP_SYNC, CB_AFR_SENSOR_R, CB_UTILITY_POWER, CB_ANNUNCIATOR_LIGHTS, CB_LDG_WARN},
     22},
    {CB_BUS_AVN_2, {n(EITEM_AVIONICS_BUS_2)}, 1},
    {n(EITEM_AVIONICS_BUS_2),
     {CB_MFD, CB_AFR_SENSOR_R, CB_NAV2, CB_COM_2, CB_AUDIO_PANEL, CB_AVIONICS_DME, CB_RADAR, CB_STORM_SCOPE,
      CB_TRAFFIC_ALERT, CB_AVIONICS_FAN, CB_AUTO_PILOT, CB_AUTO_SERVO, CB_AUDIO_MARKER, CB_DATA_LINK},
     14},
};

// Sums the rows at compile time because the size of the link array must be a constant.
constexpr std::size_t kBaronLinkCount = [] {
    std::size_t count = 0;
    for (const FeederRow& row : kBaronFeeders) count += static_cast<std::size_t>(row.count);
    return count;
}();
static_assert(kBaronLinkCount == 77);

// Turns the rows into (fed node, feeder) pairs: the first row gives CB_BATT_1 and CB_EBUS1 fed by
// battery 1, and the third link is CB_BATT_1 again, fed by EITEM_SIM_PROG_POWER. The index ends
// exactly at kBaronLinkCount, which sums the same counts.
constexpr auto kBaronLinks = [] {
    std::array<ElecLink, kBaronLinkCount> links{};
    std::size_t next = 0;
    for (const FeederRow& row : kBaronFeeders)
        for (int i = 0; i < row.count; ++i) links[next++] = {row.fed[i], row.feeder};
    return links;
}();

const BuiltInNetwork kBaronNetwork{"Baron G58 Electrical system.", kBaronLinks, {}};

}  // namespace

const BuiltInNetwork& baronNetwork() { return kBaronNetwork; }

int BaronElecSysMgr::Create(ElecItemModel* devices, ConfigurationFile* config, long count) {
    // Logged before the arguments are checked, so a refused call leaves its line as well.
    debugMessage("Enter BaronElecSysMgr::Create(%08zX, %08zX, %ld)", reinterpret_cast<std::size_t>(devices),
                 reinterpret_cast<std::size_t>(config), count);
    // kUnused lets a null configuration through; a null item model is still refused.
    const int result = allocate(devices, config, count, ConfigurationUse::kUnused);
    return result == kElecOk ? buildNetwork() : result;
}

int BaronElecSysMgr::buildNetwork() {
    // Has to run first, or links from an earlier build or a systems file would remain beside the
    // Baron ones.
    resetNodes();
    buildBuiltIn(kBaronNetwork, false);
    return kElecOk;
}

}  // namespace axo
