#pragma once
// Reader and writer of files of numbered records, the format of the older
// text configuration "C:\AXO\AXOConfigurationInfo.txt": one record a line,
// the record id, the value count and the values, as decimal integers
// separated by any run of blanks, commas or tabs. Lines are read in pieces
// of at most 199 characters; a longer line counts as several.

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace axo {

struct CalibrationRecord {
    static constexpr int kMaxValues = 100;
    std::int32_t id = 0;  // 0: not in use
    std::int32_t count = 0;
    std::array<std::int32_t, kMaxValues> values{};
};

class CalibrationFile {
public:
    static constexpr int kTableGrowth = 100;
    static constexpr int kLinePiece = 199;

    CalibrationFile() = default;
    CalibrationFile(const CalibrationFile&) = delete;
    CalibrationFile& operator=(const CalibrationFile&) = delete;
    virtual ~CalibrationFile() = default;

    // 0; 1 no path or not openable for reading and writing; 3 no memory;
    // 4 rewind failed; 5 the second pass read another number of records.
    int openExisting(const std::filesystem::path& path);
    // As openExisting, but a missing file is created empty with an empty
    // table of 100 records.
    int open(const std::filesystem::path& path);

    // Every get and set adds a missing record (count 0).
    int getCount(std::int32_t id);  // the count; 0 on failure
    int getValues(std::int32_t id, std::span<std::int32_t> values);  // copies up to count; 0, 1 failure
    int setCount(std::int32_t id, int count);  // above 100 or negative: 100; 0, 1 failure
    int setValues(std::int32_t id, std::span<const std::int32_t> values);  // up to count; 0, 1

    // Rewrites the file with every record whose id and count are non-zero,
    // in table order. 0; 1 no open file; 4 the file could not be replaced
    // (it is then closed).
    int writeAll();
    // Writes one record line at the current position: 0 (also for id 0,
    // which is skipped); 100 no open file; 200 count 0.
    int appendRecord(const CalibrationRecord& record);

    int capacity() const { return static_cast<int>(records_.size()); }
    int recordCount() const { return count_; }

    // Parses one line: 0; 10 no first field; 11 no second field; 12 fewer
    // values than the count.
    static int parseLine(std::string_view line, CalibrationRecord& record);
    static std::string formatLine(const CalibrationRecord& record);

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    void closeFile() { file_.reset(); }
    int readRecords();
    int countPieces();
    int indexOf(std::int32_t id);  // adds a missing record; -1 out of memory

    std::filesystem::path path_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::vector<CalibrationRecord> records_;
    int count_ = 0;
};

}  // namespace axo
