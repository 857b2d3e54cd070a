/*
 * Checks LockedList through a table of scripted steps and through separate tests for pointers,
 * strings, owning values and two threads. Each table case fills a fresh list, plays its steps
 * through run, which turns a step into one list call, and then compares the list read back by
 * contents with the expected end state. Positions count from 1, so a result of 0 can mean "no such
 * position" or "not found". The thread test uses the list as a queue, with append at one end and
 * popFront at the other.
 */
#include "hidcore/base/LockedList.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace axo {
namespace {

// One call on the list with its arguments and expected result. Fields that an operation does not
// use stay 0, and run ignores them.
struct ListStep {
    enum Op { append, pushFront, insertAt, getAt, setAt, removeAt, popFront, find, clear } op;
    int position = 0;
    int value = 0;
    int expected = 0;  // the operation's result (true as 1); none for clear
};

// The steps of a case share one list, so each step starts from what the earlier ones left; final
// is compared only after the last step.
struct ListCase {
    const char* name;
    std::vector<int> initial;
    std::vector<ListStep> steps;
    std::vector<int> final;
};

// Positions refer to the list as it is at that step. In "insert takes the position", {1, 2, 3}
// becomes {1, 9, 2, 3}, then {8, 1, 9, 2, 3}; position 6 is then count + 1 and appends 7, while
// position 8 is past count + 1 = 7 and gives 0.
const ListCase kListCases[] = {
    {"append returns the new count", {}, {{ListStep::append, 0, 7, 1}, {ListStep::append, 0, 8, 2}}, {7, 8}},
    {"push front", {1, 2}, {{ListStep::pushFront, 0, 9, 1}}, {9, 1, 2}},
    {"insert at 1 of an empty list appends", {}, {{ListStep::insertAt, 1, 5, 1}}, {5}},
    {"insert outside 1 to count + 1 changes nothing", {},
     {{ListStep::insertAt, 0, 5, 0}, {ListStep::insertAt, 2, 5, 0}, {ListStep::insertAt, -1, 5, 0}}, {}},
    {"insert takes the position", {1, 2, 3},
     {{ListStep::insertAt, 2, 9, 2}, {ListStep::insertAt, 1, 8, 1}, {ListStep::insertAt, 6, 7, 6}, {ListStep::insertAt, 8, 6, 0}},
     {8, 1, 9, 2, 3, 7}},
    {"get inside and outside", {4, 5, 6},
     {{ListStep::getAt, 1, 0, 4}, {ListStep::getAt, 3, 0, 6}, {ListStep::getAt, 0, 0, 0}, {ListStep::getAt, 4, 0, 0}}, {4, 5, 6}},
    {"set returns the old value", {4, 5}, {{ListStep::setAt, 2, 9, 5}, {ListStep::setAt, 3, 1, 0}, {ListStep::setAt, 0, 1, 0}},
     {4, 9}},
    {"remove head, tail and middle", {1, 2, 3, 4, 5},
     {{ListStep::removeAt, 1, 0, 1}, {ListStep::removeAt, 4, 0, 5}, {ListStep::removeAt, 2, 0, 3}}, {2, 4}},
    {"remove outside changes nothing", {1, 2},
     {{ListStep::removeAt, 0, 0, 0}, {ListStep::removeAt, 3, 0, 0}, {ListStep::removeAt, -5, 0, 0}}, {1, 2}},
    {"pop front in order, then nothing", {1, 2},
     {{ListStep::popFront, 0, 0, 1}, {ListStep::popFront, 0, 0, 2}, {ListStep::popFront, 0, 0, 0}}, {}},
    {"append after the last node was popped", {1}, {{ListStep::popFront, 0, 0, 1}, {ListStep::append, 0, 3, 1}}, {3}},
    {"append after clear", {1, 2, 3}, {{ListStep::clear}, {ListStep::append, 0, 4, 1}, {ListStep::pushFront, 0, 5, 1}}, {5, 4}},
    {"find gives the first match", {3, 0, 4, 0}, {{ListStep::find, 0, 0, 2}, {ListStep::find, 0, 4, 3}, {ListStep::find, 0, 9, 0}},
     {3, 0, 4, 0}},
    {"replace at a position: insert there, remove the next", {1, 0, 3},
     {{ListStep::insertAt, 2, 7, 2}, {ListStep::removeAt, 3, 0, 0}}, {1, 7, 3}},
};

int run(LockedList<int>& list, const ListStep& step) {
    switch (step.op) {
        case ListStep::append: return list.append(step.value);
        case ListStep::pushFront: return list.pushFront(step.value);
        case ListStep::insertAt: return list.insertAt(step.position, step.value);
        case ListStep::getAt: return list.getAt(step.position);
        case ListStep::setAt: return list.setAt(step.position, step.value);
        case ListStep::removeAt: return list.removeAt(step.position);
        case ListStep::popFront: return list.popFront();
        case ListStep::find: return list.find(step.value);
        // clear has no result to compare; the 0 matches the default of ListStep::expected.
        case ListStep::clear: list.clear(); return 0;
    }
    // Reached only by an op outside the enumeration; no case expects -1, so such a step fails.
    return -1;
}

// Reads by position instead of popping, so the list is still whole for the count and emptiness
// checks that follow.
std::vector<int> contents(const LockedList<int>& list) {
    std::vector<int> values;
    for (int position = 1; position <= list.count(); ++position) values.push_back(list.getAt(position));
    return values;
}

TEST(LockedList, StepsGiveTheirResultsAndContents) {
    for (const ListCase& c : kListCases) {
        SCOPED_TRACE(c.name);
        LockedList<int> list;
        for (int value : c.initial) list.append(value);
        int index = 0;
        for (const ListStep& step : c.steps) {
            // Names the failing step by its index, counted from 0 within the case.
            SCOPED_TRACE(index++);
            EXPECT_EQ(run(list, step), step.expected);
        }
        EXPECT_EQ(contents(list), c.final);
        EXPECT_EQ(list.count(), static_cast<int>(c.final.size()));
        EXPECT_EQ(list.isEmpty(), c.final.empty());
        EXPECT_EQ(list.hasItems(), !c.final.empty());
    }
}

TEST(LockedList, FindsAPointerByIdentityWithoutChangingIt) {
    // Both integers hold 1, so a search that compared the pointed-to values would stop at position
    // 1 instead of 2.
    int a = 1, b = 1;
    LockedList<int*> list;
    list.append(&a);
    list.append(&b);
    EXPECT_EQ(list.find(&b), 2);
    EXPECT_EQ(list.getAt(2), &b);
    EXPECT_EQ(list.find(nullptr), 0);
    EXPECT_EQ(list.getAt(3), nullptr);
}

TEST(LockedList, PathTableFreePositionIsTheEmptyString) {
    LockedList<std::string> paths;
    paths.append("A");
    paths.append("");
    paths.append("C");
    EXPECT_EQ(paths.find(""), 2);
    // setAt gives back the text it displaces; once "B" is in position 2, the same search finds
    // nothing.
    EXPECT_EQ(paths.setAt(2, "B"), "");
    EXPECT_EQ(paths.find(""), 0);
    EXPECT_EQ(paths.getAt(4), "");
}

// unique_ptr cannot be copied, so this test also requires that the list compiles for values that
// can only be moved.
TEST(LockedList, OwningValuesAreHandedOverOrFreed) {
    LockedList<std::unique_ptr<int>> list;
    list.append(std::make_unique<int>(1));
    list.append(std::make_unique<int>(2));
    list.append(std::make_unique<int>(3));
    auto first = list.popFront();
    // Stops the test before the dereference below if nothing was handed over.
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, 1);
    list.clear();  // frees 2 and 3 (the sanitizer build checks)
    EXPECT_EQ(list.popFront(), nullptr);
    list.append(std::make_unique<int>(4));  // freed by the destructor
}

TEST(LockedList, ProducerAndConsumerThreadsKeepTheOrder) {
    constexpr int kValues = 50000;
    LockedList<int> queue;
    std::thread producer([&] {
        // Values start at 1 because popFront gives 0 for an empty list; a queued 0 would be
        // dropped by the consumer, which would then wait forever for its last value.
        for (int value = 1; value <= kValues; ++value) queue.append(value);
    });
    std::vector<int> received;
    while (static_cast<int>(received.size()) < kValues) {
        // An empty queue is simply polled again, so the consumer may overtake the producer at any
        // time.
        if (int value = queue.popFront()) received.push_back(value);
    }
    // The join comes before the assertions: a failing ASSERT_EQ returns from the test, and
    // destroying a thread that is still joinable ends the program.
    producer.join();
    for (int i = 0; i < kValues; ++i) ASSERT_EQ(received[i], i + 1);
    EXPECT_TRUE(queue.isEmpty());
}

}  // namespace
}  // namespace axo
