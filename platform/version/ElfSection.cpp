/*
 * Copies the bytes of a named section out of a 64-bit little-endian ELF file. readElfSection reads
 * the file header, then the section-header table it points to, then the table of names, and walks
 * the entries until a name matches. Each read goes through InputFile::read, which refuses a range
 * outside the file before it allocates anything. A file that cannot be opened or is of another
 * kind gives Absent, a damaged one of this kind Malformed.
 */
#include "platform/version/ElfSection.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace axo::version {

namespace {

// ELF64 header and section-header fields that the reader uses.
constexpr std::size_t kElfHeaderSize = 64;
constexpr std::size_t kSectionHeaderSize = 64;
constexpr std::size_t kClassOffset = 4, kDataOffset = 5;
constexpr std::uint8_t kClass64 = 2, kLittleEndian = 1;
constexpr std::size_t kShoffOffset = 0x28, kShentsizeOffset = 0x3A, kShnumOffset = 0x3C,
                      kShstrndxOffset = 0x3E;
constexpr std::size_t kNameOffset = 0, kTypeOffset = 4, kOffsetOffset = 24, kSizeOffset = 32;
constexpr std::uint32_t kTypeNoBits = 8;  // occupies no bytes in the file
// Caps on what is read into memory: far above any real file's tables.
constexpr std::uint64_t kMaxTableBytes = 16u << 20;

// Runs from the last byte to the first, so the first ends up lowest: the bytes 34 12 give 0x12,
// then 0x12 << 8 | 0x34 = 0x1234. The host's byte order and the alignment of p play no part.
std::uint64_t loadLE(const std::uint8_t* p, std::size_t bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = bytes; i-- > 0;) value = value << 8 | p[i];
    return value;
}

class InputFile {
public:
    explicit InputFile(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat st {};
        // Anything but a regular file, such as a directory, is closed at once and so counts as not
        // open.
        if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode))
            size_ = static_cast<std::uint64_t>(st.st_size);
        else
            close();
    }
    ~InputFile() { close(); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    std::uint64_t size() const { return size_; }

    // Reads exactly `count` bytes at `offset`; false when they are not all in the file.
    bool read(std::uint64_t offset, std::uint64_t count, std::vector<std::uint8_t>& out) const {
        // Subtracting, rather than adding offset and count, keeps huge values from wrapping round.
        // In a file of 100 bytes, offset 90 with count 20 fails because 20 > 10.
        if (offset > size_ || count > size_ - offset) return false;
        out.resize(count);
        std::uint64_t done = 0;
        // pread may deliver less than asked, so the loop goes on from `done`; 0 means that the
        // file has shrunk since its size was taken.
        while (done < count) {
            ssize_t n = ::pread(fd_, out.data() + done, count - done,
                                static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<std::uint64_t>(n);
        }
        return true;
    }

private:
    void close() {
        if (fd_ >= 0) ::close(fd_);
        // Lets the destructor call this again after the constructor has closed the file.
        fd_ = -1;
    }
    int fd_;
    std::uint64_t size_ = 0;
};

struct SectionHeader {
    std::uint32_t name;
    std::uint32_t type;
    std::uint64_t offset;
    std::uint64_t size;
};

// Entries lie entrySize apart, which may exceed the 64 bytes used here: index 3 of 64-byte entries
// starts at byte 192. The caller ensures that index is below the count and entrySize at least 64.
SectionHeader sectionAt(const std::vector<std::uint8_t>& table, std::size_t index,
                        std::size_t entrySize) {
    const std::uint8_t* p = table.data() + index * entrySize;
    return {static_cast<std::uint32_t>(loadLE(p + kNameOffset, 4)),
            static_cast<std::uint32_t>(loadLE(p + kTypeOffset, 4)), loadLE(p + kOffsetOffset, 8),
            loadLE(p + kSizeOffset, 8)};
}

// An empty section fails too, so finding the wanted one empty gives Malformed, not Found.
bool readSectionBytes(const InputFile& file, const SectionHeader& section, std::uint64_t maxSize,
                      std::vector<std::uint8_t>& out) {
    return section.type != kTypeNoBits && section.size > 0 && section.size <= maxSize &&
           file.read(section.offset, section.size, out);
}

// The name at `offset` of the section-name table; none when it runs off the table.
std::optional<std::string_view> nameAt(const std::vector<std::uint8_t>& names,
                                       std::uint32_t offset) {
    if (offset >= names.size()) return std::nullopt;
    const char* start = reinterpret_cast<const char*>(names.data()) + offset;
    const void* end = std::memchr(start, '\0', names.size() - offset);
    if (!end) return std::nullopt;
    // The view points into `names` and must not outlive it.
    return std::string_view(start, static_cast<const char*>(end) - start);
}

bool isElf64LittleEndian(const std::vector<std::uint8_t>& ident) {
    static constexpr std::uint8_t kMagic[] = {0x7F, 'E', 'L', 'F'};
    return ident.size() > kDataOffset && std::memcmp(ident.data(), kMagic, 4) == 0 &&
           ident[kClassOffset] == kClass64 && ident[kDataOffset] == kLittleEndian;
}

}  // namespace

SectionStatus readElfSection(const std::filesystem::path& path, std::string_view sectionName,
                             std::size_t maxSize, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    InputFile file(path);
    std::vector<std::uint8_t> header;
    // A file shorter than the header is read as far as it goes: if it starts like ELF64 it is
    // Malformed below, otherwise Absent.
    if (!file.isOpen() || !file.read(0, std::min<std::uint64_t>(file.size(), kElfHeaderSize), header) ||
        !isElf64LittleEndian(header))
        return SectionStatus::Absent;
    if (header.size() < kElfHeaderSize) return SectionStatus::Malformed;

    std::uint64_t tableOffset = loadLE(&header[kShoffOffset], 8);
    std::size_t entrySize = loadLE(&header[kShentsizeOffset], 2);
    std::size_t count = loadLE(&header[kShnumOffset], 2);
    std::size_t namesIndex = loadLE(&header[kShstrndxOffset], 2);
    if (count == 0) return SectionStatus::Absent;
    std::vector<std::uint8_t> table, names;
    // The order matters: namesIndex is checked and the table read before sectionAt looks into it.
    if (entrySize < kSectionHeaderSize || namesIndex >= count ||
        !file.read(tableOffset, static_cast<std::uint64_t>(entrySize) * count, table) ||
        !readSectionBytes(file, sectionAt(table, namesIndex, entrySize), kMaxTableBytes, names))
        return SectionStatus::Malformed;

    for (std::size_t i = 0; i < count; ++i) {
        SectionHeader section = sectionAt(table, i, entrySize);
        auto name = nameAt(names, section.name);
        // A bad name ends the search even if the wanted section comes later.
        if (!name) return SectionStatus::Malformed;
        if (*name != sectionName) continue;
        // The first section of that name decides; later ones are not looked at.
        return readSectionBytes(file, section, maxSize, bytes) ? SectionStatus::Found
                                                               : SectionStatus::Malformed;
    }
    return SectionStatus::Absent;
}

}  // namespace axo::version
