#pragma once
// A view of a static table from a setting id or a value to a name (element,
// attribute or value name). Several entries may share an id or a name;
// lookups take the n-th match, counted from 1.

#include <cstdint>
#include <span>
#include <string_view>

namespace axo {

struct IdName {
    std::int32_t id;
    const char* name;
};

// Ends a table that is counted by init.
inline constexpr IdName kIdNameEnd{-1, nullptr};

class IdNameTable {
public:
    static constexpr int kMaxUnterminated = 0x8000;

    constexpr IdNameTable() = default;
    constexpr explicit IdNameTable(std::span<const IdName> entries, int count = 0) { init(entries, count); }

    // Takes the entries. A count of 0 counts the entries before the first
    // id -1; a table without one counts as empty. A larger count than the
    // entries given is cut to them.
    constexpr int init(std::span<const IdName> entries, int count = 0) {
        entries_ = entries.data();
        count_ = count > 0 ? clampedCount(entries, count) : countToTerminator(entries);
        return 0;
    }

    constexpr int count() const { return count_; }

    bool idForName(std::int32_t& id, std::string_view name, int occurrence = 1) const;
    bool nameForId(std::int32_t id, const char*& name, int occurrence = 1) const;

private:
    static constexpr int clampedCount(std::span<const IdName> entries, int count) {
        return count < static_cast<int>(entries.size()) ? count : static_cast<int>(entries.size());
    }
    static constexpr int countToTerminator(std::span<const IdName> entries) {
        for (std::size_t i = 0; i < entries.size() && i < kMaxUnterminated; ++i)
            if (entries[i].id == -1) return static_cast<int>(i);
        return 0;
    }

    const IdName* entries_ = nullptr;
    int count_ = 0;
};

}  // namespace axo
