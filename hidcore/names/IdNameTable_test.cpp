#include "hidcore/names/IdNameTable.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace axo {
namespace {

constexpr std::array<IdName, 5> kSample = {{{4002, "TakeoffMin"}, {7, "Shared"}, {4002, "TakeoffMax"},
                                            {8, "Shared"}, kIdNameEnd}};

TEST(IdNameTable, CountsUpToTheTerminatorOrTakesTheGivenCount) {
    std::vector<IdName> unterminated(10, IdName{1, "x"});
    struct Case { std::span<const IdName> entries; int count; int expected; } cases[] = {
        {kSample, 0, 4},
        {kSample, 2, 2},
        {kSample, 99, 5},  // never past the entries given
        {unterminated, 0, 0},  // no terminator: empty
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        IdNameTable table;
        EXPECT_EQ(table.init(c.entries, c.count), 0);
        EXPECT_EQ(table.count(), c.expected);
    }
}

TEST(IdNameTable, LookupsTakeTheNthMatch) {
    const IdNameTable table(kSample);
    struct Case { std::int32_t id; int occurrence; const char* name; } byId[] = {
        {4002, 1, "TakeoffMin"}, {4002, 2, "TakeoffMax"}, {4002, 3, nullptr},
        {4002, 0, nullptr}, {9, 1, nullptr}, {-1, 1, nullptr},
    };
    for (const auto& c : byId) {
        SCOPED_TRACE(c.occurrence);
        const char* name = "unchanged";
        EXPECT_EQ(table.nameForId(c.id, name, c.occurrence), c.name != nullptr);
        EXPECT_EQ(std::string(name), c.name ? c.name : "unchanged");
    }
    std::int32_t id = -5;
    EXPECT_TRUE(table.idForName(id, "Shared", 2));
    EXPECT_EQ(id, 8);
    EXPECT_FALSE(table.idForName(id, "shared"));  // names are case-sensitive
    EXPECT_FALSE(table.idForName(id, "Shared", 3));
    EXPECT_EQ(id, 8);
}

}  // namespace
}  // namespace axo
