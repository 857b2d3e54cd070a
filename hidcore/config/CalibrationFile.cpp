/*
 * Keeps a table of numbered records in memory and moves it to and from a text file. Opening reads
 * the file twice, once to size the table and once to parse each piece into a record. The getters
 * and setters then work on the table alone, finding records through indexOf, and writeAll puts the
 * table back as a whole new file. appendRecord goes the other way: it writes to the open file and
 * leaves the table as it is. Both writers need a successful open first, as they check the handle.
 */
#include "hidcore/config/CalibrationFile.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string_view>

#include "hidcore/base/ReplaceFile.h"

namespace axo {

namespace {

// A run of these counts as one separator, so "1001,, 1" has two fields and an empty field cannot
// be expressed.
constexpr std::string_view kSeparators = " ,\t\r\n";

// A count above the maximum or below 0 (an unsigned comparison) means the
// maximum.
std::int32_t clampedCount(std::int64_t count) {
    return count < 0 || count > CalibrationRecord::kMaxValues ? CalibrationRecord::kMaxValues
                                                              : static_cast<std::int32_t>(count);
}

// A decimal field: optional sign, digits, anything after them ignored; no
// digits read as 0. Values beyond 32 bits stop at the nearest bound.
std::int32_t fieldValue(std::string_view field) {
    std::size_t i = 0;
    const bool negative = !field.empty() && field[0] == '-';
    if (!field.empty() && (field[0] == '-' || field[0] == '+')) i = 1;
    std::int64_t value = 0;
    // One more than the largest 32-bit value, which is the magnitude of the smallest one. Stopping
    // there at each digit keeps the 64-bit product from overflowing: 99999999999 stays at
    // 2147483648, which becomes -2147483648 with a minus sign and 2147483647 without.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        value = std::min(value * 10 + (field[i] - '0'), kLimit);
    value = negative ? -value : std::min(value, kLimit - 1);
    return static_cast<std::int32_t>(value);
}

// Hands out the fields of a line from left to right. It holds only a view, so the line's
// characters must outlive the reader.
class FieldReader {
public:
    explicit FieldReader(std::string_view line) : rest_(line) {}
    bool next(std::int32_t& value) {
        const std::size_t start = rest_.find_first_not_of(kSeparators);
        if (start == std::string_view::npos) return false;
        rest_.remove_prefix(start);
        // The last field may have no separator after it; npos is then cut to the length of the
        // rest.
        const std::size_t end = std::min(rest_.find_first_of(kSeparators), rest_.size());
        value = fieldValue(rest_.substr(0, end));
        rest_.remove_prefix(end);
        return true;
    }

private:
    std::string_view rest_;
};

}  // namespace

// The record is untouched on 10 and 11, but on 12 it already holds the id, the count and the
// values read so far, so callers must drop it.
int CalibrationFile::parseLine(std::string_view line, CalibrationRecord& record) {
    FieldReader fields(line);
    std::int32_t id = 0, count = 0;
    if (!fields.next(id)) return 10;
    if (!fields.next(count)) return 11;
    record = CalibrationRecord{};
    record.id = id;
    record.count = clampedCount(count);
    // The count is already clamped, so the index stays inside the array; fields after the last
    // counted value are ignored.
    for (int i = 0; i < record.count; ++i)
        if (!fields.next(record.values[static_cast<std::size_t>(i)])) return 12;
    return 0;
}

// The line end is written with the last value, so a count of 0 would give a text without one;
// writeAll and appendRecord both leave such records out.
std::string CalibrationFile::formatLine(const CalibrationRecord& record) {
    const int count = clampedCount(record.count);
    std::string line = std::to_string(record.id) + ", " + std::to_string(count) + ", ";
    for (int i = 0; i < count; ++i) {
        line += std::to_string(record.values[static_cast<std::size_t>(i)]);
        line += i + 1 < count ? ", " : "\n";
    }
    return line;
}

// The previous file and table are dropped before the path is checked, so a failed open leaves no
// old records behind.
int CalibrationFile::openExisting(const std::filesystem::path& path) {
    closeFile();
    records_.clear();
    count_ = 0;
    if (path.empty()) return 1;
    path_ = path;
    file_.reset(std::fopen(path.c_str(), "r+"));
    if (!file_) return 1;
    return readRecords();
}

int CalibrationFile::open(const std::filesystem::path& path) {
    const int result = openExisting(path);
    // Results 3, 4 and 5 return here, before the "w+" below, which would empty a file that is
    // there.
    if (result != 1 || path.empty()) return result;
    file_.reset(std::fopen(path.c_str(), "w+"));
    if (!file_) return 1;
    try {
        records_.assign(kTableGrowth, CalibrationRecord{});
    } catch (const std::bad_alloc&) {
        closeFile();
        return 3;
    }
    return 0;
}

// fgets stops after a line end or after 199 characters, so this counts pieces, including those
// that will not parse. It leaves the file at its end, hence the rewind in readRecords.
int CalibrationFile::countPieces() {
    char piece[kLinePiece + 1];
    int pieces = 0;
    while (std::fgets(piece, sizeof piece, file_.get())) ++pieces;
    return pieces;
}

int CalibrationFile::readRecords() {
    const int lines = countPieces();
    try {
        // Spare room is added only above 100 pieces: 250 pieces give 350 records, while 100 give
        // 100, a table that may already be full.
        records_.assign(static_cast<std::size_t>(lines > kTableGrowth ? lines + kTableGrowth : kTableGrowth),
                        CalibrationRecord{});
    } catch (const std::bad_alloc&) {
        closeFile();
        return 3;
    }
    if (std::fseek(file_.get(), 0, SEEK_SET) != 0) {
        closeFile();
        return 4;
    }
    // Each piece that does not parse lowers the expectation, so it equals count_ at the end only
    // if both passes saw the same number of pieces. Four pieces with two refused must give two
    // records.
    int expected = lines;
    char piece[kLinePiece + 1];
    while (std::fgets(piece, sizeof piece, file_.get())) {
        CalibrationRecord record;
        if (parseLine(piece, record) != 0) {
            --expected;
            continue;
        }
        if (count_ < capacity()) records_[static_cast<std::size_t>(count_)] = record;
        ++count_;  // the file grew between the passes when this passes the capacity
    }
    if (count_ != expected || count_ > capacity()) {
        // The records that fit stay usable after a 5; without the cut, later searches would run
        // past the table.
        count_ = std::min(count_, capacity());
        return 5;
    }
    return 0;
}

// The first record with the id wins when a file holds duplicates. Adding one may resize the table
// and move its records, so a reference obtained before this call must not be used after it.
int CalibrationFile::indexOf(std::int32_t id) {
    for (int i = 0; i < count_; ++i)
        if (records_[static_cast<std::size_t>(i)].id == id) return i;
    try {
        if (count_ == capacity()) records_.resize(records_.size() + kTableGrowth);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    records_[static_cast<std::size_t>(count_)] = CalibrationRecord{.id = id};
    return count_++;
}

int CalibrationFile::getCount(std::int32_t id) {
    const int at = indexOf(id);
    return at < 0 ? 0 : records_[static_cast<std::size_t>(at)].count;
}

int CalibrationFile::getValues(std::int32_t id, std::span<std::int32_t> values) {
    const int at = indexOf(id);
    if (at < 0) return 1;
    const CalibrationRecord& record = records_[static_cast<std::size_t>(at)];
    // The smaller of the two sizes bounds the copy; elements of the caller's span beyond it keep
    // their contents.
    const auto n = std::min(static_cast<std::size_t>(record.count), values.size());
    std::copy_n(record.values.begin(), n, values.begin());
    return 0;
}

int CalibrationFile::setCount(std::int32_t id, int count) {
    const int at = indexOf(id);
    if (at < 0) return 1;
    // Only the count changes: values past a lowered count stay in the record and show again when
    // it is raised.
    records_[static_cast<std::size_t>(at)].count = clampedCount(count);
    return 0;
}

// The count is not raised to fit the values, and a record just added has count 0, so setCount must
// come first or nothing is copied.
int CalibrationFile::setValues(std::int32_t id, std::span<const std::int32_t> values) {
    const int at = indexOf(id);
    if (at < 0) return 1;
    CalibrationRecord& record = records_[static_cast<std::size_t>(at)];
    const auto n = std::min(static_cast<std::size_t>(record.count), values.size());
    std::copy_n(values.begin(), n, record.values.begin());
    return 0;
}

int CalibrationFile::writeAll() {
    if (!file_) return 1;
    std::string text;
    for (int i = 0; i < count_; ++i) {
        const CalibrationRecord& record = records_[static_cast<std::size_t>(i)];
        if (record.id != 0 && record.count != 0) text += formatLine(record);
    }
    // The new content replaces the file whole, so a shorter content leaves
    // no tail of the old one; the handle then moves to the new file's end.
    closeFile();
    if (!replaceFileContents(path_, text)) return 4;
    file_.reset(std::fopen(path_.c_str(), "r+"));
    if (!file_ || std::fseek(file_.get(), 0, SEEK_END) != 0) {
        closeFile();
        return 4;
    }
    return 0;
}

// Id 0 is tested before the count, so a record with both at 0 gives 0, not 200. The record does
// not enter the table, so a later writeAll does not include it.
int CalibrationFile::appendRecord(const CalibrationRecord& record) {
    if (!file_) return 100;
    if (record.id == 0) return 0;
    if (record.count == 0) return 200;
    const std::string line = formatLine(record);
    std::fseek(file_.get(), 0, SEEK_CUR);  // a read may have been the last operation
    std::fwrite(line.data(), 1, line.size(), file_.get());
    // Makes the line visible to other readers of the file while this handle stays open.
    std::fflush(file_.get());
    return 0;
}

}  // namespace axo
