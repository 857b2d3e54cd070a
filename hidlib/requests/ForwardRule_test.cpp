/*
 * Checks routeFor against a full table of rules, owner levels and ready bytes, then at levels
 * above 3. Each Route is folded into one int, so that a row can list forwards, local runs and
 * refusals side by side.
 */
#include "hidlib/requests/ForwardRule.h"

#include <array>
#include <gtest/gtest.h>

#include "hidlib/Vormel.h"

namespace axo {
namespace {

// Outcomes: forward, run locally, or a refusal code.
constexpr int F = 1, L = 2, W = VORMEL_WRONG_LEVEL, N = VORMEL_NO_MAILBOX, R = VORMEL_NOT_READY;
constexpr std::array<int, 5> kOwnerLevels{-1, 0, 1, 2, 3};

// A refused Route has forward false as well, so the refusal is looked at first; otherwise it would
// read as L.
int outcome(Route route) { return route.refusal != 0 ? route.refusal : route.forward ? F : L; }

TEST(ForwardRule, EveryRuleAtEveryOwnerLevelAndReadyByte) {
    struct Row {
        ForwardRule rule;
        const char* name;
        // PollingStart gives W at level 0, where the other forwarding rules give N, because its
        // row leaves levelZeroFails false.
        std::array<int, 5> readyClear, readySet;  // by owner level -1, 0, 1, 2, 3
    } rows[] = {
        {ForwardRule::AnyLevel, "any level", {N, N, F, F, F}, {N, N, F, F, F}},
        {ForwardRule::ItemLevel, "item level", {N, N, L, F, F}, {N, N, L, F, F}},
        {ForwardRule::ItemLevelStrict, "item level, strict", {N, N, W, F, F}, {N, N, W, F, F}},
        {ForwardRule::Ready, "ready", {N, N, R, R, R}, {N, N, F, F, F}},
        {ForwardRule::RawOnly, "raw only", {N, N, F, W, W}, {N, N, F, W, W}},
        {ForwardRule::TextOnly, "text only", {N, N, W, F, W}, {N, N, W, F, W}},
        {ForwardRule::RawOrText, "raw or text", {N, N, F, F, W}, {N, N, F, F, W}},
        {ForwardRule::Joystick, "joystick", {N, N, F, F, F}, {N, N, F, F, F}},
        {ForwardRule::PollingStart, "polling start", {N, W, W, F, F}, {N, W, W, N, N}},
        {ForwardRule::Never, "never", {L, L, L, L, L}, {L, L, L, L, L}},
    };
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < kOwnerLevels.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << row.name << ", owner level " << kOwnerLevels[i]);
            EXPECT_EQ(outcome(routeFor(row.rule, kOwnerLevels[i], 0)), row.readyClear[i]);
            EXPECT_EQ(outcome(routeFor(row.rule, kOwnerLevels[i], 1)), row.readySet[i]);
        }
    }
}

TEST(ForwardRule, AnOwnerOfAnUnknownLevelGetsOnlyTheCallsOfEveryLevel) {
    // Level 7 has no bit in the rule's mask, but kForward passes on to the ready check, which
    // accepts any byte.
    EXPECT_EQ(outcome(routeFor(ForwardRule::AnyLevel, 7, 0)), F);
    EXPECT_EQ(outcome(routeFor(ForwardRule::ItemLevel, 7, 0)), L);
    // Level 40 would shift past the 32-bit mask, so routeFor compares it with 32 before shifting.
    EXPECT_EQ(outcome(routeFor(ForwardRule::Joystick, 40, 0)), W);
    // The level is judged before the ready byte, so a set byte does not help here.
    EXPECT_EQ(outcome(routeFor(ForwardRule::Ready, 1000, 1)), N);
}

}  // namespace
}  // namespace axo
