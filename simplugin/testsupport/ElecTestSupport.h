/*
 * Captures the debug log and builds a network of kUniversalNodeCount nodes for tests of
 * AXOElecSysMgr. SetUp empties the shared line buffer before it hooks the logger, and TearDown
 * unhooks it again, so each test starts with no lines of an earlier one. The accessors read the
 * manager's nodes, so a test calls create() before them.
 */
#pragma once
// Helpers of the electrical tests: a created universal network over a fake
// item model, its links as node numbers, and the captured log lines.

#include "hidcore/base/AXODebug.h"
#include "hidcore/config/ConfigurationFile.h"
#include "simplugin/electrical/AXOElecSysMgr.h"
#include "simplugin/electrical/ElecNodeNames.h"
#include "testing/FakeElecItems.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace axo::testing {

inline std::vector<std::string> loggedLines;
inline void collectLine(const char* line) { loggedLines.emplace_back(line); }

class ElecTest : public ::testing::Test {
protected:
    void SetUp() override {
        loggedLines.clear();
        setDebugLevel(5);
        setDebugMessageCallback(collectLine);
    }
    void TearDown() override {
        setDebugMessageCallback(nullptr);
        setDebugLevel(1);
    }

    void create() { ASSERT_EQ(manager.Create(&items, &configuration, kUniversalNodeCount), kElecOk); }

    std::vector<int> numbers(const ElecLinks<ElecNode*>& list) const {
        std::vector<int> result;
        // Link positions run from 1 to count() inclusive. The distance from node 0 is the node
        // number, which holds only while the nodes lie in one array.
        for (int position = 1; position <= list.count(); ++position)
            result.push_back(static_cast<int>(list.getAt(position) - manager.node(0)));
        return result;
    }
    std::vector<int> sourcesOf(int node) const { return numbers(manager.node(node)->sources); }
    std::vector<int> loadsOf(int node) const { return numbers(manager.node(node)->loads); }
    int linkCount() const {
        int count = 0;
        // Only sources are summed, so a link that is also among another node's loads is not
        // counted twice.
        for (int node = 0; node < manager.nodeCount(); ++node) count += manager.node(node)->sources.count();
        return count;
    }
    std::uint8_t powered(int node) {
        // Stays 0xFF when powerChanged writes nothing, which a test can tell from a written 0 or
        // 1.
        std::uint8_t state = 0xFF;
        manager.powerChanged(node, state);
        return state;
    }
    std::uint8_t switchOf(int node) const { return manager.node(node)->switchOn; }

    FakeElecItems items;
    ConfigurationFile configuration;
    AXOElecSysMgr manager;
};

}  // namespace axo::testing
