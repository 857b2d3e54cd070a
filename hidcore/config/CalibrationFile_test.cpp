/*
 * Checks the record format on its own through parseLine and formatLine, then whole files through
 * open, the getters and setters, writeAll and appendRecord. The file tests share a fixture that
 * writes a text into a temporary folder, opens it and compares either the table or the text read
 * back. Several of them depend on the sizes of 199 characters a piece and 100 records of growth,
 * so their numbers must change together with those constants.
 */
#include "hidcore/config/CalibrationFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/TempAxoDir.h"

namespace axo {
namespace {

using testing::TempAxoDir;

TEST(CalibrationFile, ParsesLines) {
    // For a non-zero result only the result is compared; the remaining fields are placeholders.
    struct Case { const char* line; int result; std::int32_t id; std::int32_t count; std::vector<std::int32_t> values; }
    cases[] = {
        {"1001, 1, 2\n", 0, 1001, 1, {2}},
        {"1001 1 2", 0, 1001, 1, {2}},  // blanks only read like the comma form
        {"\t1001,, \t1,2\r\n", 0, 1001, 1, {2}},
        {"7x, 2, 3abc, -4", 0, 7, 2, {3, -4}},  // text after the digits is ignored
        {"abc, 1, +5", 0, 0, 1, {5}},            // no digits: 0
        {"5, 0, 9", 0, 5, 0, {}},
        {"1, 1, 99999999999", 0, 1, 1, {2147483647}},
        {"1, 1, -99999999999", 0, 1, 1, {-2147483647 - 1}},
        {"", 10, 0, 0, {}},
        {" ,\t\n", 10, 0, 0, {}},
        {"5", 11, 0, 0, {}},
        {"5, 3, 1, 2", 12, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CalibrationRecord record;
        ASSERT_EQ(CalibrationFile::parseLine(c.line, record), c.result);
        // A refused line leaves the record unset or partly filled, so there is nothing to compare.
        if (c.result != 0) continue;
        EXPECT_EQ(record.id, c.id);
        EXPECT_EQ(record.count, c.count);
        for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(record.values[i], c.values[i]);
    }
}

TEST(CalibrationFile, CountsAboveOneHundredOrNegativeMeanOneHundred) {
    for (const char* count : {"150", "-1"}) {
        SCOPED_TRACE(count);
        std::string line = std::string("3, ") + count;
        // Supplies 150 values, more than the limit, so the line cannot fail for want of values and
        // the result shows the clamp alone. Values count from 0, so the hundredth is 99.
        for (int i = 0; i < 150; ++i) line += ", " + std::to_string(i);
        CalibrationRecord record;
        ASSERT_EQ(CalibrationFile::parseLine(line, record), 0);
        EXPECT_EQ(record.count, 100);
        EXPECT_EQ(record.values[99], 99);
    }
}

TEST(CalibrationFile, FormatsLines) {
    CalibrationRecord record{.id = 3, .count = 2, .values = {5, -6}};
    EXPECT_EQ(CalibrationFile::formatLine(record), "3, 2, 5, -6\n");
    // The second value stays in the array, but only as many as the count are written.
    record.count = 1;
    EXPECT_EQ(CalibrationFile::formatLine(record), "3, 1, 5\n");
}

// Gives each test its own folder and a CalibrationFile that has not been opened.
class CalibrationFileTest : public ::testing::Test {
protected:
    // Returns the path so that a test can write and open in one expression; a second call uses the
    // same file name.
    std::filesystem::path write(const std::string& text) {
        axo.write("records.txt", text);
        return axo.file("records.txt");
    }
    TempAxoDir axo;
    CalibrationFile file;
};

TEST_F(CalibrationFileTest, OpenExistingFailsWithoutAReadableFile) {
    EXPECT_EQ(file.openExisting(""), 1);
    EXPECT_EQ(file.openExisting(axo.file("missing.txt")), 1);
    EXPECT_EQ(file.openExisting(axo.path()), 1);  // a folder
    // The failed opens leave no handle, which both writers report with their own codes. The record
    // has a non-zero id and count, so 100 can only come from the missing file.
    EXPECT_EQ(file.writeAll(), 1);
    EXPECT_EQ(file.appendRecord(CalibrationRecord{.id = 1, .count = 1}), 100);
}

TEST_F(CalibrationFileTest, OpenCreatesAMissingFile) {
    ASSERT_EQ(file.open(axo.file("new.txt")), 0);
    EXPECT_TRUE(axo.exists("new.txt"));
    EXPECT_EQ(file.capacity(), 100);
    EXPECT_EQ(file.recordCount(), 0);
}

TEST_F(CalibrationFileTest, ReadsRecordsAndSkipsLinesThatDoNotParse) {
    // Four lines are counted and two refused: the empty one and the first 5000, which promises
    // three values and has two. That one must leave no record, or the search for 5000 would find
    // it before the complete line.
    ASSERT_EQ(file.openExisting(write("1001, 1, 2\n\n5000, 3, 1, 2\n5000, 2, 0, 35000\n")), 0);
    EXPECT_EQ(file.recordCount(), 2);
    EXPECT_EQ(file.getCount(1001), 1);
    std::int32_t values[2] = {};
    EXPECT_EQ(file.getValues(5000, values), 0);
    EXPECT_EQ(values[1], 35000);
    EXPECT_EQ(file.getCount(42), 0);  // a missing record is added
    EXPECT_EQ(file.recordCount(), 3);
}

TEST_F(CalibrationFileTest, LongLinesAreReadInPiecesOf199Characters) {
    std::string line = "7, 1, 5";
    // Padding with blanks to exactly 199 characters, with no line end, makes the first read stop
    // right before "8, 1, 9", which then parses as a record of its own.
    line.resize(199, ' ');
    ASSERT_EQ(file.openExisting(write(line + "8, 1, 9\n")), 0);
    EXPECT_EQ(file.recordCount(), 2);
    EXPECT_EQ(file.getCount(8), 1);
}

TEST_F(CalibrationFileTest, TableGrowsAndKeepsEveryRecord) {
    std::string text;
    for (int id = 1; id <= 250; ++id) text += std::to_string(id) + ", 1, " + std::to_string(id * 2) + "\n";
    ASSERT_EQ(file.openExisting(write(text)), 0);
    // 250 lines plus 100 spare records.
    EXPECT_EQ(file.capacity(), 350);

    // Exactly 100 lines leave no spare room, so setting an unknown id has to grow the table to
    // 200; the loop then checks that the earlier records survived the move.
    CalibrationFile full;
    text.clear();
    for (int id = 1; id <= 100; ++id) text += std::to_string(id) + ", 1, " + std::to_string(id * 2) + "\n";
    ASSERT_EQ(full.openExisting(write(text)), 0);
    ASSERT_EQ(full.capacity(), 100);
    EXPECT_EQ(full.setCount(1000, 1), 0);
    EXPECT_EQ(full.capacity(), 200);
    for (int id = 1; id <= 100; ++id) {
        std::int32_t value = 0;
        ASSERT_EQ(full.getValues(id, std::span(&value, 1)), 0);
        ASSERT_EQ(value, id * 2);
    }
}

TEST_F(CalibrationFileTest, SettersClampTheCountAndCopyValues) {
    ASSERT_EQ(file.open(axo.file("new.txt")), 0);
    for (int count : {150, -3}) {
        EXPECT_EQ(file.setCount(9, count), 0);
        EXPECT_EQ(file.getCount(9), 100);
    }
    EXPECT_EQ(file.setCount(9, 3), 0);
    // One value more than the count of 3: the fourth must not come back through getValues, so
    // out[3] keeps its initial 0.
    const std::int32_t in[4] = {1, 2, 3, 4};
    EXPECT_EQ(file.setValues(9, in), 0);
    std::int32_t out[4] = {};
    EXPECT_EQ(file.getValues(9, out), 0);
    EXPECT_EQ(out[2], 3);
    EXPECT_EQ(out[3], 0);  // only count values
}

TEST_F(CalibrationFileTest, WriteAllLeavesNoStaleTail) {
    // The first record shrinks from three values to one and the third is dropped, so the new text
    // is shorter than the old and leftover bytes would show in the comparison.
    const auto path = write("1, 3, 100000, 200000, 300000\n2, 1, 5\n3, 1, 7\n");
    ASSERT_EQ(file.openExisting(path), 0);
    EXPECT_EQ(file.setCount(1, 1), 0);
    EXPECT_EQ(file.setCount(3, 0), 0);  // count 0: not written
    file.getCount(0);                    // id 0: not written
    ASSERT_EQ(file.writeAll(), 0);
    EXPECT_EQ(axo.read("records.txt"), "1, 1, 100000\n2, 1, 5\n");
    // the file stays open at its end
    EXPECT_EQ(file.appendRecord(CalibrationRecord{.id = 4, .count = 2, .values = {8, 9}}), 0);
    // Read while the file is still open, so this also needs appendRecord to flush its line.
    EXPECT_EQ(axo.read("records.txt"), "1, 1, 100000\n2, 1, 5\n4, 2, 8, 9\n");
}

TEST_F(CalibrationFileTest, AppendRecordSkipsIdZeroAndRefusesCountZero) {
    ASSERT_EQ(file.openExisting(write("1, 1, 2\n")), 0);
    EXPECT_EQ(file.appendRecord(CalibrationRecord{.id = 0, .count = 1}), 0);
    EXPECT_EQ(file.appendRecord(CalibrationRecord{.id = 5, .count = 0}), 200);
    // Neither the skipped record nor the refused one may have written anything.
    EXPECT_EQ(axo.read("records.txt"), "1, 1, 2\n");
}

}  // namespace
}  // namespace axo
