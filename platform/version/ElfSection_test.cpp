/*
 * Builds a small ELF64 image in memory, writes it to a temporary file and checks what
 * readVersionSection makes of it. The failure cases start from the same well-formed image and
 * alter or replace its content, so the expected status follows from that one change. The tests of
 * the fixture share a file path and an output buffer, which readBytes ties together. The last test
 * exercises the record's encoder and decoder alone, without a file.
 */
#include "platform/version/ElfSection.h"

#include "platform/version/VersionRecord.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace axo::version {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The caller must leave `size` bytes after `offset`, since operator[] does not check, and `size`
// may be 8 at most or the shift would exceed 63 bits. putLE(b, 18, 62, 2) stores 0x3E at 18 and
// 0x00 at 19.
void putLE(Bytes& b, std::size_t offset, std::uint64_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) b[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Offsets within the small file that tinyElf() builds.
constexpr std::size_t kRecordAt = 64, kNamesAt = 80, kTableAt = 104;
// A section header takes 64 bytes and entry 0 is the null section, so the name table's header is
// at 104 + 64 = 168 and the record's at 104 + 128 = 232.
constexpr std::size_t kNamesHeader = kTableAt + 64, kRecordHeader = kTableAt + 128;
// The literal's implicit terminating zero is the 24th byte and ends the second name; the case
// "name without its end" drops just that byte.
constexpr char kNames[] = "\0.shstrtab\0.axo_version";  // names at 1 and 11, 24 bytes

// An ELF64 file with a section-name table and a version section of 9.8.7.6.
Bytes tinyElf() {
    // 296 bytes. The zero fill already supplies the null section and the header fields that are
    // not set below.
    Bytes b(kTableAt + 3 * 64, 0);
    const std::uint8_t ident[] = {0x7F, 'E', 'L', 'F', 2, 1, 1};
    std::memcpy(b.data(), ident, sizeof ident);
    putLE(b, 16, 1, 2);            // relocatable
    putLE(b, 18, 62, 2);           // x86-64
    putLE(b, 20, 1, 4);            // version
    putLE(b, 0x28, kTableAt, 8);   // section headers
    putLE(b, 0x34, 64, 2);         // header size
    putLE(b, 0x3A, 64, 2);         // section header size
    putLE(b, 0x3C, 3, 2);          // sections
    putLE(b, 0x3E, 1, 2);          // section-name table index
    auto record = encodeVersionRecord({9, 8, 7, 6});
    std::memcpy(&b[kRecordAt], record.data(), record.size());
    std::memcpy(&b[kNamesAt], kNames, sizeof kNames);
    // Writes the four fields of a section header that matter here; the rest stay zero.
    auto section = [&](std::size_t at, std::uint32_t name, std::uint32_t type,
                       std::uint64_t offset, std::uint64_t size) {
        putLE(b, at, name, 4);
        putLE(b, at + 4, type, 4);
        putLE(b, at + 24, offset, 8);
        putLE(b, at + 32, size, 8);
    };
    // Type 3 is a string table, type 1 ordinary program data.
    section(kNamesHeader, 1, 3, kNamesAt, sizeof kNames);
    section(kRecordHeader, 11, 1, kRecordAt, kVersionRecordSize);
    return b;
}

class ElfSectionTest : public ::testing::Test {
protected:
    // Removing a file that does not exist is no error, so this also suits a test that wrote none.
    void TearDown() override { std::filesystem::remove(path); }

    // The stream is a temporary, so it is flushed and closed before the read starts. Opening it
    // truncates the file, so a short case keeps no tail of a longer one before it.
    SectionStatus readBytes(const Bytes& content) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()),
                   static_cast<std::streamsize>(content.size()));
        return readVersionSection(path, section);
    }

    // The process id keeps test programs that run at the same time from overwriting each other's
    // file.
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("axo-elf-" + std::to_string(::getpid()) + ".bin");
    Bytes section;
};

TEST_F(ElfSectionTest, FindsTheVersionSectionOfAWellFormedFile) {
    ASSERT_EQ(readBytes(tinyElf()), SectionStatus::Found);
    auto version = decodeVersionRecord(section);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->mostSignificant(), (9u << 16) | 8);
    EXPECT_EQ(version->leastSignificant(), (7u << 16) | 6);
}

TEST_F(ElfSectionTest, MalformedOrForeignFilesGiveAnErrorAndNoBytes) {
    struct Case {
        const char* what;
        std::function<void(Bytes&)> change;
        SectionStatus expected;
    };
    // Some cases need arithmetic. Cutting to 104 + 100 = 204 bytes keeps the null header whole but
    // splits the name table's, which spans 168 to 231. The wrapping offset is 2^64 - 9: adding the
    // table's 192 bytes gives 183, which would look as if it lay inside the 296-byte file. Name
    // table index 3 is one past the last section. The renamed section points at name 1, so it too
    // is called .shstrtab. Type 8 marks a section that occupies no bytes in the file.
    const Case cases[] = {
        {"empty file", [](Bytes& b) { b.clear(); }, SectionStatus::Absent},
        {"text file", [](Bytes& b) { b.assign({'h', 'e', 'l', 'l', 'o'}); }, SectionStatus::Absent},
        {"32-bit file", [](Bytes& b) { b[4] = 1; }, SectionStatus::Absent},
        {"big-endian file", [](Bytes& b) { b[5] = 2; }, SectionStatus::Absent},
        {"no sections", [](Bytes& b) { putLE(b, 0x3C, 0, 2); }, SectionStatus::Absent},
        {"section renamed", [](Bytes& b) { putLE(b, kRecordHeader, 1, 4); }, SectionStatus::Absent},
        {"header cut short", [](Bytes& b) { b.resize(40); }, SectionStatus::Malformed},
        {"section table cut short", [](Bytes& b) { b.resize(kTableAt + 100); }, SectionStatus::Malformed},
        {"section table past the end", [](Bytes& b) { putLE(b, 0x28, 1 << 20, 8); }, SectionStatus::Malformed},
        {"section table offset wraps", [](Bytes& b) { putLE(b, 0x28, ~0ull - 8, 8); }, SectionStatus::Malformed},
        {"section header too small", [](Bytes& b) { putLE(b, 0x3A, 32, 2); }, SectionStatus::Malformed},
        {"too many sections", [](Bytes& b) { putLE(b, 0x3C, 0xFFFF, 2); }, SectionStatus::Malformed},
        {"name table index out of range", [](Bytes& b) { putLE(b, 0x3E, 3, 2); }, SectionStatus::Malformed},
        {"name table too big", [](Bytes& b) { putLE(b, kNamesHeader + 32, ~0ull, 8); }, SectionStatus::Malformed},
        {"name past the name table", [](Bytes& b) { putLE(b, kRecordHeader, 500, 4); }, SectionStatus::Malformed},
        {"name without its end", [](Bytes& b) { putLE(b, kNamesHeader + 32, sizeof kNames - 1, 8); }, SectionStatus::Malformed},
        {"section past the end", [](Bytes& b) { putLE(b, kRecordHeader + 24, 1 << 20, 8); }, SectionStatus::Malformed},
        {"section too big", [](Bytes& b) { putLE(b, kRecordHeader + 32, 0xFFFFFFFF, 8); }, SectionStatus::Malformed},
        {"section of no bytes", [](Bytes& b) { putLE(b, kRecordHeader + 4, 8, 4); }, SectionStatus::Malformed},
        {"empty section", [](Bytes& b) { putLE(b, kRecordHeader + 32, 0, 8); }, SectionStatus::Malformed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh image for each case, so that changes do not add up.
        Bytes file = tinyElf();
        c.change(file);
        EXPECT_EQ(readBytes(file), c.expected);
        EXPECT_TRUE(section.empty());
    }
}

TEST_F(ElfSectionTest, MissingFilesAndFoldersHaveNoSection) {
    EXPECT_EQ(readVersionSection("/nonexistent/axo/file", section), SectionStatus::Absent);
    EXPECT_EQ(readVersionSection(std::filesystem::temp_directory_path(), section),
              SectionStatus::Absent);
}

TEST(VersionRecord, OnlyAWholeRecordWithItsMagicDecodes) {
    // 65535 sets both bytes of the revision to 0xFF, so a lost high byte or a sign extension would
    // show.
    auto record = encodeVersionRecord({1, 2, 3, 65535});
    auto decoded = decodeVersionRecord(record);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->revision, 65535);
    EXPECT_FALSE(decodeVersionRecord(std::span(record).first(kVersionRecordSize - 1)));
    record[0] = 'X';
    EXPECT_FALSE(decodeVersionRecord(record));
}

}  // namespace
}  // namespace axo::version
