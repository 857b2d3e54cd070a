// Dataref bindings against the test simulator, in process.

#include "simplugin/binding/SimData.h"

#include "simhost/Simulator.h"
#include "simplugin/binding/SimRegistry.h"
#include "simplugin/remote/RemoteSim.h"
#include "testing/RecordingLink.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <gtest/gtest.h>

#include "simplugin/testsupport/RemoteRecordFields.h"

#include <climits>
#include <string>
#include <vector>

namespace axo {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Expected result when neither a local nor a remote part was tried, kept apart from 0 for a failed
// attempt and 1 for success.
constexpr int32_t kNotAttempted = INT_MIN;

using Bytes = std::vector<uint8_t>;
// Reads the zero-terminated name that starts at byte 32. The record must be longer than 32 bytes
// and hold the terminator, because std::string scans until it finds one.
std::string name(const Bytes& record) { return reinterpret_cast<const char*>(record.data() + 32); }

// The simulator and the registry table outlive each test, so a test begins from a reset simulator
// and must have given back its slots by the end.
class SimDataTest : public ::testing::Test {
protected:
    void SetUp() override { sim.reset(); }
    void TearDown() override {
        // TearDown runs after the test body has returned, so bindings declared there are already
        // destroyed. Capacity is 0 only when the last slot in use was released and the table
        // freed.
        EXPECT_EQ(SimRegistry().capacity(), 0) << "a registry slot was left behind";
        sim.reset();
    }
    simhost::Simulator& sim = simhost::simulator();
};

TEST_F(SimDataTest, ScalarsReadAndWriteThroughTheSimulator) {
    // These values and the ones written later are exact in binary, so plain equality works for
    // float and double too.
    sim.datarefs.addInt("sim/int", 3);
    sim.datarefs.addFloat("sim/float", 1.5f);
    sim.datarefs.addDouble("sim/double", 2.25);
    SimDataInt i;
    SimDataFloat f;
    SimDataDouble d;
    ASSERT_EQ(i.Create("sim/int", kBindLocal), 1);
    ASSERT_EQ(f.Create("sim/float", kBindLocal), 1);
    ASSERT_EQ(d.Create("sim/double", kBindLocal), 1);
    EXPECT_EQ(i.getInt(), 3);
    EXPECT_EQ(f.getFloat(), 1.5f);
    EXPECT_EQ(d.getDouble(), 2.25);
    // Setters report success as 0, while Create and Make report it as 1.
    EXPECT_EQ(i.setInt(-4), 0);
    EXPECT_EQ(f.setFloat(0.5f), 0);
    EXPECT_EQ(d.setDouble(8.125), 0);
    EXPECT_EQ(sim.datarefs.getInt("sim/int"), -4);
    EXPECT_EQ(sim.datarefs.getFloat("sim/float"), 0.5f);
    EXPECT_EQ(sim.datarefs.getDouble("sim/double"), 8.125);
    EXPECT_TRUE(i.canWrite());
}

TEST_F(SimDataTest, ArraysAndBytesReadAndWriteThroughTheSimulator) {
    // The sizes straddle what a binding reads at once: 8 ints are fewer than 50 elements, 60
    // floats are more, and 300 bytes exceed the 200-byte read.
    sim.datarefs.addIntArray("sim/ints", std::vector<int>(8, 1));
    sim.datarefs.addFloatArray("sim/floats", std::vector<float>(60, 2.0f));
    sim.datarefs.addBytes("sim/text", std::vector<uint8_t>(300, 'a'));
    SimDataIntArray ints;
    SimDataFloatArray floats;
    SimDataString text;
    ASSERT_EQ(ints.Create("sim/ints", kBindLocal), 1);
    ASSERT_EQ(floats.Create("sim/floats", kBindLocal), 1);
    ASSERT_EQ(text.Create("sim/text", kBindLocal), 1);
    EXPECT_EQ(ints.getIntArray()[7], 1);
    EXPECT_EQ(floats.getFloatArray()[49], 2.0f);
    const uint8_t* bytes = text.getBytes();
    // The source holds 'a' at index 200 as well, so the zero there comes from the binding's buffer
    // and not from the dataref.
    EXPECT_EQ(bytes[199], 'a');
    EXPECT_EQ(bytes[200], 0);  // a read fills at most 200 bytes

    const int32_t newInts[] = {5, 6};
    const float newFloats[] = {7.0f};
    ints.setIntArray(newInts, 2);
    floats.setFloatArray(newFloats, 1);
    text.setBytes("xyz", 3);
    // The count passed to the setter bounds the write: two elements change and the other six keep
    // their 1.
    EXPECT_THAT(sim.datarefs.getIntArray("sim/ints"), ElementsAre(5, 6, 1, 1, 1, 1, 1, 1));
    EXPECT_EQ(sim.datarefs.getFloatArray("sim/floats")[0], 7.0f);
    EXPECT_EQ(sim.datarefs.getBytes("sim/text")[2], 'z');

    // One element past the first 50 changes alone.
    floats.setFloatElement(55, 9.0f);
    // A negative index is dropped. If it were stored anywhere in the array, the count of 9.0f
    // below would be 2.
    floats.setFloatElement(-1, 9.0f);
    const std::vector<float> after = sim.datarefs.getFloatArray("sim/floats");
    EXPECT_EQ(after[55], 9.0f);
    EXPECT_EQ(std::count(after.begin(), after.end(), 9.0f), 1);
    // The neighbour keeps its first value, so the element write did not send a whole block.
    EXPECT_EQ(after[54], 2.0f);
}

TEST_F(SimDataTest, MissingNamesBindNothingAndReadsStayQuiet) {
    SimDataInt i;
    SimDataIntArray ints;
    SimDataFloatArray floats;
    SimDataString text;
    // A failed Create returns 0 but leaves the object usable, and the calls below rely on that.
    EXPECT_EQ(i.Create("sim/missing", kBindLocal), 0);
    EXPECT_EQ(ints.Create("sim/missing", kBindLocal), 0);
    EXPECT_EQ(floats.Create("sim/missing", kBindLocal), 0);
    EXPECT_EQ(text.Create("sim/missing", kBindLocal), 0);
    // The setter returns 0 without a handle too, so its result does not tell whether a value was
    // stored.
    EXPECT_EQ(i.setInt(5), 0);
    EXPECT_EQ(i.getInt(), 0);
    const int32_t values[] = {9, 9};
    ints.setIntArray(values, 2);  // no handle: stored nowhere
    EXPECT_EQ(ints.getIntArray()[0], 0);
    text.setBytes("x", 1);
    EXPECT_EQ(text.getBytes()[0], 0);
    // The getter returns a pointer into the binding's own buffer. Marking elements 0 and 1 shows
    // which of them the next failed read touches.
    floats.getFloatArray()[0] = 3.0f;
    floats.getFloatArray()[1] = 3.0f;
    EXPECT_EQ(floats.getFloatArray()[0], 0.0f);  // element 0 cleared
    EXPECT_EQ(floats.getFloatArray()[1], 3.0f);
    // The int array differs from the float array here: a read without a handle leaves element 0
    // alone.
    ints.getIntArray()[0] = 4;
    EXPECT_EQ(ints.getIntArray()[0], 4);  // left as it was
}

TEST_F(SimDataTest, ReadOnlyDatarefsTakeNoWrites) {
    sim.datarefs.addInt("sim/ro", 2, false);
    SimDataInt ro;
    ASSERT_EQ(ro.Create("sim/ro", kBindLocal), 1);
    EXPECT_FALSE(ro.canWrite());
    // The result is not checked, since only reading the old 2 back shows that the write was
    // refused.
    ro.setInt(8);
    EXPECT_EQ(ro.getInt(), 2);
}

TEST_F(SimDataTest, APublishedIntegerIsServedToTheSimulatorAndOtherPlugins) {
    SimDataInt published;
    // The second argument, 1, lets other plug-ins write the published value.
    ASSERT_EQ(published.Make("AXO/test/int", 1, kBindLocal), 1);
    EXPECT_TRUE(sim.datarefs.isPublished("AXO/test/int"));
    XPLMDataRef other = XPLMFindDataRef("AXO/test/int");
    // A newly published integer reads 0 until someone sets it.
    EXPECT_EQ(XPLMGetDatai(other), 0);
    published.setInt(7);
    EXPECT_EQ(XPLMGetDatai(other), 7);
    EXPECT_EQ(sim.datarefs.getInt("AXO/test/int"), 7);
    // This is the opposite direction: a write by another plug-in arrives in the value that the
    // publishing binding reads.
    XPLMSetDatai(other, 11);
    EXPECT_EQ(published.getInt(), 11);
    EXPECT_TRUE(published.canWrite());
}

TEST_F(SimDataTest, PublishedScalarsOfEveryTypeAnswerTheirOwnTypeOnly) {
    SimDataFloat f;
    SimDataDouble d;
    ASSERT_EQ(f.Make("AXO/test/float", 1, kBindLocal), 1);
    // With 0 the dataref is read-only to others. The binding that published it can still set it,
    // as the 6.5 below shows.
    ASSERT_EQ(d.Make("AXO/test/double", 0, kBindLocal), 1);
    sim.datarefs.setFloat("AXO/test/float", 2.5f);
    EXPECT_EQ(f.getFloat(), 2.5f);
    d.setDouble(6.5);
    EXPECT_EQ(sim.datarefs.getDouble("AXO/test/double"), 6.5);
    XPLMSetDatad(XPLMFindDataRef("AXO/test/double"), 1.0);  // read-only to others
    EXPECT_EQ(d.getDouble(), 6.5);
    // The float holds 2.5 here, yet an integer read gives 0 and not 2: the accessors do not
    // convert between types.
    EXPECT_EQ(XPLMGetDatai(XPLMFindDataRef("AXO/test/float")), 0);
    // canWrite() reports the published writability, even to the owner whose own setDouble()
    // worked.
    EXPECT_FALSE(d.canWrite());
}

TEST_F(SimDataTest, PublishedArraysFollowTheAccessorContract) {
    SimDataIntArray ints;
    SimDataFloatArray floats;
    ASSERT_EQ(ints.Make("AXO/test/ints", 1, kBindLocal), 1);
    ASSERT_EQ(floats.Make("AXO/test/floats", 1, kBindLocal), 1);
    // Each element equals its index, so the values copied out reveal the offset they came from.
    std::vector<int32_t> counting(50);
    for (int k = 0; k < 50; ++k) counting[k] = k;
    ints.setIntArray(counting.data(), 50);

    XPLMDataRef other = XPLMFindDataRef("AXO/test/ints");
    int buffer[10] = {};
    // A null buffer asks for the length instead of the data.
    EXPECT_EQ(XPLMGetDatavi(other, nullptr, 0, 0), 50);
    // Ten elements are asked for from index 45, but only 50 - 45 = 5 exist, so 5 are copied and
    // reported.
    EXPECT_EQ(XPLMGetDatavi(other, buffer, 45, 10), 5);
    EXPECT_THAT(std::vector<int>(buffer, buffer + 5), ElementsAre(45, 46, 47, 48, 49));
    // An offset equal to the length is past the last element and yields nothing.
    EXPECT_EQ(XPLMGetDatavi(other, buffer, 50, 10), 0);
    // A real buffer with a maximum of 0 copies nothing and returns 0. Only a null buffer returns
    // the length.
    EXPECT_EQ(XPLMGetDatavi(other, buffer, 0, 0), 0);
    const int written[] = {-1, -2, -3};
    // Three writes probe the upper bound: at 2 all three values fit, at 49 only the first one
    // does, and at 50 none does.
    XPLMSetDatavi(other, written, 2, 3);
    XPLMSetDatavi(other, written, 49, 3);
    XPLMSetDatavi(other, written, 50, 3);
    const int32_t* stored = ints.getIntArray();
    // Element 5 still holds its own index, so the write at 2 ended after elements 2 to 4.
    EXPECT_THAT(std::vector<int32_t>(stored, stored + 6), ElementsAre(0, 1, -1, -2, -3, 5));
    EXPECT_EQ(stored[49], -1);

    const float values[] = {1.5f, 2.5f};
    // Values go to elements 48 and 49, the last two, so a full write that ends exactly at the
    // limit is accepted.
    XPLMSetDatavf(XPLMFindDataRef("AXO/test/floats"), values, 48, 2);
    EXPECT_THAT(sim.datarefs.getFloatArray("AXO/test/floats"), ::testing::SizeIs(50));
    EXPECT_EQ(floats.getFloatArray()[49], 2.5f);
}

TEST_F(SimDataTest, ASecondBindingOfAPublishedNameSharesItsValue) {
    SimDataInt first;
    SimDataInt second;
    ASSERT_EQ(first.Make("AXO/test/shared", 1, kBindLocal), 1);
    // Making the same name again with the same writability succeeds, and both objects then reach
    // one value in either direction.
    ASSERT_EQ(second.Make("AXO/test/shared", 1, kBindLocal), 1);
    second.setInt(5);
    EXPECT_EQ(first.getInt(), 5);
    first.setInt(6);
    EXPECT_EQ(second.getInt(), 6);

    // Asked with the other writability, it takes the first's slot and
    // stays without handle: it reads 0 and writes nothing.
    SimDataInt third;
    // Make returns 1 here although the binding has no handle, so a caller cannot take that result
    // as proof that reads will work.
    EXPECT_EQ(third.Make("AXO/test/shared", 0, kBindLocal), 1);
    EXPECT_EQ(third.getInt(), 0);
    third.setInt(9);
    EXPECT_EQ(first.getInt(), 6);
}

// A published binding rebound to another's name with the other
// writability took that binding's slot, released it when it went and
// leaked its own.
TEST_F(SimDataTest, APublishedBindingReboundToAnothersNameReleasesOnlyItsOwnSlot) {
    // Made first in an empty registry, this binding gets slot 0, and the later one for the "own"
    // name gets slot 1.
    SimDataInt other;
    ASSERT_EQ(other.Make("AXO/test/other", 1, kBindLocal), 1);
    other.setInt(5);
    {
        // The inner scope destroys this binding before the checks, because its destructor is what
        // releases a slot.
        SimDataInt rebound;
        ASSERT_EQ(rebound.Make("AXO/test/own", 1, kBindLocal), 1);
        EXPECT_EQ(rebound.Make("AXO/test/other", 0, kBindLocal), 1);
    }
    // The value is still served after the other object has gone, so slot 0 was not released with
    // it.
    EXPECT_EQ(XPLMGetDatai(XPLMFindDataRef("AXO/test/other")), 5);
    EXPECT_EQ(SimRegistry().findByName("AXO/test/own"), SimRegistry::kNotFound);
    // This binding keeps the table alive. Otherwise the capacity would be 0 and the lookup would
    // give kNotFound.
    EXPECT_EQ(SimRegistry().findByName("AXO/test/other"), 0);
}

TEST_F(SimDataTest, MakeOfANameTheSimulatorServesPublishesNothing) {
    sim.datarefs.addInt("sim/known", 4, true);
    SimDataInt known;
    EXPECT_EQ(known.Make("sim/known", 1, kBindLocal), 1);
    // The name was bound to the simulator's own dataref, so no accessor needs a slot and no table
    // was created.
    EXPECT_EQ(SimRegistry().capacity(), 0);
    known.setInt(12);
    EXPECT_EQ(sim.datarefs.getInt("sim/known"), 12);
}

TEST_F(SimDataTest, APublicationTheSimulatorRefusesFailsAndLeavesNoSlot) {
    sim.datarefs.addInt("sim/ro", 4, false);
    // The two cases fail for different reasons but must leave the same state, so they share one
    // body.
    struct Case { const char* name; uint8_t writable; } cases[] = {
        {"sim/ro", 1},  // known with the other writability: cannot be published again
        {"", 1},        // no name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            SimDataInt refused;
            EXPECT_EQ(refused.Make(c.name, c.writable, kBindLocal), 0);
            // Checked while the refused object still exists: the failed Make itself gives its slot
            // back, not the destructor.
            EXPECT_EQ(SimRegistry().capacity(), 0);
            EXPECT_EQ(refused.getInt(), 0);
            refused.setInt(3);
        }
        // Runs after the refused object is destroyed, so it covers both the write of 3 and the
        // clean-up.
        EXPECT_EQ(sim.datarefs.getInt("sim/ro"), 4);
    }
    SimDataInt later;  // the name is free for a binding after the failure
    EXPECT_EQ(later.Create("sim/ro", kBindLocal), 1);
    EXPECT_EQ(later.getInt(), 4);
}

TEST_F(SimDataTest, DestroyingAPublishedBindingWithdrawsTheDataref) {
    // Declared outside the scope so that a handle fetched before the withdrawal can be tried after
    // it.
    XPLMDataRef other;
    {
        SimDataInt published;
        ASSERT_EQ(published.Make("AXO/test/gone", 1, kBindLocal), 1);
        published.setInt(3);
        other = XPLMFindDataRef("AXO/test/gone");
        // Rebinding elsewhere keeps the publication to withdraw later.
        EXPECT_EQ(published.Create("sim/missing", kBindLocal), 0);
    }
    EXPECT_EQ(XPLMFindDataRef("AXO/test/gone"), nullptr);
    // The old handle reads 0 and not the last value 3, since no accessor answers for it now.
    EXPECT_EQ(XPLMGetDatai(other), 0);
}

TEST_F(SimDataTest, RemotePartsFailWhileTheLinkIsDownOrTheKindHasNoMirror) {
    sim.datarefs.addInt("sim/int", 1);
    SimDataInt i;
    SimDataDouble d;
    SimDataString s;
    // Braced initialisers are evaluated in order, so the calls run here one after another on the
    // same three bindings. The loop below only compares the stored results.
    struct Case { const char* what; int32_t result; int32_t expected; } cases[] = {
        {"Create, flags 2, link down", i.Create("sim/int", kBindRemote), 0},
        {"Create, flags 3, found", i.Create("sim/int", 3), 1},
        {"Create, flags 3, missing", i.Create("sim/missing", 3), 0},
        {"Create string, flags 2", s.Create("sim/int", kBindRemote), 0},
        {"Make double, flags 2", d.Make("AXO/test/d", 1, kBindRemote), kNotAttempted},
        {"Make double, flags 3, local failed", d.Make("", 1, 3), 1},
        {"Create, flags 0", i.Create("sim/int", 0), kNotAttempted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result, c.expected);
    }
    ASSERT_EQ(i.Create("sim/int", kBindRemote), 0);
    EXPECT_EQ(i.getInt(), 0);  // a request through the mirror, dropped by the link
    EXPECT_EQ(i.setInt(5), 0);
    EXPECT_FALSE(i.canWrite());
    EXPECT_EQ(i.getFloat(), 0.0f);
    // Flags 3 combine the local part with the remote one. The local part answers the reads, so the
    // missing link does not show in the results.
    ASSERT_EQ(i.Create("sim/int", 3), 1);
    EXPECT_EQ(i.getInt(), 1);
    EXPECT_EQ(i.setInt(5), 0);
    EXPECT_EQ(sim.datarefs.getInt("sim/int"), 5);

    ASSERT_EQ(s.Create("sim/int", kBindRemote), 0);  // no mirror for bytes
    // A missing mirror has its own result, unlike a mirror whose link is down, where the same
    // calls gave 0.
    EXPECT_EQ(s.getInt(), kRemotePartMissing);
    EXPECT_EQ(s.setInt(5), kRemotePartMissing);
    EXPECT_FALSE(s.canWrite());
    ASSERT_EQ(s.Create("sim/int", 3), 1);
    EXPECT_EQ(s.setInt(6), kRemotePartMissing);  // the local part still happened
    EXPECT_EQ(sim.datarefs.getInt("sim/int"), 6);
}

TEST_F(SimDataTest, ARemoteBindingMirrorsItselfOnceTheLinkIsUp) {
    // Declared before the bindings, so it is destroyed after them and still exists if a binding
    // uses the link while it goes.
    testing::RecordingLink link;
    sim.datarefs.addInt("sim/int", 1);
    SimDataInt i;
    ASSERT_EQ(i.Create("sim/int", 3), 1);
    ASSERT_EQ(link.datagrams.size(), 1u);
    EXPECT_EQ(testing::opOf(link.datagrams[0]), RemoteSim::kRegister);
    EXPECT_EQ(name(link.datagrams[0]), "sim/int");
    // Kept to compare with the id that the second Create sends.
    const int32_t id = testing::objectIdOf(link.datagrams[0]);

    EXPECT_EQ(i.setInt(7), 0);
    EXPECT_EQ(sim.datarefs.getInt("sim/int"), 7);
    EXPECT_EQ(testing::opOf(link.datagrams.back()), RemoteSim::kSetValue);
    // In a set record the new value sits at byte 32, the offset at which a register record holds
    // the name.
    EXPECT_EQ(testing::wordAt(link.datagrams.back(), 32), 7u);
    EXPECT_EQ(i.getInt(), 7);  // with bit 0 the station is not asked
    // An integer binding takes no float: the count stays at 2, one registration and one set, so
    // neither this call nor the read before it sent anything.
    i.setFloat(2.0f);
    EXPECT_EQ(link.datagrams.size(), 2u);

    ASSERT_EQ(i.Create("sim/int", 3), 1);  // sent again through the same mirror
    // The repeated registration carries the next object id, not the first one again.
    EXPECT_EQ(testing::objectIdOf(link.datagrams.back()), id + 1);
    EXPECT_EQ(link.datagrams.size(), 3u);

    SimDataInt remoteOnly;  // without bit 0 reads and writability go to the station
    ASSERT_EQ(remoteOnly.Create("sim/int", kBindRemote), 1);
    const int32_t remoteId = testing::objectIdOf(link.datagrams.back());
    // The call returns 0 at once while its request goes out. No reply is fed in during this test.
    EXPECT_EQ(remoteOnly.getInt(), 0);
    EXPECT_EQ(testing::opOf(link.datagrams.back()), RemoteSim::kRequestValue);
    EXPECT_FALSE(remoteOnly.canWrite());
    EXPECT_EQ(testing::opOf(link.datagrams.back()), RemoteSim::kCanWrite);
    EXPECT_EQ(remoteOnly.setInt(9), 0);
    // The set record carries the id from this binding's own registration, which ties the two
    // together for the receiver.
    EXPECT_EQ(testing::objectIdOf(link.datagrams.back()), remoteId);
    EXPECT_EQ(sim.datarefs.getInt("sim/int"), 7);  // no local part
    // Seven in all: three registrations, two sets, one value request and one writability request.
    EXPECT_EQ(link.datagrams.size(), 7u);
}

TEST_F(SimDataTest, OnlyTheFirstRemoteMakeSendsThePublication) {
    testing::RecordingLink link;
    SimDataInt published;
    SimDataDouble precise;
    SimDataFloatArray reals;
    ASSERT_EQ(published.Make("AXO/test/remote", 1, 3), 1);
    ASSERT_EQ(link.datagrams.size(), 1u);
    EXPECT_EQ(testing::opOf(link.datagrams[0]), RemoteSim::kPublish);
    // Byte 16 carries the writable argument: 1 here, and 0 for the array made read-only at the
    // end.
    EXPECT_EQ(link.datagrams[0][16], 1);
    EXPECT_EQ(name(link.datagrams[0]), "AXO/test/remote");
    // The repeated Make still returns 1 but adds no datagram.
    EXPECT_EQ(published.Make("AXO/test/remote", 1, 3), 1);
    EXPECT_EQ(link.datagrams.size(), 1u);

    // Only the remote part is asked for and there is no mirror to carry it, so nothing is
    // attempted and nothing sent.
    EXPECT_EQ(precise.Make("AXO/test/d", 1, kBindRemote), kNotAttempted);  // Make gives doubles no mirror
    EXPECT_EQ(link.datagrams.size(), 1u);
    // The simulator does not know this name. That does not matter without a local part, and
    // sending the registration is enough for 1.
    EXPECT_EQ(precise.Create("sim/d", kBindRemote), 1);  // Create does
    // The word at byte 12 depends on the kind of binding: 6 for the double, 4 for the float array
    // below.
    EXPECT_EQ(testing::wordAt(link.datagrams.back(), 12), 6u);

    EXPECT_EQ(reals.Make("AXO/test/f", 0, kBindRemote), 1);
    EXPECT_EQ(testing::wordAt(link.datagrams.back(), 12), 4u);
    EXPECT_EQ(link.datagrams.back()[16], 0);
}

TEST_F(SimDataTest, AnUnboundBindingReadsZeroAndWritesNothing) {
    // Neither Create nor Make is called here, so the objects are tested just as constructed.
    SimDataInt i;
    SimDataFloat f;
    EXPECT_EQ(i.getInt(), 0);
    EXPECT_EQ(i.setInt(3), 0);
    // The 3 was not kept in the object either, so a setter without a binding leaves no trace.
    EXPECT_EQ(i.getInt(), 0);
    EXPECT_EQ(f.getFloat(), 0.0f);
    EXPECT_FALSE(i.canWrite());
    // An array binding returns its own buffer even when unbound. A scalar has none, so callers
    // must expect null.
    EXPECT_EQ(i.getIntArray(), nullptr);  // a kind without an array
}

}  // namespace
}  // namespace axo
