/*
 * Lays out one dialog as a constant table: a row of kControls gives a control's id, kind, text,
 * radio group, grid row and column and, where it covers more than one cell, the rows and columns
 * it spans. Captions stand in column 0, a unit's own controls begin at column 2, and Set and Auto
 * buttons stand in columns 11 and 12. kAvionicsStackDialog joins the table to the dialog's number
 * and title. The page and the unit tests reach the controls by the same ids, so an id changed here
 * has to change in their tables too.
 */
#include "testgui/shell/devicepages/avionics/AvionicsStackResource.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;
// A lamp in this table is more than a display: the page binds clicks and double clicks to many of
// these ids, 1132 for example, and Start Auto is a lamp so that its text and colour can change
// with the automatic test.
constexpr ControlKind L = ControlKind::Lamp;
// An edit serves both ways: Set reads the number typed into it, and the unit's test writes the
// running display text into it.
constexpr ControlKind E = ControlKind::Edit;
constexpr ControlKind B = ControlKind::Button;
// Captions take id 0, since no code addresses them. The numbers 2, 0, 2, 2 of the Audio Panel
// caption mean row 2, column 0, two rows high and two columns wide.
constexpr ControlKind T = ControlKind::Label;
// The three marker radios share this group; the other rows have group 0. Their ids 1139 to 1141
// have to stay without a gap, because the page asks for the checked button by first and last id.
// Their order on the row is free and already differs from the order of the ids.
constexpr int kMarkerGroup = 1;

// One row per unit; the inputs the poll paints (knobs, keys, selectors)
// stand at the right of their unit.
constexpr gui::ControlSpec kControls[] = {
    // Altitude preselect.
    {0, T, "Altitude Preselect", 0, 0, 0, 1, 2},
    {1124, L, "", 0, 0, 2},
    {1132, L, "vs", 0, 0, 3},
    {1137, L, "alert", 0, 0, 4},
    {1128, L, "up", 0, 0, 5},
    {1130, L, "dn", 0, 0, 6},
    {1134, L, "arm", 0, 0, 7},
    {1136, L, "capt", 0, 0, 8},
    {1138, L, "ft/min", 0, 0, 9},
    {1122, E, "", 0, 0, 10},
    {1165, B, "Set", 0, 0, 11},
    {1166, B, "Auto", 0, 0, 12},
    {1118, L, "", 0, 0, 13},
    {1120, L, "", 0, 0, 14},
    {1253, L, "", 0, 0, 15},
    // Marker lamps.
    {0, T, "Markers", 0, 1, 0, 1, 2},
    {1141, ControlKind::Radio, "A", kMarkerGroup, 1, 2},
    {1139, ControlKind::Radio, "O", kMarkerGroup, 1, 3},
    {1140, ControlKind::Radio, "M", kMarkerGroup, 1, 4},
    {1142, B, "Set", 0, 1, 11},
    {1098, B, "Auto", 0, 1, 12},
    // Audio panel, in two rows.
    {0, T, "Audio Panel", 0, 2, 0, 2, 2},
    {1254, L, "Mute", 0, 2, 2},
    {1255, L, "Com1", 0, 2, 3},
    {1256, L, "Com2", 0, 2, 4},
    {1257, L, "Nav1", 0, 2, 5},
    {1258, L, "Nav2", 0, 2, 6},
    {1259, L, "DME", 0, 2, 7},
    {1260, L, "ADF", 0, 2, 8},
    {1261, L, "Test", 0, 2, 9},
    {1288, L, "Hi", 0, 2, 10},
    {1289, L, "Lo", 0, 3, 2},
    {1263, L, "Sens", 0, 3, 3},
    {1264, L, "C1Mic", 0, 3, 4},
    {1265, L, "C2Mic", 0, 3, 5},
    {1266, L, "C1/2", 0, 3, 6},
    {1267, L, "Spkr", 0, 3, 7},
    {1262, L, "Pilot", 0, 3, 8},
    {1268, L, "CoPlt", 0, 3, 9},
    {1269, L, "Annun", 0, 3, 10},
    {1730, B, "Auto", 0, 2, 12},
    // COM1, COM2, NAV1, NAV2: left and right frequency.
    {0, T, "COM1", 0, 4, 0, 1, 2},
    {1144, E, "", 0, 4, 2, 1, 4},
    {1160, E, "", 0, 4, 6, 1, 4},
    {1167, B, "Set", 0, 4, 11},
    {1168, B, "Auto", 0, 4, 12},
    {1162, L, "", 0, 4, 13},
    {1163, L, "", 0, 4, 14},
    {0, T, "COM2", 0, 5, 0, 1, 2},
    {1179, E, "", 0, 5, 2, 1, 4},
    {1091, E, "", 0, 5, 6, 1, 4},
    {1184, B, "Set", 0, 5, 11},
    {1185, B, "Auto", 0, 5, 12},
    {1182, L, "", 0, 5, 13},
    {1186, L, "", 0, 5, 14},
    {0, T, "NAV1", 0, 6, 0, 1, 2},
    {1169, E, "", 0, 6, 2, 1, 4},
    {1170, E, "", 0, 6, 6, 1, 4},
    {1174, B, "Set", 0, 6, 11},
    {1175, B, "Auto", 0, 6, 12},
    {1172, L, "", 0, 6, 13},
    {1176, L, "", 0, 6, 14},
    {0, T, "NAV2", 0, 7, 0, 1, 2},
    {1187, E, "", 0, 7, 2, 1, 4},
    {1188, E, "", 0, 7, 6, 1, 4},
    {1191, B, "Set", 0, 7, 11},
    {1192, B, "Auto", 0, 7, 12},
    {1190, L, "", 0, 7, 13},
    {1193, L, "", 0, 7, 14},
    // DME.
    {0, T, "DME", 0, 8, 0, 1, 2},
    {1210, E, "", 0, 8, 2, 1, 2},
    {1211, E, "", 0, 8, 4, 1, 2},
    {1219, L, "nm", 0, 8, 6},
    {1220, L, "kts", 0, 8, 7},
    {1221, L, "mhz", 0, 8, 8},
    {1222, L, "min", 0, 8, 9},
    {1215, B, "Set", 0, 8, 11},
    {1216, B, "Auto", 0, 8, 12},
    {1213, L, "", 0, 8, 13},
    {1217, L, "", 0, 8, 14},
    {1218, L, "", 0, 8, 15},
    // ADF.
    {0, T, "ADF", 0, 9, 0, 1, 2},
    {1196, E, "", 0, 9, 2, 1, 2},
    {1197, E, "", 0, 9, 4, 1, 2},
    {1173, L, "BFO", 0, 9, 6},
    {1207, L, "ADF", 0, 9, 7},
    {1208, L, "ANT", 0, 9, 8},
    {1201, B, "Set", 0, 9, 11},
    {1202, B, "Auto", 0, 9, 12},
    {1199, L, "", 0, 9, 13},
    {1200, L, "", 0, 9, 14},
    {1204, L, "", 0, 9, 15},
    // Transponder: the code's four digits.
    {0, T, "Transponder", 0, 10, 0, 1, 2},
    {1223, E, "", 0, 10, 2},
    {1225, E, "", 0, 10, 3},
    {1224, E, "", 0, 10, 4},
    {1226, E, "", 0, 10, 5},
    {1235, L, "Ident", 0, 10, 6},
    {1228, B, "Set", 0, 10, 11},
    {1229, B, "Auto", 0, 10, 12},
    {1234, L, "", 0, 10, 13},
    {1230, L, "", 0, 10, 14},
    {1227, L, "", 0, 11, 2},
    {1232, L, "", 0, 11, 3},
    {1231, L, "", 0, 11, 4},
    {1233, L, "", 0, 11, 5},
    // Autopilot.
    {0, T, "Autopilot", 0, 12, 0, 2, 2},
    {1236, L, "FD", 0, 12, 2},
    {1237, L, "ALT", 0, 12, 3},
    {1238, L, "HDG", 0, 12, 4},
    {1239, L, "GS", 0, 12, 5},
    {1240, L, "NAV", 0, 12, 6},
    {1241, L, "APR", 0, 12, 7},
    {1242, L, "BC", 0, 12, 8},
    {1243, L, "ApEng", 0, 12, 9},
    {1306, L, "TRIM", 0, 12, 10},
    {1692, L, "YD", 0, 12, 11},
    {1270, B, "Auto", 0, 12, 12},
    {1244, L, "", 0, 13, 2},
    {1245, L, "", 0, 13, 3},
    {1246, L, "", 0, 13, 4},
    {1248, L, "", 0, 13, 6},
    {1249, L, "", 0, 13, 7},
    {1250, L, "", 0, 13, 8},
    {1251, L, "", 0, 13, 9},
    {1693, L, "", 0, 13, 11},
    // The whole stack.
    {4, L, "Start Auto", 0, 14, 0, 1, 2},
    {3, B, "Reset", 0, 14, 2, 1, 2},
};

}  // namespace

// The header's extern declaration gives this constant external linkage. Without it a const object
// at namespace scope stays local to this file, and the page's constructor could not link to it.
const gui::DialogSpec kAvionicsStackDialog{kAvionicsStackDialogId, "Avionics Stack", kControls};

}  // namespace axo::testgui
