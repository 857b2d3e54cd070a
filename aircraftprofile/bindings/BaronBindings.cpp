/*
 * Links the Baron's circuit breakers to the simulator's failure datarefs. A constant table pairs a
 * node with a row of the binding table, given as a name and an occurrence, and compile-time checks
 * resolve each pair, so a mistyped name or a wrong total stops the build. At start the attach
 * function walks the table in order and hands the network the address of each row's binding
 * object. Those objects need no dataref yet and gain one when the bindings are bound, so the
 * BaronBindings must stay in place for as long as the network uses them.
 */
#include "aircraftprofile/bindings/BaronBindings.h"

#include "hidcore/names/ItemIds.h"
#include "simplugin/electrical/AXOElecSysMgr.h"

#include <iterator>

namespace axo {
namespace {

// A version pair is named by its name below 10000; "rel_nav1", "rel_nav2"
// and "rel_xpndr" alone are the objects bound to that name in every version.
constexpr FailureAttachment kAttachments[] = {
    {CB_BATT_1, "sim/operation/failures/rel_g_bat1", 1},
    {CB_BATT_2, "sim/operation/failures/rel_g_bat2", 1},
    {CB_ALT_1, "sim/operation/failures/rel_genera0", 1},
    {CB_ALT_1, "sim/operation/failures/rel_g_gen1", 1},
    {CB_ALT_2, "sim/operation/failures/rel_genera1", 1},
    {CB_ALT_2, "sim/operation/failures/rel_g_gen2", 1},
    {CB_BUS_AVN_1, "sim/operation/failures/rel_g_gia1", 1},
    {CB_BUS_AVN_2, "sim/operation/failures/rel_g_gia2", 1},
    {CB_PFD, "sim/operation/failures/rel_efis_1", 1},
    {CB_MFD, "sim/operation/failures/rel_efis_2", 1},
    {CB_LDG_GEAR_RELAY, "sim/operation/failures/rel_gear_act", 1},
    {CB_ENG_PROP_SYNC, "sim/operation/failures/rel_prop_sync", 1},
    {CB_NAV1, "sim/operation/failures/rel_g_navrad1", 1},
    {CB_NAV1, "sim/operation/failures/rel_nav1", 1},
    {CB_NAV1_ESS, "sim/operation/failures/rel_g_navrad1", 1},
    {CB_NAV1_ESS, "sim/operation/failures/rel_nav1", 1},
    {CB_NAV2, "sim/operation/failures/rel_g_navrad2", 1},
    {CB_NAV2, "sim/operation/failures/rel_nav2", 1},
    {CB_BEACON_LTS, "sim/operation/failures/rel_lites_beac", 1},
    {CB_CABIN_LTS_PWR, "sim/operation/failures/rel_clights", 2},
    {CB_AHRS, "sim/operation/failures/rel_g_arthorz", 1},
    {CB_ADC_AHRS, "sim/operation/failures/rel_adc_comp", 1},
    {CB_ADF, "sim/operation/failures/rel_adf1", 1},
    {CB_ADF, "sim/operation/failures/rel_dme", 1},
    {CB_COM_1, "sim/operation/failures/rel_g_comrad1", 1},
    {CB_GPS_NAV_1, "sim/operation/failures/rel_gps", 1},
    {CB_XPNDR, "sim/operation/failures/rel_xpndr", 1},
    {CB_XPNDR, "sim/operation/failures/rel_g_xpndr", 1},
    {CB_GPS_NAV_2, "sim/operation/failures/rel_g_gps2", 1},
    {CB_COM_2, "sim/operation/failures/rel_g_comrad2", 1},
    {CB_AUDIO_MARKER, "sim/operation/failures/rel_marker", 1},
    {CB_AUTO_SERVO, "sim/operation/failures/rel_otto", 1},
    {CB_AUTO_SERVO, "sim/operation/failures/rel_auto_servos", 1},
    {CB_ELEC_FLAP_CONTROL, "sim/operation/failures/rel_flap_act", 1},
    {CB_ELEC_FLAP_MOTOR, "sim/operation/failures/rel_flap_act", 1},
    {CB_LDG_GEAR, "sim/operation/failures/rel_gear_act", 1},
    {CB_LDG_GR_POS_LTS, "sim/operation/failures/rel_gear_ind", 1},
    {CB_FUEL_PUMP_L, "sim/operation/failures/rel_ele_fuepmp0", 1},
    {CB_FUEL_PUMP_R, "sim/operation/failures/rel_ele_fuepmp1", 1},
    {CB_ANTI_ICE, "sim/operation/failures/rel_ice_surf_boot", 1},
    {CB_ANTI_ICE, "sim/operation/failures/rel_ice_surf_heat", 1},
    {CB_ANTI_ICE, "sim/operation/failures/rel_ice_surf_heat2", 1},
    {CB_STALL_WARN, "sim/operation/failures/rel_stall_warn", 1},
    {CB_TRIM_ELV, "sim/operation/failures/rel_trim_elv", 1},
    {CB_PITOT_HEAT, "sim/operation/failures/rel_ice_pitot_heat1", 1},
    {CB_PITOT_HEAT, "sim/operation/failures/rel_ice_pitot_heat2", 1},
    {CB_NAV_LTS, "sim/operation/failures/rel_lites_nav", 1},
    {CB_TAXI_LTS, "sim/operation/failures/rel_lites_taxi", 1},
    {CB_LDG_LTS, "sim/operation/failures/rel_lites_land", 1},
    {CB_LDG_TAXI_LTS, "sim/operation/failures/rel_lites_taxi", 1},
    {CB_LDG_TAXI_LTS, "sim/operation/failures/rel_lites_land", 1},
    {CB_STROBE_LTS, "sim/operation/failures/rel_lites_strobe", 1},
    {CB_PANEL_LTS, "sim/operation/failures/rel_lites_ins", 1},
    {CB_PANEL_LTS, "sim/operation/failures/rel_clights", 1},
    {CB_PANEL_LTS, "sim/operation/failures/rel_lites_hud", 1},
    {CB_PROP_DEICE, "sim/operation/failures/rel_ice_prop_heat", 1},
    {CB_PROP_DEICE, "sim/operation/failures/rel_ice_prop_heat2", 1},
    {CB_STBY_HORIZ, "sim/operation/failures/rel_cop_ahz", 1},
    {CB_LDG_WARN, "sim/operation/failures/rel_gear_warning", 1},
    {CB_AIR_COND, "sim/operation/failures/rel_HVAC", 1},
    {CB_STARTER_RELAY_L, "sim/operation/failures/rel_startr0", 1},
    {CB_STARTER_RELAY_R, "sim/operation/failures/rel_startr1", 1},
    {CB_ANNUNCIATOR_LIGHTS, "sim/operation/failures/rel_gear_ind", 1},
    {CB_AVIONICS_DME, "sim/operation/failures/rel_dme", 1},
};

// Resolves each attachment the same way attachFailureDatarefs does at run time. The class has to
// be kInt because that function fetches the object with intAt.
constexpr bool everyAttachmentIsAnIntRow() {
    for (const FailureAttachment& attachment : kAttachments) {
        // The occurrence tells apart rows that bind the same name: CB_CABIN_LTS_PWR takes the
        // second rel_clights object and CB_PANEL_LTS the first.
        const size_t row = baronRow(attachment.name, attachment.occurrence);
        // The range test has to come first, since it keeps an unresolved row number from indexing
        // the table.
        if (row >= kBaronBindingRowCount || kBaronBindingTable[row].bindingClass != BindingClass::kInt) return false;
    }
    return true;
}

// Counts a node at its first entry only: CB_ALT_1 stands in the entries at index 2 and 3 and adds
// one. The quadratic search costs nothing at run time, as the result is used only in a
// static_assert.
constexpr int distinctNodes() {
    int count = 0;
    for (size_t i = 0; i < std::size(kAttachments); ++i) {
        bool seen = false;
        // Looks at earlier entries only, so entry 0 has nothing to compare with and is counted.
        for (size_t j = 0; j < i; ++j) seen = seen || kAttachments[j].node == kAttachments[i].node;
        count += seen ? 0 : 1;
    }
    return count;
}

// Adding or removing an attachment means changing the constants in the header too: 64 entries on
// 49 nodes, because several breakers carry more than one dataref.
static_assert(everyAttachmentIsAnIntRow());
static_assert(std::size(kAttachments) == kBaronFailureAttachmentCount);
static_assert(distinctNodes() == kBaronFailureNodeCount);

}  // namespace

// The span views a constant with static storage, so it stays valid for the whole run.
std::span<const FailureAttachment> baronFailureAttachments() { return kAttachments; }

// Table order within a node is the order in which nextInfo later hands out its objects. Two
// breakers may share an object: CB_NAV1 and CB_NAV1_ESS resolve to the same two rows and so get
// the same two pointers.
void attachFailureDatarefs(AXOElecSysMgr& network, BaronBindings& bindings) {
    for (const FailureAttachment& attachment : kAttachments)
        network.addInfo(attachment.node, &bindings.intAt(baronRow(attachment.name, attachment.occurrence)));
}

}  // namespace axo
