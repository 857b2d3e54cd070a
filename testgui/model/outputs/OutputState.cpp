/*
 * Defines the lamp tables of three annunciator panels, the program's shared output state and the
 * lookup from a control id to a lamp's flag. A LampFlags object views one table and keeps a flag
 * vector of the same length. A search of the table yields an index, and that index selects the
 * flag, so table and flags must stay parallel. Separate OutputState objects share the tables but
 * hold flags of their own.
 */
#include "testgui/model/outputs/OutputState.h"

#include <thread>

#include "testgui/model/instances/Palette.h"

namespace axo::testgui {

// Four captions appear twice under different control ids, and each id has its own flag, so
// lighting 1938 leaves 1948 as it was. The array size is also part of the header's declaration,
// and both must change when a lamp is added.
const std::array<PanelLamp, 9> ann737Lamps{{
    {1937, "Below G/S\nP-Inhibit", green},
    {1951, "Below G/S\nP-Inhibit", green},
    {1938, "A/P\nP/RST", green},
    {1948, "A/P\nP/RST", green},
    {1939, "A/T\nP/RST", green},
    {1949, "A/T\nP/RST", green},
    {1943, "FMC\nP/RST", green},
    {1950, "FMC\nP/RST", green},
    {1940, "STAB Out\nof Trim", green},
}};

// Named so that the last field of a table entry reads as a word; entries without it take the
// default, false.
constexpr bool blanked = true;

// Grouped by lit colour: 19 red, 21 orange, 19 green. Eight lamps are blanked, which leaves 51 for
// the reduced layout.
const std::array<PanelLamp, 59> b200Lamps{{
    {2198, "L Bottle\nArmed", red},
    {2196, "R Bottle\nArmed", red},
    {1614, "Master\nWarning", red},
    {1679, "L Engine\nFire", red},
    {1616, "Inverter", red, blanked},
    {1617, "Cabin\nDoor", red},
    {1618, "Alt Warn", red},
    {1619, "R Engine\nFire", red},
    {1621, "L Fuel\nPressure", red},
    {1625, "R Fuel\nPressure", red},
    {1626, "L Oil\nPressure", red},
    {1630, "R Oil\nPressure", red},
    {1628, "A/P Trim\nFailure", red, blanked},
    {1632, "L Bleed\nAir Fail", red},
    {1633, "A/P\nDisco", red},
    {1634, "R Bleed\nAir Fail", red},
    {1997, "L Fuel No\nTransfer", red},
    {1998, "R Fuel No\nTransfer", red},
    {1970, "Cabin Alt\nHi", red},
    {1611, "Master\nCaution", orange},
    {1631, "L Chip\nDetect", orange},
    {1635, "R Chip\nDetect", orange},
    {1641, "L DC\nGen", orange},
    {1646, "RVS Not\nReady", orange},
    {1648, "R DC\nGen", orange},
    {1652, "Duct\nOvertemp", orange},
    {1655, "L Ice\nVane", orange},
    {1657, "Battery\nCharge", orange, blanked},
    {1658, "Ext\nPower", orange},
    {1660, "R Ice\nVane", orange},
    {1663, "Electric\nTrim Off", orange, blanked},
    {1676, "Cross\nFeed", orange},
    {1973, "R No Fuel\nTransfer", orange},
    {1975, "R Gen Tie\nOpen", orange},
    {1976, "Batt Tie\nOpen", orange},
    {1977, "L Gen Tie\nOpen", orange},
    {1979, "R Engine\nIce Fail", orange},
    {1980, "L Engine\nIce Fail", orange},
    {1981, "L No Fuel\nTransfer", orange},
    {1988, "Hyd Fluid\nLow", orange},
    {1661, "L Auto\nFeather", green},
    {1664, "A/C N1\nLow", green},
    {1666, "R Auto\nFeather", green},
    {1667, "L Ice\nVane Ext", green},
    {1668, "Brake\nDeice On", green},
    {1669, "Ldg/Taxi\nLight On", green},
    {1670, "Pass Oxy\nOn", green},
    {1672, "R Ice\nVane Ext", green},
    {1673, "L Ignition\nOn", green},
    {1674, "L Bleed\nAir On", green},
    {1677, "R Bleed\nAir On", green},
    {1678, "R Ignition\nOn", green},
    {1969, "A/P\nFailure", green, blanked},
    {1971, "Baggage\nDoor", green, blanked},
    {1974, "R Pitot\nHeat", green, blanked},
    {1978, "L Pitot\nHeat", green, blanked},
    {1982, "L Engine\nAnti Ice", green},
    {1983, "R Engine\nAnti Ice", green},
    {1985, "Man Ties\nClosed", green},
}};

// The ids do not rise steadily, as 2247 comes before 2246, so a lookup cannot rely on sorted
// order. The BLANK and TEST entries have flags like the other lamps.
const std::array<PanelLamp, 25> bell206Lamps{{
    {2241, "Pitot\nHeat", blue},
    {2242, "Fuel\nLow", yellow},
    {2243, "Gen\nFail", yellow},
    {2247, "Fuel\nPump", yellow},
    {2246, "Fuel\nFilter", yellow},
    {2249, "T/R\nChip", yellow},
    {2250, "Engine\nChip", yellow},
    {2251, "Trans\nChip", yellow},
    {2252, "Battery\nTemp", yellow},
    {2253, "Battery\nHot", red},
    {2254, "Engine\nOut", red},
    {2255, "Low Rotor\nRPM", yellow},
    {2256, "Baggage\nDoor", yellow},
    {2257, "Trans\nPressure", yellow},
    {2258, "Trans\nTemp", yellow},
    {2259, "Engine\nFire", red},
    {2260, "SC\nFail", red},
    {2261, "Low Inlet\nPressure", yellow},
    {2262, "Litter\nDoor Open", yellow},
    {2263, "Float\nArm", yellow},
    {2264, "Float\nTest", yellow},
    {2265, "Duct Hi\nTemp", yellow},
    {2266, "Battery\nRelay", yellow},
    {2268, "BLANK", yellow},
    {2267, "TEST", yellow},
}};

// Defined after the tables, so within this unit they are initialised before the flag sets that
// keep views of them.
OutputState outputState;

// A linear search that returns the first match, so an id must be unique within its panel. For 1938
// in ann737Lamps it gives 2.
int LampFlags::indexOf(int controlId) const {
    for (std::size_t at = 0; at < lamps_.size(); ++at) {
        if (lamps_[at].controlId == controlId) return static_cast<int>(at);
    }
    return -1;
}

// The pointer leads into this object's own vector, so it must not be used after the object is
// gone. A write through it is what isLit reads next.
std::uint8_t* LampFlags::flagFor(int controlId) {
    const int index = indexOf(controlId);
    return index < 0 ? nullptr : &flags_[static_cast<std::size_t>(index)];
}

bool LampFlags::isLit(int controlId) const {
    const int index = indexOf(controlId);
    // The index is tested first, because -1 cast to an unsigned size would reach far outside the
    // vector.
    return index >= 0 && flags_[static_cast<std::size_t>(index)] == 1;
}

void sleepPause(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

}  // namespace axo::testgui
