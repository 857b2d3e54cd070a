#include "hidcore/base/LockedList.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace axo {
namespace {

struct Step {
    enum Op { append, pushFront, insertAt, getAt, setAt, removeAt, popFront, find, clear } op;
    int position = 0;
    int value = 0;
    int expected = 0;  // the operation's result (true as 1); none for clear
};

struct Case {
    const char* name;
    std::vector<int> initial;
    std::vector<Step> steps;
    std::vector<int> final;
};

const Case kCases[] = {
    {"append returns the new count", {}, {{Step::append, 0, 7, 1}, {Step::append, 0, 8, 2}}, {7, 8}},
    {"push front", {1, 2}, {{Step::pushFront, 0, 9, 1}}, {9, 1, 2}},
    {"insert at 1 of an empty list appends", {}, {{Step::insertAt, 1, 5, 1}}, {5}},
    {"insert outside 1 to count + 1 changes nothing", {},
     {{Step::insertAt, 0, 5, 0}, {Step::insertAt, 2, 5, 0}, {Step::insertAt, -1, 5, 0}}, {}},
    {"insert takes the position", {1, 2, 3},
     {{Step::insertAt, 2, 9, 2}, {Step::insertAt, 1, 8, 1}, {Step::insertAt, 6, 7, 6}, {Step::insertAt, 8, 6, 0}},
     {8, 1, 9, 2, 3, 7}},
    {"get inside and outside", {4, 5, 6},
     {{Step::getAt, 1, 0, 4}, {Step::getAt, 3, 0, 6}, {Step::getAt, 0, 0, 0}, {Step::getAt, 4, 0, 0}}, {4, 5, 6}},
    {"set returns the old value", {4, 5}, {{Step::setAt, 2, 9, 5}, {Step::setAt, 3, 1, 0}, {Step::setAt, 0, 1, 0}},
     {4, 9}},
    {"remove head, tail and middle", {1, 2, 3, 4, 5},
     {{Step::removeAt, 1, 0, 1}, {Step::removeAt, 4, 0, 5}, {Step::removeAt, 2, 0, 3}}, {2, 4}},
    {"remove outside changes nothing", {1, 2},
     {{Step::removeAt, 0, 0, 0}, {Step::removeAt, 3, 0, 0}, {Step::removeAt, -5, 0, 0}}, {1, 2}},
    {"pop front in order, then nothing", {1, 2},
     {{Step::popFront, 0, 0, 1}, {Step::popFront, 0, 0, 2}, {Step::popFront, 0, 0, 0}}, {}},
    {"append after the last node was popped", {1}, {{Step::popFront, 0, 0, 1}, {Step::append, 0, 3, 1}}, {3}},
    {"append after clear", {1, 2, 3}, {{Step::clear}, {Step::append, 0, 4, 1}, {Step::pushFront, 0, 5, 1}}, {5, 4}},
    {"find gives the first match", {3, 0, 4, 0}, {{Step::find, 0, 0, 2}, {Step::find, 0, 4, 3}, {Step::find, 0, 9, 0}},
     {3, 0, 4, 0}},
    {"replace at a position: insert there, remove the next", {1, 0, 3},
     {{Step::insertAt, 2, 7, 2}, {Step::removeAt, 3, 0, 0}}, {1, 7, 3}},
};

int run(LockedList<int>& list, const Step& step) {
    switch (step.op) {
        case Step::append: return list.append(step.value);
        case Step::pushFront: return list.pushFront(step.value);
        case Step::insertAt: return list.insertAt(step.position, step.value);
        case Step::getAt: return list.getAt(step.position);
        case Step::setAt: return list.setAt(step.position, step.value);
        case Step::removeAt: return list.removeAt(step.position);
        case Step::popFront: return list.popFront();
        case Step::find: return list.find(step.value);
        case Step::clear: list.clear(); return 0;
    }
    return -1;
}

std::vector<int> contents(const LockedList<int>& list) {
    std::vector<int> values;
    for (int position = 1; position <= list.count(); ++position) values.push_back(list.getAt(position));
    return values;
}

TEST(LockedList, StepsGiveTheirResultsAndContents) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        LockedList<int> list;
        for (int value : c.initial) list.append(value);
        int index = 0;
        for (const Step& step : c.steps) {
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
    EXPECT_EQ(paths.setAt(2, "B"), "");
    EXPECT_EQ(paths.find(""), 0);
    EXPECT_EQ(paths.getAt(4), "");
}

TEST(LockedList, OwningValuesAreHandedOverOrFreed) {
    LockedList<std::unique_ptr<int>> list;
    list.append(std::make_unique<int>(1));
    list.append(std::make_unique<int>(2));
    list.append(std::make_unique<int>(3));
    auto first = list.popFront();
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
        for (int value = 1; value <= kValues; ++value) queue.append(value);
    });
    std::vector<int> received;
    while (static_cast<int>(received.size()) < kValues) {
        if (int value = queue.popFront()) received.push_back(value);
    }
    producer.join();
    for (int i = 0; i < kValues; ++i) ASSERT_EQ(received[i], i + 1);
    EXPECT_TRUE(queue.isEmpty());
}

}  // namespace
}  // namespace axo
