// The request descriptors of the change readers, item getters, outputs and
// trim calls: where each call puts its arguments, where it reads its
// outputs, and what the server finds in the table for each code.
#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <span>
#include <thread>
#include <vector>

#include "hidlib/calls/ItemCalls.h"
#include "hidlib/calls/OutputCalls.h"
#include "hidlib/requests/ServerTable.h"
#include "testing/ItemModelLibrary.h"

namespace axo {
namespace {

using namespace std::chrono_literals;
using Values = std::vector<std::int64_t>;
using testing::EmulatedPanel;

// The reply of the fake owner: its result, and in the field at A+4+4n the value kOutput + n.
constexpr std::int32_t kOutput = 0x40;
// Field n lies at A+4+4n, so out(0) is 0x40 from A+4 and out(25) is 0x59 from A+104. The highest,
// out(49), is 0x71, which still fits a byte; an output of any width can hold the value whole.
constexpr std::int64_t out(int field) { return kOutput + field; }

// One forwarded call with the request it must send and the outputs it must hand back for the fixed
// reply.
struct ForwardedItem {
    const char* what;
    std::function<int(VormelLibrary&, Values&)> call;  // fills the outputs it got
    // As the device, -1 stands in the rows whose call names no device.
    int code, device;
    // Values a row leaves out are 0, so a call that writes into a field it doesn't use fails the
    // comparison.
    std::array<std::int32_t, 7> arguments;  // R+12 to R+36
    // Chosen per row to differ between calls, and expected back from the call as it is. For the
    // limit arrays it also sets how many pairs are copied.
    int replyResult;
    // In the order in which the row's lambda stores them, which is the order of the call's
    // pointers and not always that of the reply fields.
    Values outputs;
};

// Widens an output to the common element type, so that bytes, words and integers compare in one
// vector.
template <typename T>
std::int64_t v(T value) {
    return static_cast<std::int64_t>(value);
}

// Gives the integer that a request field holds when four characters lie in it, first character
// lowest: "0123" gives 0x33323130. It reads exactly four characters, so a shorter piece has to
// spell out its zero padding, as "89\0\0" does.
std::int32_t textWord(const char* four) {
    std::int32_t word = 0;
    // Runs from the last character to the first, since each step shifts the earlier ones up by 8
    // bits. The cast keeps a character above 0x7F from setting the higher bits.
    for (int i = 3; i >= 0; --i) word = word << 8 | static_cast<unsigned char>(four[i]);
    return word;
}

// Builds the rows anew on each call. The lambdas capture nothing and get the library and the
// output vector from the test, so a row can be added without touching the loop that runs it.
std::vector<ForwardedItem> everyForwardedCall() {
    using L = VormelLibrary;
    return {
        {"GetChangedItem",
         [](L& l, Values& o) {
             // The three outputs differ in width, two bytes and a word, yet each has a reply field
             // of four bytes to itself.
             std::uint8_t c = 0, s = 0;
             std::uint16_t i = 0;
             int r = getChangedItem(l, &c, &s, &i, 0);
             o = {v(c), v(s), v(i)};
             return r;
         },
         74, -1, {}, 2, {out(0), out(1), out(2)}},
        {"GetNextChangedItem",
         [](L& l, Values& o) {
             std::uint8_t c = 0, s = 0;
             std::uint16_t i = 0;
             int r = getNextChangedItem(l, &c, &s, &i, 0);
             o = {v(c), v(s), v(i)};
             return r;
         },
         65, -1, {}, 0, {out(0), out(1), out(2)}},
        {"GetChangeStatusForClass", [](L& l, Values&) { return getChangeStatusForClass(l, 10, 0); },
         57, -1, {10}, 1, {}},
        {"GetAnalogControl",
         [](L& l, Values& o) {
             // Six separate pointers into one array: a swapped pair of outputs shows as two
             // exchanged values in the vector.
             std::array<std::uint16_t, 6> a{};
             int r = getAnalogControl(l, 3, 0x0123, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5], 0);
             o.assign(a.begin(), a.end());
             return r;
         },
         20, -1, {3, 0x0123}, 2, {out(0), out(1), out(2), out(3), out(4), out(5)}},
        {"GetDigitalControlAsAButtonRowCol",
         [](L& l, Values& o) {
             std::array<std::uint8_t, 3> a{};
             int r = getDigitalControlAsAButtonRowCol(l, 1, 400, &a[0], &a[1], &a[2], 0);
             o.assign(a.begin(), a.end());
             return r;
         },
         49, -1, {1, 400}, 2, {out(0), out(1), out(2)}},
        {"GetDigitalControlAsAButton, the short form sends 49",
         [](L& l, Values& o) {
             // Takes only the first output of code 49; the reply's other fields are filled too but
             // have nowhere to go.
             std::uint8_t p = 0;
             int r = getDigitalControlAsAButton(l, 1, 401, &p);
             o = {v(p)};
             return r;
         },
         49, -1, {1, 401}, 1, {out(0)}},
        {"GetDigitalControlAsASwitchRowCol",
         [](L& l, Values& o) {
             std::array<std::uint8_t, 3> a{};
             int r = getDigitalControlAsASwitchRowCol(l, 2, 402, &a[0], &a[1], &a[2], 0);
             o.assign(a.begin(), a.end());
             return r;
         },
         50, -1, {2, 402}, 2, {out(0), out(1), out(2)}},
        {"GetDigitalControlAsASwitchRowColXtra: the extra byte at A+16",
         [](L& l, Values& o) {
             // The extra byte is the second pointer of the call but the fourth field of the reply,
             // so the expected order is out(0), out(3), out(1), out(2).
             std::array<std::uint8_t, 4> a{};
             int r = getDigitalControlAsASwitchRowColXtra(l, 2, 403, &a[0], &a[1], &a[2], &a[3], 0);
             o.assign(a.begin(), a.end());
             return r;
         },
         50, -1, {2, 403}, 2, {out(0), out(3), out(1), out(2)}},
        {"GetDigitalControlAsASwitchXtra",
         [](L& l, Values& o) {
             // Leaves out the two fields between: the position comes from A+4 and the extra byte
             // still from A+16, not from the next field at A+8.
             std::uint8_t p = 0, x = 0;
             int r = getDigitalControlAsASwitchXtra(l, 2, 404, &p, &x);
             o = {v(p), v(x)};
             return r;
         },
         50, -1, {2, 404}, 0, {out(0), out(3)}},
        {"GetDigitalEncoderRowCol",
         [](L& l, Values& o) {
             // Two 32-bit counts and two bytes share one reply, and the bytes come from A+12 and
             // A+16, after the counts.
             std::int32_t c1 = 0, c2 = 0;
             std::uint8_t row = 0, column = 0;
             int r = getDigitalEncoderRowCol(l, 4, 60, &c1, &c2, &row, &column, 0);
             o = {c1, c2, row, column};
             return r;
         },
         51, -1, {4, 60}, 2, {out(0), out(1), out(2), out(3)}},
        {"GetDigitalEncoder",
         [](L& l, Values& o) {
             // The short form sends the same code 51 as the call above and reads just the first
             // two fields.
             std::int32_t c1 = 0, c2 = 0;
             int r = getDigitalEncoder(l, 4, 61, &c1, &c2);
             o = {c1, c2};
             return r;
         },
         51, -1, {4, 61}, 2, {out(0), out(1)}},
        {"GetCircuitBreakerRowCol",
         [](L& l, Values& o) {
             std::array<std::uint8_t, 3> a{};
             int r = getCircuitBreakerRowCol(l, 5, 200, &a[0], &a[1], &a[2], 0);
             o.assign(a.begin(), a.end());
             return r;
         },
         52, -1, {5, 200}, 2, {out(0), out(1), out(2)}},
        {"GetCircuitBreaker",
         [](L& l, Values& o) {
             // Also sent as the longer form's code, 52, with only the state taken from the reply.
             std::uint8_t state = 0;
             int r = getCircuitBreaker(l, 5, 201, &state);
             o = {v(state)};
             return r;
         },
         52, -1, {5, 201}, 1, {out(0)}},
        {"GetEquipmentStatus",
         [](L& l, Values& o) {
             std::uint8_t status = 0;
             int r = getEquipmentStatus(l, 0, &status, 0);
             o = {v(status)};
             return r;
         },
         48, -1, {0}, 2, {out(0)}},
        {"GetSelectorForItem", [](L& l, Values&) { return getSelectorForItem(l, 3, 10, 77, 0); },
         37, 3, {10, 77}, 4, {}},
        {"GetSelectorForOutput", [](L& l, Values&) { return getSelectorForOutput(l, 3, 7, 77, 0); },
         111, 3, {7, 77}, 4, {}},
        {"SetLandingGearIndicators", [](L& l, Values&) { return setLandingGearIndicators(l, 2, 0x100, 2, 0x8000, 0); },
         8, 2, {0x100, 2, 0x8000}, 1, {}},
        {"TurnOnIndicator", [](L& l, Values&) { return turnOnIndicator(l, 1, 3, 4, 0); }, 9, 1, {3, 4}, 0, {}},
        {"TurnOffIndicator", [](L& l, Values&) { return turnOffIndicator(l, 1, 3, 5, 0); }, 10, 1, {3, 5}, 0, {}},
        {"SetMarkerBeaconIndicators", [](L& l, Values&) { return setMarkerBeaconIndicators(l, 0, 0xFF, 0); },
         11, 0, {0xFF}, 0, {}},
        {"SetIndicator", [](L& l, Values&) { return setIndicator(l, 4, 19, 115, 0x81, 0); },
         12, 4, {19, 115, 0x81}, 0, {}},
        {"TurnOnAnnunciator", [](L& l, Values&) { return turnOnAnnunciator(l, 0, 1, 143, 0); },
         13, 0, {1, 143}, 0x7DEDFACE, {}},
        {"TurnOffAnnunciator", [](L& l, Values&) { return turnOffAnnunciator(l, 0, 1, 142, 0); },
         14, 0, {1, 142}, 0, {}},
        {"BlankDevice", [](L& l, Values&) { return blankDevice(l, 6, 14, 0); }, 15, 6, {14}, 0, {}},
        {"TestDevice", [](L& l, Values&) { return testDevice(l, 6, 13, 0); }, 16, 6, {13}, 0, {}},
        {"SetActuator", [](L& l, Values&) { return setActuator(l, 2, 0, 15, 0xFFFF, 0); },
         17, 2, {0, 15, 0xFFFF}, 0, {}},
        {"SetElevatorTrim", [](L& l, Values&) { return setElevatorTrim(l, 3, 0x8001, 0); }, 18, 3, {0x8001}, 0, {}},
        {"EncodeDigitalDisplay: the flag bit as 1",
         [](L& l, Values&) { return encodeDigitalDisplay(l, 1, 2, 3, -45, 6, 2, 0x80, 0); },
         19, 1, {2, 3, -45, 6, 2, 1}, 0, {}},
        {"TripCircuitBreaker", [](L& l, Values&) { return tripCircuitBreaker(l, 1, 0, 233, 0); },
         25, 1, {0, 233}, 0, {}},
        {"ResetCircuitBreaker", [](L& l, Values&) { return resetCircuitBreaker(l, 1, 0, 232, 0); },
         26, 1, {0, 232}, 0, {}},
        {"ClearCircuitBreaker", [](L& l, Values&) { return clearCircuitBreaker(l, 1, 0, 231, 0); },
         27, 1, {0, 231}, 0, {}},
        {"SetIlluminator", [](L& l, Values&) { return setIlluminator(l, 5, 1, 10, 200, 0); },
         32, 5, {1, 10, 200}, 0, {}},
        {"EncodeDigitalDisplayString: ten characters at R+28",
         [](L& l, Values&) { return encodeDigitalDisplayString(l, 2, 1, 9, "0123456789-AB", 3, 1, 0); },
         33, 2, {1, 9, 3, 1, textWord("0123"), textWord("4567"), textWord("89\0\0")}, 0, {}},
        {"EncodeDigitalDisplayString without a text",
         [](L& l, Values&) { return encodeDigitalDisplayString(l, 2, 1, 9, nullptr, -1, 0, 0); },
         33, 2, {1, 9, -1, 0, 0, 0, 0}, 0, {}},
        {"GetElevatorTrimLimits: the record from A+4",
         [](L& l, Values& o) {
             // One byte longer than the record; the last must keep its 0xEE, which proves that the
             // copy stops at the record's size.
             std::array<std::uint8_t, VORMEL_TRIM_LIMITS_SIZE + 1> limits;
             limits.fill(0xEE);
             int r = getElevatorTrimLimits(l, limits.data(), 0);
             // The record is compared byte by byte, so each reply field appears as its value
             // followed by three zeros: 0x40, 0, 0, 0 and so on.
             o.assign(limits.begin(), limits.end());
             return r;
         },
         44, -1, {}, 0, {out(0), 0, 0, 0, out(1), 0, 0, 0, out(2), 0, 0, 0, 0xEE}},
        {"SetElevatorTrimTravelTime", [](L& l, Values&) { return setElevatorTrimTravelTime(l, 2000, 0); },
         45, -1, {2000}, 0, {}},
        {"SetElevatorTrimHandTurns", [](L& l, Values&) { return setElevatorTrimHandTurns(l, 350, 0); },
         46, -1, {350}, 1, {}},
        {"SetElevatorTrimTakeoffRange", [](L& l, Values&) { return setElevatorTrimTakeoffRange(l, 400, 600, 0); },
         47, -1, {400, 600}, 0, {}},
        {"SetAnalogDisplay", [](L& l, Values&) { return setAnalogDisplay(l, 2, 8, 1000, 0); },
         67, -1, {2, 8, 1000}, 0, {}},
        {"SetMetadata", [](L& l, Values&) { return setMetadata(l, 6, 1, 0); }, 73, -1, {6, 1}, 0, {}},
        {"SetAnalogDisplaySegment", [](L& l, Values&) { return setAnalogDisplaySegment(l, 0, 8, 2, -300, 0); },
         76, -1, {0, 8, 2, -300}, 0, {}},
        {"GetAnalogDisplayLimits: n pairs from A+4 and A+104",
         [](L& l, Values& o) {
             // Filled with -7, a value the reply never holds, so an element that was not copied
             // stays visible.
             std::array<std::int32_t, 4> minimums{-7, -7, -7, -7}, maximums{-7, -7, -7, -7};
             // The room is 3 but the result is 2, so two pairs come back: the minimums from fields
             // 0 and 1, the maximums from fields 25 and 26. The third element stays at -7 although
             // there was room for it.
             int r = getAnalogDisplayLimits(l, 1, 8, minimums.data(), maximums.data(), 3, 0);
             o.assign(minimums.begin(), minimums.end());
             o.insert(o.end(), maximums.begin(), maximums.end());
             return r;
         },
         77, -1, {1, 8, 3}, 2, {out(0), out(1), -7, -7, out(25), out(26), -7, -7}},
        {"GetAnalogDisplayLimits: no more than the caller asked for, nor more than 25",
         [](L& l, Values& o) {
             std::array<std::int32_t, 4> minimums{-7, -7, -7, -7}, maximums{-7, -7, -7, -7};
             // Here the room is the tighter bound: the result claims 30 pairs, the caller has room
             // for 2, and elements 2 and 3 of both arrays must stay untouched.
             int r = getAnalogDisplayLimits(l, 1, 8, minimums.data(), maximums.data(), 2, 0);
             o.assign(minimums.begin(), minimums.end());
             o.insert(o.end(), maximums.begin(), maximums.end());
             return r;
         },
         77, -1, {1, 8, 2}, 30, {out(0), out(1), -7, -7, out(25), out(26), -7, -7}},
        {"GetAnalogDisplayLimits: a count above 25 asks for 25",
         [](L& l, Values&) { return getAnalogDisplayLimits(l, 1, 8, nullptr, nullptr, 1000, 0); },
         77, -1, {1, 8, 25}, 0, {}},
        {"GetAnalogDisplayLimitsForDevice: the device's ends from A+4 and A+8",
         [](L& l, Values& o) {
             // A single pair needs no arrays, so the maximum follows right behind the minimum at
             // A+8 instead of A+104.
             std::int32_t minimum = -7, maximum = -7;
             int r = getAnalogDisplayLimitsForDevice(l, 3, 1, 8, &minimum, &maximum, 0);
             o = {minimum, maximum};
             return r;
         },
         112, 3, {1, 8}, 1, {out(0), out(1)}},
        {"GetElevatorTrimTravelTime",
         [](L& l, Values& o) {
             // A 16-bit output: only the low half of the reply field is kept.
             std::uint16_t time = 0;
             int r = getElevatorTrimTravelTime(l, &time, 0);
             o = {time};
             return r;
         },
         78, -1, {}, 0, {out(0)}},
        {"GetElevatorTrimHandTurns",
         [](L& l, Values& o) {
             std::uint16_t turns = 0;
             int r = getElevatorTrimHandTurns(l, &turns, 0);
             o = {turns};
             return r;
         },
         79, -1, {}, 0, {out(0)}},
        {"GetElevatorTrimTakeoffRange",
         [](L& l, Values& o) {
             // Both ends are 32-bit values, in the fields at A+4 and A+8.
             std::int32_t lower = 0, upper = 0;
             int r = getElevatorTrimTakeoffRange(l, &lower, &upper, 0);
             o = {lower, upper};
             return r;
         },
         80, -1, {}, 0, {out(0), out(1)}},
        {"SetAnalogControlClipping: on as 1", [](L& l, Values&) { return setAnalogControlClipping(l, 0x20, 0); },
         81, -1, {1}, 0, {}},
    };
}

// Gives the suite its own name while the base supplies the owner, the client and the emulated
// panels.
class ItemRequestsTest : public testing::ItemModelLibrary {};

// Runs each row through a real client and mailbox, with a thread in the owner's place that records
// the request and sends a fixed reply.
TEST_F(ItemRequestsTest, ForwardedCallsCarryTheirCodeArgumentsAndOutputs) {
    // The owner opens first, so that the client finds it there and forwards to it.
    ASSERT_EQ(owner().open(VORMEL_LEVEL_DEVICES, 0, 10), VORMEL_OK);
    ASSERT_EQ(client().open(VORMEL_LEVEL_DEVICES, 0, 10), VORMEL_OK);
    owner().server().stop();  // the test answers in its place
    // The thread below doesn't mark itself ready, so the test does it by hand, and after the stop,
    // so that stopping can't undo it.
    owner().mailbox().setServerReady(1);
    for (const ForwardedItem& row : everyForwardedCall()) {
        SCOPED_TRACE(row.what);
        // Filled by the thread through a reference, hence declared before it.
        MailboxRequest taken;
        // Started before the call, because the call waits for an answer that only this thread
        // gives. It handles one request and ends, so a row must make exactly one.
        std::jthread fakeOwner([&] {
            SharedMailbox& mailbox = owner().mailbox();
            while (mailbox.takeRequest(taken) != MAILBOX_OK) std::this_thread::sleep_for(1ms);
            MailboxReply reply;
            reply.setResult(row.replyResult);
            // Fifty fields reach from A+4 to the end of the field at A+200. That covers both limit
            // arrays, 25 minimums in fields 0 to 24 and 25 maximums in fields 25 to 49.
            for (int field = 0; field < 50; ++field) reply.setInt32At(4 + 4 * field, kOutput + field);
            // Answers under the id of the request just taken.
            mailbox.postReply(taken.id(), reply);
        });
        Values outputs;
        EXPECT_EQ(row.call(client(), outputs), row.replyResult);
        // Joining makes the recorded request complete and safe to read from this thread.
        fakeOwner.join();
        EXPECT_EQ(taken.code(), row.code);
        EXPECT_EQ(taken.device(), row.device);
        // Compares all seven fields, R+12 to R+36, including those the call should have left at
        // zero.
        for (std::size_t n = 0; n < row.arguments.size(); ++n)
            EXPECT_EQ(taken.argument(n), row.arguments[n]) << "at R+" << 12 + 4 * n;
        // Also compares the length: a row without outputs expects the vector to stay empty.
        EXPECT_EQ(outputs, row.outputs);
    }
}

// Checks the two families for duplicates, for agreement with the server's table and against a
// fixed list of codes.
TEST(ItemRequestTable, TheServerFindsEveryCodeOfTheFamilies) {
    std::set<int> codes;
    // The two entry arrays may differ in length and therefore in type; as spans they can go
    // through one loop.
    for (const auto& family : {std::span<const ServerEntry>(requests::kItemEntries),
                               std::span<const ServerEntry>(requests::kOutputEntries)}) {
        for (const ServerEntry& entry : family) {
            SCOPED_TRACE(entry.code);
            // The insertion reports false for a code already in the set, within one family or
            // across both.
            EXPECT_TRUE(codes.insert(entry.code).second);
            const ServerEntry* served = serverEntryFor(entry.code);
            // Stops the test here on a code the table doesn't know, before the pointer is used.
            ASSERT_NE(served, nullptr);
            EXPECT_EQ(served->serve, entry.serve);
        }
    }
    // Includes codes that no row above sends, such as 21 to 24, since the server has to know them
    // as well.
    const std::set<int> expected{8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                                 25, 26, 27, 32, 33, 37, 44, 45, 46, 47, 48, 49, 50, 51, 52, 57, 65,
                                 67, 73, 74, 76, 77, 78, 79, 80, 81, 111, 112};
    // Equal sets mean that no listed code lacks an entry and no entry lacks its place in the list.
    EXPECT_EQ(codes, expected);
    // Compares with the shared constant and not a number, so the wait can be tuned in one place
    // while the call must keep using it.
    EXPECT_EQ(requests::SetElevatorTrimHandTurns::kOptions.deviceWaitMs, requests::kAcknowledgedTrimSend.deviceWaitMs);
    // This call needs some wait for the device; only a positive value is demanded, not a
    // particular one.
    EXPECT_GT(requests::SetElevatorTrimTakeoffRange::kOptions.deviceWaitMs, 0);
}

// Writes the request bytes directly instead of packing them, because packing already bounds its
// values and would hide what unpacking does with a bad one.
TEST(ItemRequestFields, RequestsFromAnotherProcessStayWithinTheirBuffers) {
    using Limits = wire::LimitPairs<20, 4, 104, kForwardedLimitPairs>;
    // Takes both sides of each bound: -5 and 0 give 0, 3 and 25 stay as they are, 26 and 1000 give
    // 25.
    for (std::int32_t asked : {-5, 0, 3, 25, 26, 1000}) {
        SCOPED_TRACE(asked);
        MailboxRequest request;
        request.setInt32At(20, asked);
        Limits::Local local;
        Limits::unpack(request, local);
        // The room becomes the size the handler is told it may fill, so it must never exceed the
        // arrays of the local record.
        EXPECT_EQ(local.room, std::clamp(asked, 0, kForwardedLimitPairs));
    }

    // A text that fills the request to its end arrives as ten characters.
    using Text = wire::DisplayText<28>;
    MailboxRequest request;
    // Leaves no zero byte anywhere from R+28 to the end, so a reader looking for a terminator
    // would run past the record.
    for (std::size_t at = 28; at < MailboxRequest::kSize; ++at) request.bytes()[at] = '7';
    Text::Local text;
    // Copies only the first ten characters into a zeroed array of eleven, so the last element is
    // the terminator whatever the request held.
    Text::unpack(request, text);
    EXPECT_STREQ(Text::argument(text), "7777777777");
}

// The codes that no export sends (the short getters themselves) are served
// all the same: a client that sends them reads the owner's items.
TEST_F(ItemRequestsTest, TheShortGetterCodesAreServed) {
    // The panel has one item for each kind of getter under test: a digital control, an encoder and
    // a circuit breaker.
    testing::PanelSpec spec;
    spec.items = {{CLASS_DIGITAL_CONTROL, 0, 20, 1}, {CLASS_ENCODER, 0, 7, 0}, {CLASS_CIRCUIT_BREAKER, 0, 30, 1}};
    EmulatedPanel& device = panel(std::move(spec));
    VormelLibrary& library = shared();
    // Each start value differs from the one expected later, so an output that is not written can't
    // pass: the presses go from 9 to 1, the second count from 9 to 0.
    std::uint8_t position = 0, presses = 9, state = 0;
    std::int32_t count1 = 0, count2 = 9;
    // Calls the descriptor directly, as no exported function sends this code.
    EXPECT_EQ(library.call<requests::GetDigitalControlAsASwitch>(0, 0, 20, &position), 2);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(library.call<requests::GetCircuitBreaker>(0, 0, 30, &state), 2);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(library.call<requests::GetDigitalControlAsAButton>(0, 0, 20, &presses), 2);  // reported pressed
    EXPECT_EQ(presses, 1);
    // Turns the encoder by 5 before its first reading, so the first count has a nonzero value to
    // show.
    operate(library, device, {CLASS_ENCODER, 0, 7, 5});
    EXPECT_EQ(library.call<requests::GetDigitalEncoder>(0, 0, 7, &count1, &count2), 2);
    EXPECT_EQ(count1, 5);
    // The second count must be written as 0, not merely left alone, which its start value of 9
    // makes visible.
    EXPECT_EQ(count2, 0);
}

}  // namespace
}  // namespace axo
