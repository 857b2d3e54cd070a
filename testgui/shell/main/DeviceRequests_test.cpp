// The requests on their lanes' threads: each runs off the asking thread, in
// the order asked within its lane, its answer's step on the asking thread
// when it takes them; a request that waits holds only its own lane; stopping
// waits for nothing, joining for the request under way.

#include "testgui/shell/main/DeviceRequests.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

// The answers that came are taken in one call while its budget lasts, one
// at least: a run of answers that only queue their work holds no later one.
TEST(DeviceRequests, AnswersAreTakenWhileTheBudgetLasts) {
    DeviceRequests requests;
    requests.setRunner(DeviceRequests::atOnce());
    std::vector<int> answered;
    const auto askFive = [&] {
        for (int request = 1; request <= 5; ++request)
            requests.ask([&, request] { return [&, request] { answered.push_back(request); }; });
    };
    askFive();
    EXPECT_TRUE(requests.takeAnswers(std::chrono::steady_clock::now(), std::chrono::hours(1)));
    EXPECT_THAT(answered, ::testing::ElementsAre(1, 2, 3, 4, 5));
    EXPECT_FALSE(requests.takeAnswers(std::chrono::steady_clock::now(), std::chrono::hours(1)));
    answered.clear();
    askFive();
    EXPECT_TRUE(requests.takeAnswers(std::chrono::steady_clock::now(), std::chrono::steady_clock::duration::zero()));
    EXPECT_THAT(answered, ::testing::ElementsAre(1));
}

// A request that a test holds until it lets it go (or the hang bound has
// passed, so that a fault fails instead of hanging).
struct HeldRequest {
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> ended = false;
    DeviceRequests::Request request() {
        return [this] {
            entered.set_value();
            if (released.wait_for(testing::kHangBound) != std::future_status::ready) ADD_FAILURE() << "never let go";
            ended = true;
            return DeviceRequests::Answer{[] {}};
        };
    }
};

// A panel that answers late (its lane held) does not hold another's answer.
TEST(DeviceRequests, AHeldLaneHoldsOnlyItsOwnRequests) {
    DeviceRequests requests;
    HeldRequest late;
    std::vector<int> answered;
    requests.ask(late.request(), 3);
    requests.ask([&] { return [&] { answered.push_back(3); }; }, 3);  // behind the late one
    requests.ask([&] { return [&] { answered.push_back(7); }; }, 7);
    late.entered.get_future().wait();
    ASSERT_TRUE(testing::eventually([&] {
        requests.takeAnswer();
        return !answered.empty();
    }));
    EXPECT_THAT(answered, ::testing::ElementsAre(7));
    EXPECT_FALSE(late.ended);
    late.release.set_value();
    ASSERT_TRUE(testing::eventually([&] {
        requests.takeAnswer();
        return requests.outstanding() == 0;
    }));
    EXPECT_THAT(answered, ::testing::ElementsAre(7, 3));
}

// The dialog's close stops them at once, while a request still waits on its
// device: the queued one never runs, and no answer is taken. The join (when
// the dialog goes, before the library closes) waits for the one under way.
TEST(DeviceRequests, StoppingWaitsForNothingAndJoiningForTheRequestUnderWay) {
    DeviceRequests requests;
    HeldRequest late;
    std::atomic<bool> queuedRan = false;
    requests.ask(late.request(), 1);
    requests.ask([&] { return queuedRan = true, DeviceRequests::Answer{}; }, 1);
    late.entered.get_future().wait();
    requests.stop();
    EXPECT_FALSE(late.ended);
    EXPECT_FALSE(requests.idle());
    late.release.set_value();
    requests.join();
    EXPECT_TRUE(late.ended);
    EXPECT_TRUE(requests.idle());
    EXPECT_FALSE(requests.takeAnswer());
    EXPECT_FALSE(queuedRan);
    requests.ask([&] { return queuedRan = true, DeviceRequests::Answer{}; }, 2);
    EXPECT_FALSE(queuedRan);
    EXPECT_EQ(requests.outstanding(), 2);  // asked before the stop, never taken
}

}  // namespace
}  // namespace axo::testgui
