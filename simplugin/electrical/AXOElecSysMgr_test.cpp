/*
 * Exercises the electrical network manager through its public calls and checks what each call
 * answers or leaves behind. A test starts from create() for the built-in links, from createBare()
 * for nodes without links, or from a manager of its own. Links and switches are set first, then
 * power, change reports and walks are read back. Power and switch queries leave a pending state
 * that commitStates makes the new baseline, so the order of query, commit and next query decides
 * what is reported. Walks also keep a position inside the manager between calls.
 */
#include "simplugin/electrical/AXOElecSysMgr.h"

#include "hidcore/names/ItemIds.h"
#include "simplugin/binding/SimData.h"
#include "simplugin/testsupport/ElecTestSupport.h"

#include <climits>
#include <cstdio>
#include <gmock/gmock.h>
#include <optional>
#include <type_traits>

namespace axo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Answers with the byte its argument points to, so a test picks the answer through
// setStateCallbackArg. The pointer is read without a null check and must still be alive when a
// query runs.
std::uint8_t answerArgument(void* argument) { return *static_cast<std::uint8_t*>(argument); }

// Reads "node is fed by feeder", in the argument order of addSource: {2, 1} makes node 1 feed node
// 2.
struct Link {
    int node;
    int feeder;
};

class ElecManagerTest : public ElecTest {
protected:
    // A created network with every built-in link removed.
    void createBare() {
        // The nodes must exist before the reset, which drops the links that create() built.
        create();
        manager.resetNodes();
    }
    void link(std::initializer_list<Link> links) {
        // A failed ASSERT leaves only this helper, not the test that called it. The streamed pair
        // tells which link was refused.
        for (const Link& l : links) ASSERT_EQ(manager.addSource(l.node, l.feeder), kElecOk) << l.node << " " << l.feeder;
    }
};

// A refused Create must leave the manager without nodes, and it must log its entry line even when
// it goes on to refuse the arguments.
TEST_F(ElecManagerTest, CreateRefusesMissingObjectsAndCounts) {
    struct Case {
        const char* what;
        bool withItems;
        bool withConfiguration;
        long count;
        int result;
    } cases[] = {
        {"no item model", false, true, 245, kElecNoItemModel},
        {"no configuration", true, false, 245, kElecNoConfiguration},
        {"count 0", true, true, 0, kElecNoNodes},
        {"negative count", true, true, -1, kElecNoNodes},
        {"more nodes than can be numbered", true, true, LONG_MAX, kElecOutOfMemory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each row, because the check below takes the first line as the one this row's
        // Create wrote.
        loggedLines.clear();
        AXOElecSysMgr fresh;
        ElecItemModel* itemsArgument = c.withItems ? &items : nullptr;
        ConfigurationFile* configurationArgument = c.withConfiguration ? &configuration : nullptr;
        EXPECT_EQ(fresh.Create(itemsArgument, configurationArgument, c.count), c.result);
        EXPECT_EQ(fresh.nodeCount(), 0);
        EXPECT_EQ(fresh.node(0), nullptr);
        // The pointers are printed as upper-case hex padded to at least eight digits, so a null
        // item model appears as 00000000.
        char expected[128];
        std::snprintf(expected, sizeof expected, "Enter AXOElecSysMgr::Create(%08zX, %08zX, %ld)",
                      reinterpret_cast<std::size_t>(itemsArgument), reinterpret_cast<std::size_t>(configurationArgument),
                      c.count);
        // Must stop the test when nothing was logged, since front() on an empty container is
        // undefined.
        ASSERT_FALSE(loggedLines.empty());
        EXPECT_EQ(loggedLines.front(), expected);
    }
}

TEST_F(ElecManagerTest, CreateGivesFreshNodesAndBuilds) {
    create();
    EXPECT_EQ(manager.nodeCount(), kUniversalNodeCount);
    EXPECT_EQ(linkCount(), 71);  // the general-purpose network
    for (int node = 0; node < kUniversalNodeCount; ++node) {
        const ElecNode* n = manager.node(node);
        EXPECT_EQ(n->id, node);
        EXPECT_EQ(n->failed, 0);
        EXPECT_EQ(n->stateCallback, nullptr);
        EXPECT_TRUE(n->infos.isEmpty());
    }
    // Valid numbers run from 0 to the count less one, so the count itself is the first number
    // without a node.
    EXPECT_EQ(manager.node(kUniversalNodeCount), nullptr);
}

// A node is powered when it is on and either has no feeder or has at least one powered feeder. A
// callback takes the place of the switch, and only the answer 1 means on. With feeders 1, 2 and 4
// and both 1 and 2 off, node 3 is still powered because 4 is a root that is on.
TEST_F(ElecManagerTest, PoweredRule) {
    struct Case {
        const char* what;
        std::vector<Link> links;
        std::vector<int> off;
        // Empty means no callback at all, which differs from a callback that answers 0: the first
        // leaves the switch in charge.
        std::optional<std::uint8_t> callbackOfNode1;
        bool node1Failed;
        int node;
        std::uint8_t powered;
    } cases[] = {
        {"a root switched on", {}, {}, {}, false, 1, 1},
        {"a root switched off", {}, {1}, {}, false, 1, 0},
        {"fed through a node that is on", {{2, 1}}, {}, {}, false, 2, 1},
        {"switched off, its feeder on", {{2, 1}}, {2}, {}, false, 2, 0},
        {"fed only through an off node", {{2, 1}}, {1}, {}, false, 2, 0},
        {"two levels below an off node", {{2, 1}, {3, 2}}, {1}, {}, false, 3, 0},
        {"everything fed only through it is off", {{2, 1}, {3, 2}}, {2}, {}, false, 3, 0},
        {"any powered source", {{3, 1}, {3, 2}}, {1}, {}, false, 3, 1},
        {"the last source powered", {{3, 1}, {3, 2}, {3, 4}}, {1, 2}, {}, false, 3, 1},
        {"no source powered", {{3, 1}, {3, 2}}, {1, 2}, {}, false, 3, 0},
        {"a callback answering 1 replaces a switch at 0", {}, {1}, 1, false, 1, 1},
        {"a callback answering 0 replaces a switch at 1", {}, {}, 0, false, 1, 0},
        {"a callback answering 2 is off", {}, {}, 2, false, 1, 0},
        {"below a callback answering 2", {{2, 1}}, {}, 2, false, 2, 0},
        {"a failed node is powered", {}, {}, {}, true, 1, 1},
        {"below a failed node", {{2, 1}}, {}, {}, true, 2, 1},
    };
    createBare();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager.resetNodes();
        for (const Link& l : c.links) ASSERT_EQ(manager.addSource(l.node, l.feeder), kElecOk);
        for (int node : c.off) manager.setSwitchOff(node);
        // The manager is handed the address of this variable, which lives for one row only. The
        // query has to run within the same row.
        std::uint8_t answer = c.callbackOfNode1.value_or(0);
        manager.setStateCallback(1, c.callbackOfNode1 ? answerArgument : nullptr);
        manager.setStateCallbackArg(1, &answer);
        // Set or cleared in every row, like the callback, so that neither carries over into the
        // next row.
        c.node1Failed ? manager.setFailed(1) : manager.clearFailed(1);
        EXPECT_EQ(powered(c.node), c.powered);
    }
    manager.setStateCallback(1, nullptr);
}

// A ladder of 100 rungs, each pair of nodes fed by both nodes of the rung
// above: 2^100 paths from the top. A check follows each node once.
TEST_F(ElecManagerTest, SharedFeedersAreCheckedOncePerQuery) {
    createBare();
    constexpr int kRungs = 100;
    // Rung 0 is nodes 1 and 2, rung 50 is 101 and 102, and rung 99 is 199 and 200. Node 0 stays
    // free as the common feeder, so the network needs at least 201 nodes.
    auto left = [](int rung) { return 1 + 2 * rung; };
    auto right = [](int rung) { return 2 + 2 * rung; };
    link({{left(0), 0}, {right(0), 0}});
    for (int rung = 1; rung < kRungs; ++rung)
        link({{left(rung), left(rung - 1)}, {left(rung), right(rung - 1)},
              {right(rung), left(rung - 1)}, {right(rung), right(rung - 1)}});
    struct Counted {
        std::uint8_t state;
        int calls;
    } top{1, 0};
    // The lambda captures nothing, as it must to convert to a plain function pointer; its state
    // and call count come in through the argument.
    manager.setStateCallback(0, [](void* argument) {
        auto* counted = static_cast<Counted*>(argument);
        ++counted->calls;
        return counted->state;
    });
    manager.setStateCallbackArg(0, &top);
    const int bottom = right(kRungs - 1);
    EXPECT_EQ(powered(bottom), 1);
    // With the top off, no powered feeder can end the search early, so this is the case where
    // every path would be tried. A single call to the callback shows that a node's answer is
    // reused within the query.
    top = {0, 0};
    EXPECT_EQ(powered(bottom), 0);
    EXPECT_EQ(top.calls, 1);
    top.calls = 0;
    EXPECT_EQ(powered(bottom), 0);  // each query checks afresh
    EXPECT_EQ(top.calls, 1);
    top.state = 1;
    // Node 101 is off, but rung 51 is also fed by node 102, so the bottom keeps its power until
    // both nodes of rung 50 are off.
    manager.setSwitchOff(left(50));
    EXPECT_EQ(powered(bottom), 1);
    manager.setSwitchOff(right(50));
    EXPECT_EQ(powered(bottom), 0);
    // The callback's argument is a local of this test, so the callback is removed before that
    // local goes away.
    manager.setStateCallback(0, nullptr);
}

// powerChanged and switchChanged write the current state to their second argument and return
// whether it differs from the committed one. Asking does not commit, so a change is reported until
// commitStates runs.
TEST_F(ElecManagerTest, ChangesAreReportedAgainstTheLastCommit) {
    createBare();
    link({{2, 1}, {3, 2}});
    std::uint8_t state = 0;
    // After a reset everything is committed as powered and switched on.
    for (int node : {1, 2, 3}) EXPECT_FALSE(manager.powerChanged(node, state)) << node;
    manager.setSwitchOff(1);
    for (int pass = 0; pass < 2; ++pass) {  // twice in one pass: both report
        EXPECT_TRUE(manager.powerChanged(3, state));
        EXPECT_EQ(state, 0);
    }
    EXPECT_TRUE(manager.switchChanged(1, state));
    EXPECT_EQ(state, 0);
    // Node 3 lost power through node 1, but its own switch is still on: its switch state is 1 and
    // unchanged.
    EXPECT_FALSE(manager.switchChanged(3, state));
    EXPECT_EQ(state, 1);
    manager.commitStates();
    EXPECT_FALSE(manager.powerChanged(3, state));
    EXPECT_EQ(state, 0);
    EXPECT_FALSE(manager.switchChanged(1, state));
    // Node 2 was never asked: its pending state is still the reset's 1.
    EXPECT_TRUE(manager.powerChanged(2, state));

    // Node 3 is not asked between this switch and the commit, so its pending state is still 0 and
    // that is what gets committed. The query afterwards finds 1 against 0 and reports the change.
    manager.setSwitchOn(1);
    manager.commitStates();
    EXPECT_TRUE(manager.powerChanged(3, state));
    EXPECT_EQ(state, 1);
}

// A breaker pulled on a node that is already unpowered changes no powered
// state; its switch change is still reported once, not on every pass.
TEST_F(ElecManagerTest, ASwitchChangeWithoutPowerChangeIsReportedOnce) {
    createBare();
    link({{2, 1}});
    manager.setSwitchOff(1);
    std::uint8_t state = 0;
    EXPECT_TRUE(manager.powerChanged(2, state));
    manager.commitStates();

    // Node 2 was committed as unpowered just above, so pulling its own switch leaves power at 0
    // and only the switch query sees a difference.
    manager.setSwitchOff(2);
    EXPECT_FALSE(manager.powerChanged(2, state));
    EXPECT_TRUE(manager.switchChanged(2, state));
    manager.commitStates();
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_FALSE(manager.switchChanged(2, state));
        EXPECT_EQ(state, 0);
        manager.commitStates();
    }
}

TEST_F(ElecManagerTest, ResetReportsEveryUnpoweredNodeAgain) {
    create();  // the general network switches three nodes off
    std::vector<int> changed;
    std::uint8_t state = 0;
    for (int node = 0; node < kUniversalNodeCount; ++node)
        if (manager.powerChanged(node, state)) changed.push_back(node);
    // The nodes were asked in ascending order, so this fixes their order as well as the exact set.
    EXPECT_THAT(changed, ElementsAre(CB_ADC_AHRS_ESS, CB_PFD_ESS, CB_NAV1_ESS));
    manager.commitStates();
    // The rebuild sets the committed states back to on, so a node already reported and committed
    // as off is reported again.
    manager.buildNetwork();
    EXPECT_TRUE(manager.powerChanged(CB_PFD_ESS, state));
    EXPECT_TRUE(manager.switchChanged(CB_PFD_ESS, state));
}

// nextLoad returns the start node first, then goes depth first through its loads, one node per
// call, until kElecWalkOver. From node 1 the branch 2, 4, 5 is finished before 3, 4, 5.
TEST_F(ElecManagerTest, DownstreamWalk) {
    createBare();
    // 1 feeds 2 and 3, which both feed 4: 4 is visited along both paths.
    link({{2, 1}, {3, 1}, {4, 2}, {4, 3}, {5, 4}});
    struct Case {
        int start;
        std::vector<int> walk;
    } cases[] = {
        {9, {9}},  // a node that feeds nothing
        {5, {5}},
        {3, {3, 4, 5}},
        {1, {1, 2, 4, 5, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        for (int round = 0; round < 2; ++round) {  // an ended walk starts over
            std::vector<int> walk;
            for (int next = manager.nextLoad(c.start); next != kElecWalkOver; next = manager.nextLoad(c.start)) {
                walk.push_back(next);
                // Stops a walk that never ends from hanging the test; the longest expected walk
                // here has 7 nodes.
                ASSERT_LE(walk.size(), 20u);
            }
            EXPECT_THAT(walk, ElementsAreArray(c.walk));
        }
    }
}

TEST_F(ElecManagerTest, NodesBelowListsEachFedNodeOnce) {
    createBare();
    link({{2, 1}, {3, 1}, {4, 2}, {4, 3}, {5, 4}});
    // The matcher also rejects duplicates, so nodes 4 and 5 must appear once although two paths
    // lead to them.
    EXPECT_THAT(manager.nodesBelow(1), UnorderedElementsAre(1, 2, 3, 4, 5));
    EXPECT_THAT(manager.nodesBelow(3), UnorderedElementsAre(3, 4, 5));
    EXPECT_THAT(manager.nodesBelow(9), ElementsAre(9));
    EXPECT_THAT(manager.nodesBelow(-1), IsEmpty());
    // A walk under way is not disturbed.
    EXPECT_EQ(manager.nextLoad(1), 1);
    EXPECT_EQ(manager.nextLoad(1), 2);
    manager.nodesBelow(1);
    // The walk from 1 stood at 2 and goes on to 4. Had nodesBelow shared its position, the next
    // answer would differ.
    EXPECT_EQ(manager.nextLoad(1), 4);
}

TEST_F(ElecManagerTest, BindingWalkAndAttachmentsSurviveRebuilds) {
    create();
    SimDataInt first, second;
    manager.addInfo(CB_COM_1, &first);
    // A null binding must not be stored: in the walk, null marks the end and would hide the second
    // binding.
    manager.addInfo(CB_COM_1, nullptr);
    manager.addInfo(CB_COM_1, &second);
    manager.setFailed(CB_COM_1);
    manager.buildNetwork();
    EXPECT_EQ(manager.isFailed(CB_COM_1), 1);
    // The null that ends a round also rewinds the walk, so the second round yields the same
    // bindings again.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(manager.nextInfo(CB_COM_1), &first);
        EXPECT_EQ(manager.nextInfo(CB_COM_1), &second);
        EXPECT_EQ(manager.nextInfo(CB_COM_1), nullptr);
    }
    EXPECT_EQ(manager.nextInfo(CB_COM_2), nullptr);
}

TEST_F(ElecManagerTest, BadNodesAreRefusedWithoutEffect) {
    create();
    SimDataInt binding;
    // Covers the nearest number outside each end of the range and both extremes of int.
    for (int bad : {-1, kUniversalNodeCount, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(manager.setSwitchOn(bad), kElecBadNode);
        EXPECT_EQ(manager.setSwitchOff(bad), kElecBadNode);
        EXPECT_EQ(manager.setFailed(bad), kElecBadNode);
        EXPECT_EQ(manager.clearFailed(bad), kElecBadNode);
        EXPECT_EQ(manager.isFailed(bad), 0);
        EXPECT_EQ(manager.setStateCallback(bad, answerArgument), kElecBadNode);
        EXPECT_EQ(manager.setStateCallbackArg(bad, &binding), kElecBadNode);
        // Both positions are tried, since a bad number may stand for either the fed node or the
        // feeder.
        EXPECT_EQ(manager.addSource(bad, 1), kElecBadNode);
        EXPECT_EQ(manager.addSource(1, bad), kElecBadNode);
        EXPECT_EQ(manager.addLoad(bad, 1), kElecBadNode);
        EXPECT_EQ(manager.addLoad(1, bad), kElecBadNode);
        manager.addInfo(bad, &binding);
        EXPECT_EQ(manager.nextInfo(bad), nullptr);
        EXPECT_EQ(manager.nextLoad(bad), kElecWalkOver);
        // A value that is neither 0 nor 1, so a write to it by a refused query would show.
        std::uint8_t state = 0x55;
        EXPECT_FALSE(manager.powerChanged(bad, state));
        EXPECT_FALSE(manager.switchChanged(bad, state));
        EXPECT_EQ(state, 0x55);
    }
    // The built-in count is unchanged, so no refused link was added.
    EXPECT_EQ(linkCount(), 71);
    // A manager that was never created has no node at all.
    AXOElecSysMgr empty;
    EXPECT_EQ(empty.setSwitchOn(0), kElecBadNode);
    EXPECT_EQ(empty.nextLoad(0), kElecWalkOver);
    // Nothing is compared here: both calls merely have to return on a manager without nodes.
    empty.resetNodes();
    empty.commitStates();
}

TEST_F(ElecManagerTest, LinksThatWouldLoopAreRefused) {
    struct Case {
        const char* what;
        std::vector<Link> before;
        // Given as node and feeder like the others. With 1 feeding 2 and 2 feeding 3, the link {1,
        // 3} would close the ring.
        Link refused;
        bool asLoad;
    } cases[] = {
        {"a self-link", {}, {1, 1}, false},
        {"a self-link as a load", {}, {1, 1}, true},
        {"a loop of two", {{2, 1}}, {1, 2}, false},
        {"a loop of two as a load", {{2, 1}}, {1, 2}, true},
        {"a loop of three", {{2, 1}, {3, 2}}, {1, 3}, false},
        {"a loop through a diamond", {{2, 1}, {3, 1}, {4, 2}, {4, 3}, {5, 4}}, {1, 5}, false},
    };
    createBare();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager.resetNodes();
        for (const Link& l : c.before) ASSERT_EQ(manager.addSource(l.node, l.feeder), kElecOk);
        // Compared after the attempt, so a refusal that had already added the link would be
        // noticed.
        const int before = linkCount();
        // addLoad(a, b) is addSource(b, a).
        const int result = c.asLoad ? manager.addLoad(c.refused.feeder, c.refused.node)
                                    : manager.addSource(c.refused.node, c.refused.feeder);
        EXPECT_EQ(result, kElecLinkLoops);
        EXPECT_EQ(linkCount(), before);
        EXPECT_THAT(sourcesOf(c.refused.node), ::testing::Not(::testing::Contains(c.refused.feeder)));
        std::uint8_t state = 0;
        for (int node = 0; node < 10; ++node) manager.powerChanged(node, state);  // ends
    }
    // A second path and a repeated link make no loop.
    manager.resetNodes();
    // The repeated {3, 2} is accepted and kept, which is why node 2 appears twice among the
    // sources of 3.
    link({{2, 1}, {3, 1}, {3, 2}, {3, 2}});
    EXPECT_THAT(sourcesOf(3), ElementsAre(1, 2, 2));
    EXPECT_THAT(loadsOf(1), ElementsAre(2, 3));
}

TEST_F(ElecManagerTest, AddLoadIsTheConverseOfAddSource) {
    createBare();
    // The feeder comes first here: node 1 feeds node 2, the same link as addSource(2, 1).
    EXPECT_EQ(manager.addLoad(1, 2), kElecOk);
    EXPECT_EQ(manager.addSource(3, 2), kElecOk);
    EXPECT_THAT(sourcesOf(2), ElementsAre(1));
    EXPECT_THAT(loadsOf(2), ElementsAre(3));
    EXPECT_THAT(loadsOf(1), ElementsAre(2));
    EXPECT_THAT(sourcesOf(1), IsEmpty());
}

// The aircraft plug-in derives its own network with its own numbering and
// deletes it through the base.
class SmallNetwork : public AXOElecSysMgr {
public:
    // Keeps a reference, so the flag must outlive the network: the destructor writes to it.
    explicit SmallNetwork(bool& destroyed) : destroyed_(destroyed) {}
    ~SmallNetwork() override { destroyed_ = true; }
    // Returns 7 as a marker, so the test can tell that Create ran this override and passed its
    // result on; -7 would mean the link was refused.
    int buildNetwork() override {
        resetNodes();
        return addSource(1, 0) == kElecOk ? 7 : -7;
    }

private:
    bool& destroyed_;
};

TEST_F(ElecManagerTest, ADerivedNetworkBuildsItselfAndIsDeletedThroughTheBase) {
    // Deleting a derived object through a base pointer is undefined without a virtual destructor,
    // so this is settled at compile time.
    static_assert(std::has_virtual_destructor_v<AXOAircraftSysMgr>);
    bool destroyed = false;
    std::unique_ptr<AXOAircraftSysMgr> owner = std::make_unique<SmallNetwork>(destroyed);
    auto& network = static_cast<SmallNetwork&>(*owner);
    // The ten nodes must exist before Create calls buildNetwork, or addSource(1, 0) would be
    // refused and the result would be -7.
    EXPECT_EQ(network.Create(&items, &configuration, 10), 7);
    EXPECT_EQ(network.nodeCount(), 10);
    EXPECT_EQ(network.setSwitchOn(10), kElecBadNode);
    EXPECT_EQ(network.nextLoad(0), 0);
    EXPECT_EQ(network.nextLoad(0), 1);
    EXPECT_EQ(network.nextLoad(0), kElecWalkOver);
    // Ends the life of the object that `network` refers to, so only the flag may be read after
    // this.
    owner.reset();
    EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace axo::testing
