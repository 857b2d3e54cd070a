/*
 * Exercises CalibrationItem on one thread, both through its public text operations and through
 * records made by textRecord. Items start empty or from a descriptor, whose generated texts the
 * records then amend. Renames and labels run from tables, with a fresh item for each row so that
 * no text carries over. Expected strings are spelled out in full, so a change to the generated
 * wording shows up here as well.
 */
#include "calibration/CalibrationItem.h"

#include <gtest/gtest.h>

#include "calibration/CalibrationProtocol.h"
#include "democockpit/PanelCalibrationAnswers.h"
#include "testing/EmulatedPanel.h"

namespace axo {
namespace {

using demo::textRecord;

// Handed out by pointer because the item owns a mutex and can be neither copied nor moved.
std::unique_ptr<CalibrationItem> makeItem(const CalibrationDescriptor& descriptor) {
    auto item = std::make_unique<CalibrationItem>();
    item->setFromDescriptor(descriptor);
    return item;
}

TEST(CalibrationItem, TextListsArePaddedReplacedAppendedAndTruncated) {
    CalibrationItem item;
    EXPECT_EQ(item.name(), std::nullopt);
    // With no name held yet, the first append acts as a set.
    EXPECT_EQ(item.appendToName("Gear"), 0);
    EXPECT_EQ(item.appendToName(" lever"), 0);
    EXPECT_EQ(item.name(), "Gear lever");

    // Writing entry 3 of an empty list pads entries 1 and 2. Prompt 1 is then absent inside the
    // list and prompt 4 lies beyond its end, yet both read as nullopt.
    EXPECT_EQ(item.setPrompt(3, "third"), 0);
    EXPECT_EQ(item.promptCount(), 3);
    EXPECT_EQ(item.prompt(1), std::nullopt);
    EXPECT_EQ(item.prompt(4), std::nullopt);
    EXPECT_EQ(item.appendPrompt(1, "first"), 0);  // an absent entry is set
    EXPECT_EQ(item.appendPrompt(3, " more"), 0);
    EXPECT_EQ(item.prompt(1), "first");
    EXPECT_EQ(item.prompt(3), "third more");

    for (int n = 1; n <= 4; ++n) item.setSelection(n, std::to_string(n));
    EXPECT_EQ(item.truncateSelections(2), 2);
    // A count above the current size must not pad the list, so two entries remain.
    EXPECT_EQ(item.truncateSelections(5), 2);
    EXPECT_EQ(item.selectionText(3), std::nullopt);
    EXPECT_EQ(item.selectionText(0), std::nullopt);
}

TEST(CalibrationItem, TextRecordsAmendSelectionsAndPrompts) {
    auto item = makeItem({.kind = CALIBRATE_EQUIPMENT_PRESENT, .number = 0});
    // 0x81 has low bits 1, which is entry 2. The append flag keeps the generated text in front of
    // the new characters.
    item->applyTextRecord(textRecord(CALIBRATE_EQUIPMENT_PRESENT, 0, 0x81, true, "ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(item->selectionText(2), "User-defined PresentABCDEFGHIJKLMN");  // 14 characters
    // 0x02 lies in the truncation range, so it is a count and not an entry number; the record's
    // text plays no part.
    item->applyTextRecord(textRecord(CALIBRATE_EQUIPMENT_PRESENT, 0, 0x02, false, ""));
    EXPECT_EQ(item->selectionCount(), 2);
    // 0x84 addresses entry 5 of a list just cut to two, so entries 3 and 4 come back as absent
    // ones, without their former texts.
    item->applyTextRecord(textRecord(CALIBRATE_EQUIPMENT_PRESENT, 0, 0x84, false, "Fifth"));
    EXPECT_EQ(item->selectionCount(), 5);
    EXPECT_EQ(item->selectionText(4), std::nullopt);
    EXPECT_EQ(item->selectionText(5), "Fifth");

    auto analog = makeItem({.kind = CALIBRATE_TILLER, .calibrationType = 0, .pointCount = 2});
    // A prompt longer than one record's 14 characters arrives in pieces: the first replaces the
    // entry and the second, with the append flag set, continues it.
    analog->applyTextRecord(textRecord(CALIBRATE_TILLER, 0, 0xC1, false, "Turn the tille"));
    analog->applyTextRecord(textRecord(CALIBRATE_TILLER, 0, 0xC1, true, "r fully left."));
    EXPECT_EQ(analog->prompt(1), std::nullopt);
    EXPECT_EQ(analog->prompt(2), "Turn the tiller fully left.");
}

// One row of the rename table: the records are applied in order to an item built from the
// descriptor, then its name and first prompt are compared.
struct NameRecordCase {
    const char* what;
    CalibrationDescriptor descriptor;
    std::vector<std::pair<bool, std::string>> records;  // append, text
    std::string name;
    std::string prompt1;
};

TEST(CalibrationItem, NameRecordsRenameAndRebuildTheFirstPrompt) {
    const NameRecordCase cases[] = {
        {"selection item, replaced",
         {.kind = CALIBRATE_LEGACY_NON_CARB_HEAT},
         {{false, "Heater Type"}},
         "Heater Type",
         "Please select the Heater Type using the radio buttons."},
        {"selection item, in two parts",
         {.kind = CALIBRATE_LEGACY_NON_CARB_HEAT},
         {{false, "Carburettor He"}, {true, "ater"}},
         "Carburettor Heater",
         "Please select the Carburettor Heater using the radio buttons."},
        // An analog item's prompt does not hold its name, so it takes the
        // selection form, as the devices have it.
        {"analog item",
         {.kind = CALIBRATE_ELEV_TRIM, .calibrationType = 0, .pointCount = 2},
         {{false, "Pitch trim"}},
         "Pitch trim",
         "Please select the Pitch trim using the radio buttons."},
        {"analog item whose prompt holds the name",
         {.kind = CALIBRATE_COLLECTIVE, .calibrationType = 0, .pointCount = 2},
         {{false, "Lever"}},
         "Lever",
         "Please set the Lever to the minimum position, and click the Calibrate button, or just click the Cancel "
         "button."},
        {"item without a name",
         {.kind = CALIBRATE_MISC_PARAMETERS, .calibrationType = 0, .pointCount = 1},
         {{true, "Misc"}},
         "Misc",
         "Please select the Misc using the radio buttons."},
    };
    for (const NameRecordCase& c : cases) {
        auto item = makeItem(c.descriptor);
        for (const auto& [append, text] : c.records) {
            // 0xFF marks a name record. The item does not compare the record's kind and number
            // with its own; matching them is the caller's job.
            item->applyTextRecord(textRecord(c.descriptor.kind, 0, 0xFF, append, text));
        }
        EXPECT_EQ(item->name(), c.name) << c.what;
        EXPECT_EQ(item->prompt(1), c.prompt1) << c.what;
    }
}

struct LabelCase {
    CalibrationDescriptor descriptor;
    std::string label;
};

// Covers the three forms of a label: name with selection text, name alone for an analog item, and
// the fallback for an item without a name. Selection 5 has no text, so its label shows 5 + 1 = 6,
// padded to four places; kind 72 appears in hexadecimal as 0x0048.
TEST(CalibrationItem, Labels) {
    const LabelCase cases[] = {
        {{.kind = CALIBRATE_SET_SELECTOR, .selection = 1, .format = 3}, "Device Selector: 1"},
        {{.kind = CALIBRATE_FLAPS_INVERTED, .selection = 0}, "Flaps Style: Normal"},
        {{.kind = CALIBRATE_FLAPS_INVERTED, .selection = 5}, "Flaps Style: <UNRECOGNIZED VALUE:    6>"},
        {{.kind = CALIBRATE_RUDDER, .calibrationType = 3, .pointCount = 3}, "rudder"},
        {{.kind = CALIBRATE_MISC_PARAMETERS}, "Unrecognized item of type 72 (0x0048)"},
    };
    for (const LabelCase& c : cases) EXPECT_EQ(makeItem(c.descriptor)->label(), c.label);
}

}  // namespace
}  // namespace axo
