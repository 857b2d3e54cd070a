/*
 * Pairs circuit-breaker nodes with the simulator failure datarefs that belong to them, and proves
 * the dataref names while compiling. The table is plain constant data; a constant expression walks
 * it once against the binding catalogue, and the assertion at the end stops the build if a name is
 * missing there or is bound as another class. A new failure therefore needs its int row in the
 * catalogue before it can be linked here.
 */
#pragma once
// The failure datarefs the start attaches to the electrical model's breaker
// nodes, in attachment order. A name on several nodes is one binding; a
// version-variant failure is named by its older name.

#include "hidcore/names/ItemIds.h"
#include "simplugin/catalogue/BindingCatalogue.h"

#include <cstdint>

namespace axo {

// One edge between a node and a failure. A node with several failures, or a failure shared by
// several nodes, takes one row for each pair.
struct BreakerFailureLink {
    // One of the CB_ ids. The compile-time check reads only the failure name, so a changed node
    // has to be verified by hand.
    int node;
    // Looked up by its full text, so it has to match the catalogue's spelling exactly.
    const char* failure;
};

// Neither column is unique, so a search by node or by name must not stop at the first hit.
// CB_PANEL_LTS has three rows (rel_lites_ins, rel_clights, rel_lites_hud), and rel_dme stands
// under both CB_ADF and CB_AVIONICS_DME. Keep the row order when editing, since it is the order of
// attachment.
inline constexpr BreakerFailureLink kBreakerFailureLinks[] = {
    {CB_STALL_WARN, "sim/operation/failures/rel_stall_warn"},
    {CB_TRIM_ELV, "sim/operation/failures/rel_trim_elv"},
    {CB_PROP_DEICE, "sim/operation/failures/rel_ice_prop_heat"},
    {CB_PROP_DEICE, "sim/operation/failures/rel_ice_prop_heat2"},
    {CB_COM_1, "sim/operation/failures/rel_g_comrad1"},
    {CB_GPS_NAV_1, "sim/operation/failures/rel_gps"},
    {CB_GPS_NAV_2, "sim/operation/failures/rel_g_gps2"},
    {CB_COM_2, "sim/operation/failures/rel_g_comrad2"},
    {CB_AUTO_PILOT, "sim/operation/failures/rel_otto"},
    {CB_AUTO_PILOT, "sim/operation/failures/rel_auto_servos"},
    {CB_ALT_2, "sim/operation/failures/rel_genera1"},
    {CB_ALT_2, "sim/operation/failures/rel_g_gen2"},
    {CB_FLAPS, "sim/operation/failures/rel_flap_act"},
    {CB_LDG_GEAR, "sim/operation/failures/rel_gear_act"},
    {CB_LDG_GR_POS_LTS, "sim/operation/failures/rel_gear_ind"},
    {CB_FUEL_PUMP_L, "sim/operation/failures/rel_ele_fuepmp0"},
    {CB_FUEL_PUMP_R, "sim/operation/failures/rel_ele_fuepmp1"},
    {CB_ANTI_ICE, "sim/operation/failures/rel_ice_surf_heat"},
    {CB_ANTI_ICE, "sim/operation/failures/rel_ice_surf_heat2"},
    {CB_BATT_1, "sim/operation/failures/rel_g_bat1"},
    {CB_PITOT_HEAT, "sim/operation/failures/rel_ice_pitot_heat1"},
    {CB_PITOT_HEAT, "sim/operation/failures/rel_ice_pitot_heat2"},
    {CB_NAV_LTS, "sim/operation/failures/rel_lites_nav"},
    {CB_TAXI_LTS, "sim/operation/failures/rel_lites_taxi"},
    {CB_LDG_LTS, "sim/operation/failures/rel_lites_land"},
    {CB_STROBE_LTS, "sim/operation/failures/rel_lites_strobe"},
    {CB_PANEL_LTS, "sim/operation/failures/rel_lites_ins"},
    {CB_PANEL_LTS, "sim/operation/failures/rel_clights"},
    {CB_PANEL_LTS, "sim/operation/failures/rel_lites_hud"},
    {CB_LDG_TAXI_LTS, "sim/operation/failures/rel_lites_taxi"},
    {CB_LDG_TAXI_LTS, "sim/operation/failures/rel_lites_land"},
    {CB_ALT_1, "sim/operation/failures/rel_genera0"},
    {CB_ALT_1, "sim/operation/failures/rel_g_gen1"},
    {CB_BATT_2, "sim/operation/failures/rel_g_bat2"},
    {CB_AUDIO_MARKER, "sim/operation/failures/rel_marker"},
    {CB_STBY_HORIZ, "sim/operation/failures/rel_cop_ahz"},
    {CB_LDG_WARN, "sim/operation/failures/rel_gear_warning"},
    {CB_PFD, "sim/operation/failures/rel_efis_1"},
    {CB_MFD, "sim/operation/failures/rel_efis_2"},
    {CB_NAV1, "sim/operation/failures/rel_g_navrad1"},
    {CB_NAV1, "sim/operation/failures/rel_nav1"},
    {CB_NAV2, "sim/operation/failures/rel_g_navrad2"},
    {CB_NAV2, "sim/operation/failures/rel_nav2"},
    {CB_BEACON_LTS, "sim/operation/failures/rel_lites_beac"},
    {CB_ADC_AHRS_ESS, "sim/operation/failures/rel_g_arthorz"},
    {CB_ADC_AHRS_ESS, "sim/operation/failures/rel_adc_comp"},
    {CB_PFD_ESS, "sim/operation/failures/rel_efis_1"},
    {CB_NAV1_ESS, "sim/operation/failures/rel_g_navrad1"},
    {CB_NAV1_ESS, "sim/operation/failures/rel_nav1"},
    {CB_ADC_AHRS, "sim/operation/failures/rel_g_arthorz"},
    {CB_ADC_AHRS, "sim/operation/failures/rel_adc_comp"},
    {CB_ADF, "sim/operation/failures/rel_adf1"},
    {CB_ADF, "sim/operation/failures/rel_dme"},
    {CB_AVIONICS_DME, "sim/operation/failures/rel_dme"},
    {CB_STARTER_RELAY_L, "sim/operation/failures/rel_startr0"},
    {CB_STARTER_RELAY_R, "sim/operation/failures/rel_startr1"},
    {CB_AIR_COND, "sim/operation/failures/rel_HVAC"},
};

// Every linked failure is an int row of the catalogue.
inline constexpr bool kBreakerFailuresInCatalogue = [] {
    for (const BreakerFailureLink& link : kBreakerFailureLinks) {
        const size_t row = catalogueRow(link.failure);
        // The row count is the lookup's "not found" answer, so it is tested before the row is used
        // as an index; the other way round would read past the catalogue's end.
        if (row == kCatalogueRowCount || kBindingCatalogue[row].bindingClass != BindingClass::kInt) return false;
    }
    return true;
}();
// Evaluated wherever this header is included, so a bad name fails the build instead of leaving a
// breaker without its failure at run time.
static_assert(kBreakerFailuresInCatalogue, "a breaker failure link names no int binding of the catalogue");

}  // namespace axo
