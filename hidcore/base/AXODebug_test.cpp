/*
 * Checks which messages reach the debug callback, how long they may be and when deferred ones
 * arrive. The level and callback belong to the process, so each test sets both, lets collect
 * append to the shared received list, and ends by putting back a null callback and level 1.
 */
#include "hidcore/base/AXODebug.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace axo {
namespace {

std::vector<std::string> received;
void collect(const char* message) { received.emplace_back(message); }

TEST(AXODebug, MessagesPassOnlyAboveLevelThreeAndWithACallback) {
    struct Case { int level; DebugMessageCallback callback; bool delivered; } cases[] = {
        {1, collect, false}, {3, collect, false}, {4, collect, true},
        {5, collect, true},  {5, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        received.clear();
        setDebugLevel(c.level);
        setDebugMessageCallback(c.callback);
        // Formatting is covered as well: the argument 3 has to appear in the text that the
        // callback gets.
        debugMessage("sendCommandToList: FAILURE: idx = %d", 3);
        EXPECT_EQ(received.size(), c.delivered ? 1u : 0u);
        if (c.delivered) {
            EXPECT_EQ(received[0], "sendCommandToList: FAILURE: idx = 3");
        }
    }
    setDebugMessageCallback(nullptr);
    setDebugLevel(1);
}

TEST(AXODebug, LongMessagesAreCutToTheBuffer) {
    received.clear();
    setDebugLevel(5);
    setDebugMessageCallback(collect);
    debugMessage("%s", std::string(6000, 'x').c_str());
    ASSERT_EQ(received.size(), 1u);
    // The 5000-character buffer includes the terminator, so 4999 of the 6000 characters remain.
    EXPECT_EQ(received[0].size(), 4999u);
    setDebugMessageCallback(nullptr);
    setDebugLevel(1);
}

// Messages given while a deferral lives on the thread reach the callback
// when the outermost one ends, in order, at most 64 of them.
TEST(AXODebug, DeferredMessagesComeAfterTheOutermostDeferral) {
    received.clear();
    setDebugLevel(5);
    setDebugMessageCallback(collect);
    {
        DebugMessageDeferral outer;
        debugMessage("first");
        {
            DebugMessageDeferral inner;
            debugMessage("second");
        }
        // The inner deferral has ended by now, yet nothing may be delivered while the outer one
        // lives.
        EXPECT_TRUE(received.empty());
        for (int i = 0; i < 100; ++i) debugMessage("more %d", i);
    }
    // "first" and "second" take two of the 64 places, so "more 0" to "more 61" are kept and the
    // last 38 are dropped.
    ASSERT_EQ(received.size(), 64u);
    EXPECT_EQ(received[0], "first");
    EXPECT_EQ(received[1], "second");
    debugMessage("at once");
    EXPECT_EQ(received.back(), "at once");
    setDebugMessageCallback(nullptr);
    setDebugLevel(1);
}

}  // namespace
}  // namespace axo
