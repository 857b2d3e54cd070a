#pragma once
// The node numbers of the buses, batteries, alternators and the simulator's
// own power, one row per node: X(name, node). The circuit breakers are nodes
// 0-183 with their item ids (CB_* of the item vocabulary).
//
// This list is the one source of these names: ElecNodeNames.h makes the
// enumerators and the name table from it, so a name and its node number
// cannot drift apart. An aircraft that numbers its nodes differently keeps
// the names and the order and moves the whole block (elecItemNameEntries).

#define AXO_ELEC_ITEM_NODES(X) \
    X(EITEM_MAIN_BUS_1,           184) \
    X(EITEM_MAIN_BUS_2,           185) \
    X(EITEM_MAIN_BUS_3,           186) \
    X(EITEM_MAIN_BUS_4,           187) \
    X(EITEM_MAIN_BUS_5,           188) \
    X(EITEM_MAIN_BUS_6,           189) \
    X(EITEM_MAIN_BUS_7,           190) \
    X(EITEM_MAIN_BUS_8,           191) \
    X(EITEM_MAIN_BUS_9,           192) \
    X(EITEM_MAIN_BUS_10,          193) \
    X(EITEM_CROSSFEED_BUS_1,      194) \
    X(EITEM_CROSSFEED_BUS_2,      195) \
    X(EITEM_CROSSFEED_BUS_3,      196) \
    X(EITEM_CROSSFEED_BUS_4,      197) \
    X(EITEM_EMERGENCY_BUS_1,      198) \
    X(EITEM_EMERGENCY_BUS_2,      199) \
    X(EITEM_EMERGENCY_BUS_3,      200) \
    X(EITEM_EMERGENCY_BUS_4,      201) \
    X(EITEM_AVIONICS_BUS_1,       202) \
    X(EITEM_AVIONICS_BUS_2,       203) \
    X(EITEM_AVIONICS_BUS_3,       204) \
    X(EITEM_AVIONICS_BUS_4,       205) \
    X(EITEM_AVIONICS_BUS_5,       206) \
    X(EITEM_AVIONICS_BUS_6,       207) \
    X(EITEM_BATTERY_1,            208) \
    X(EITEM_BATTERY_2,            209) \
    X(EITEM_BATTERY_3,            210) \
    X(EITEM_BATTERY_4,            211) \
    X(EITEM_BATTERY_5,            212) \
    X(EITEM_BATTERY_6,            213) \
    X(EITEM_BATTERY_7,            214) \
    X(EITEM_BATTERY_8,            215) \
    X(EITEM_BATTERY_9,            216) \
    X(EITEM_BATTERY_10,           217) \
    X(EITEM_BATTERY_11,           218) \
    X(EITEM_BATTERY_12,           219) \
    X(EITEM_BATTERY_13,           220) \
    X(EITEM_BATTERY_14,           221) \
    X(EITEM_BATTERY_15,           222) \
    X(EITEM_BATTERY_16,           223) \
    X(EITEM_EMERGENCY_BATTERY_1,  224) \
    X(EITEM_EMERGENCY_BATTERY_2,  225) \
    X(EITEM_EMERGENCY_BATTERY_3,  226) \
    X(EITEM_EMERGENCY_BATTERY_4,  227) \
    X(EITEM_ALT_GEN_1,            228) \
    X(EITEM_ALT_GEN_2,            229) \
    X(EITEM_ALT_GEN_3,            230) \
    X(EITEM_ALT_GEN_4,            231) \
    X(EITEM_ALT_GEN_5,            232) \
    X(EITEM_ALT_GEN_6,            233) \
    X(EITEM_ALT_GEN_7,            234) \
    X(EITEM_ALT_GEN_8,            235) \
    X(EITEM_ALT_GEN_9,            236) \
    X(EITEM_ALT_GEN_10,           237) \
    X(EITEM_ALT_GEN_11,           238) \
    X(EITEM_ALT_GEN_12,           239) \
    X(EITEM_ALT_GEN_13,           240) \
    X(EITEM_ALT_GEN_14,           241) \
    X(EITEM_ALT_GEN_15,           242) \
    X(EITEM_ALT_GEN_16,           243) \
    X(EITEM_SIM_PROG_POWER,       244)
