// The requests on their own thread: each runs off the asking thread, in the
// order asked, its answer's step on the asking thread when it takes them;
// stopping waits for the request under way.

#include "testgui/shell/main/DeviceRequests.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <vector>

#include "testing/Eventually.h"

namespace axo::testgui {
namespace {

TEST(DeviceRequests, RunOffTheAskingThreadAndAnswerOnIt) {
    DeviceRequests requests;
    const std::thread::id asking = std::this_thread::get_id();
    std::vector<int> answered;
    std::atomic<int> ranElsewhere = 0;
    for (int request = 1; request <= 3; ++request) {
        requests.ask([&, request] {
            if (std::this_thread::get_id() != asking) ++ranElsewhere;
            return [&, request] {
                EXPECT_EQ(std::this_thread::get_id(), asking);
                answered.push_back(request);
            };
        });
    }
    EXPECT_EQ(requests.outstanding(), 3);
    ASSERT_TRUE(testing::eventually([&] {
        requests.takeAnswer();
        return requests.outstanding() == 0;
    }));
    EXPECT_EQ(ranElsewhere, 3);
    EXPECT_THAT(answered, ::testing::ElementsAre(1, 2, 3));
    EXPECT_FALSE(requests.takeAnswer());
}

// The library is closed right after: no request may still be inside it.
TEST(DeviceRequests, StoppingWaitsForTheRequestUnderWay) {
    DeviceRequests requests;
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> firstEnded = false;
    requests.ask([&] {
        entered.set_value();
        released.wait();
        firstEnded = true;
        return DeviceRequests::Answer{};
    });
    entered.get_future().wait();
    std::thread releaser([&] { release.set_value(); });
    requests.stop();
    releaser.join();
    EXPECT_TRUE(firstEnded);
}

}  // namespace
}  // namespace axo::testgui
