#include "hidlib/requests/ForwardRule.h"

#include <array>
#include <cstdint>

#include "hidlib/Vormel.h"

namespace axo {

namespace {

constexpr unsigned levelBit(int level) { return 1u << level; }
constexpr unsigned kRaw = levelBit(1), kText = levelBit(2), kDevices = levelBit(3);
constexpr unsigned kAllLevels = kRaw | kText | kDevices;

enum class Ready : std::uint8_t { Any, Set, Clear };
constexpr int kRunLocally = 1;  // "otherwise" of a rule that falls back to the local run
constexpr int kForward = 2;     // "otherwise" of a rule that forwards at every level

struct RuleRow {
    ForwardRule rule;
    unsigned levels;      // owner levels that forward
    int otherLevel;       // at any other level: a result code, kRunLocally or kForward
    Ready ready;          // what the ready byte must be to forward
    int readyRefusal;     // the result when it is not
    bool levelZeroFails;  // an owner level of 0 gives -500 (else it is just another level)
};

constexpr std::array<RuleRow, 10> kRules{{
    {ForwardRule::AnyLevel, kAllLevels, kForward, Ready::Any, 0, true},
    {ForwardRule::ItemLevel, kText | kDevices, kRunLocally, Ready::Any, 0, true},
    {ForwardRule::ItemLevelStrict, kText | kDevices, VORMEL_WRONG_LEVEL, Ready::Any, 0, true},
    {ForwardRule::Ready, kAllLevels, VORMEL_NO_MAILBOX, Ready::Set, VORMEL_NOT_READY, true},
    {ForwardRule::RawOnly, kRaw, VORMEL_WRONG_LEVEL, Ready::Any, 0, true},
    {ForwardRule::TextOnly, kText, VORMEL_WRONG_LEVEL, Ready::Any, 0, true},
    {ForwardRule::RawOrText, kRaw | kText, VORMEL_WRONG_LEVEL, Ready::Any, 0, true},
    {ForwardRule::Joystick, kAllLevels, VORMEL_WRONG_LEVEL, Ready::Any, 0, true},
    {ForwardRule::PollingStart, kText | kDevices, VORMEL_WRONG_LEVEL, Ready::Clear,
     VORMEL_NO_MAILBOX, false},
    {ForwardRule::Never, 0, kRunLocally, Ready::Any, 0, false},
}};
static_assert(kRules.size() == static_cast<std::size_t>(ForwardRule::Never) + 1);

constexpr bool rowsFollowTheRules() {
    for (std::size_t i = 0; i < kRules.size(); ++i)
        if (kRules[i].rule != static_cast<ForwardRule>(i)) return false;
    return true;
}
static_assert(rowsFollowTheRules(), "one row per rule, in the rules' order");

bool readyAllows(Ready need, int ready) {
    switch (need) {
        case Ready::Set: return ready > 0;
        case Ready::Clear: return ready == 0;
        case Ready::Any: return true;
    }
    return false;
}

}  // namespace

Route routeFor(ForwardRule rule, int ownerLevel, int ready) {
    const RuleRow& row = kRules[static_cast<std::size_t>(rule)];
    if (rule == ForwardRule::Never) return {};
    if (ownerLevel < 0 || (ownerLevel == 0 && row.levelZeroFails)) return {false, VORMEL_NO_MAILBOX};
    bool levelForwards = ownerLevel < 32 && (row.levels & levelBit(ownerLevel)) != 0;
    if (!levelForwards) {
        if (row.otherLevel == kRunLocally) return {};
        if (row.otherLevel != kForward) return {false, row.otherLevel};
    }
    if (!readyAllows(row.ready, ready)) return {false, row.readyRefusal};
    return {true, 0};
}

}  // namespace axo
