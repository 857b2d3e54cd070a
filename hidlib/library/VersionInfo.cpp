/*
 * Keeps the raw version section of one file and decodes it again for each query, as two words or
 * as text. A read has to succeed first: the byte count is set on success alone, so after a failure
 * the decoder gets no bytes and the queries report no version.
 */
#include "hidlib/library/VersionInfo.h"

#include <cstdio>
#include <new>

#include "platform/version/OwnFile.h"

namespace axo {

int VersionInfo::readFile(const std::filesystem::path& path) {
    data_.clear();
    dataSize_ = 0;
    fixedInfo_.reset();
    try {
        switch (version::readVersionSection(path, data_)) {
            case version::SectionStatus::Found: dataSize_ = data_.size(); return 0;
            case version::SectionStatus::Absent: return 1;
            case version::SectionStatus::Malformed: break;
        }
    } catch (const std::bad_alloc&) {
        // Bytes may remain in data_ here, but dataSize_ is still 0, so no query sees them.
        return 2;
    }
    data_.clear();
    return 3;
}

const version::FileVersion* VersionInfo::queryFixedInfo() {
    fixedInfo_ = version::decodeVersionRecord({data_.data(), dataSize_});
    return fixedInfo_ ? &*fixedInfo_ : nullptr;
}

const char* VersionInfo::versionText() {
    const version::FileVersion* v = queryFixedInfo();
    if (!v) return nullptr;
    std::snprintf(text_, sizeof text_, "%d.%d.%d.%d", v->major, v->minor, v->build, v->revision);
    return text_;
}

int VersionInfo::fileVersion(std::uint32_t& mostSignificant, std::uint32_t& leastSignificant) {
    const version::FileVersion* v = queryFixedInfo();
    if (!v) return 1;
    mostSignificant = v->mostSignificant();
    leastSignificant = v->leastSignificant();
    return 0;
}

std::uint32_t leastSignificantVersionOf(const void* address) {
    std::filesystem::path file = version::fileContaining(address);
    VersionInfo info;
    std::uint32_t most = 0, least = 0;
    // Stops at the first step that fails; 0 is therefore also the answer for a version that ends
    // in .0.0.
    if (file.empty() || info.readFile(file) != 0 || info.fileVersion(most, least) != 0) return 0;
    return least;
}

}  // namespace axo
