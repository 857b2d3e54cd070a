// The gate of the layout panels' reports: one report at a time, a holder
// past the answer time is passed (taken for silent) and learns it lost the
// gate when it leaves.

#include "testgui/shell/main/LayoutReportGate.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace axo::testgui {
namespace {

using namespace std::chrono_literals;

TEST(LayoutReportGate, OneReportAtATimeAndASilentHolderIsPassed) {
    LayoutReportGate gate(30ms);
    const std::uint64_t first = gate.enter();
    EXPECT_TRUE(gate.leave(first)) << "alone to its end";

    const std::uint64_t silent = gate.enter();
    const auto begun = std::chrono::steady_clock::now();
    std::future<std::uint64_t> next = std::async(std::launch::async, [&] { return gate.enter(); });
    EXPECT_EQ(next.wait_for(10ms), std::future_status::timeout) << "the holder is not overdue yet";
    const std::uint64_t passed = next.get();
    EXPECT_GE(std::chrono::steady_clock::now() - begun, 30ms);
    EXPECT_FALSE(gate.leave(silent)) << "passed meanwhile: its layout read may be another's";
    EXPECT_FALSE(gate.leave(passed)) << "the passed-over report answered during this pass: its layout may be read";
    EXPECT_TRUE(gate.leave(gate.enter())) << "free again";
}

// A passed-over report that stays silent disturbs no pass: a silent panel
// holds no other panel's layout, the pass's end only a fifth of the answer
// time.
TEST(LayoutReportGate, APassedOverReportThatEndsLaterDisturbsNoPass) {
    LayoutReportGate gate(10ms);
    const std::uint64_t silent = gate.enter();
    const std::uint64_t passed = gate.enter();  // after the answer time
    EXPECT_TRUE(gate.leave(passed));
    EXPECT_FALSE(gate.leave(silent));
    EXPECT_TRUE(gate.leave(gate.enter()));
}

// A passed-over report that ends just after the pass that passed it left
// may have answered before that pass read its layout: the pass asks again.
TEST(LayoutReportGate, APassedOverReportThatEndsJustAfterAPassDisturbsIt) {
    LayoutReportGate gate(50ms);
    const std::uint64_t slow = gate.enter();
    const std::uint64_t passed = gate.enter();  // after the answer time
    std::future<bool> leaving = std::async(std::launch::async, [&] { return gate.leave(passed); });
    std::this_thread::sleep_for(2ms);
    EXPECT_FALSE(gate.leave(slow));
    EXPECT_FALSE(leaving.get());
    EXPECT_TRUE(gate.leave(gate.enter()));
}

}  // namespace
}  // namespace axo::testgui
