// The request codes of the capability, raw-record, joystick, firmware and
// text calls: the server finds each, and each call lays out its request and
// reads its reply where the other side expects them, never copying more
// than the caller's buffer holds.
#include <gtest/gtest.h>
#include <array>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "hidlib/calls/InfoCalls.h"
#include "hidlib/requests/ServerTable.h"
#include "hidlib/calls/TextCalls.h"
#include "testing/LibraryProcesses.h"

namespace axo {
namespace {

using namespace std::chrono_literals;

// Looks each entry of a family up by its code, as a request would be, and compares the handler
// found with the family's own. Two families claiming one code would show here, since a lookup
// yields a single entry and one of the two handlers would differ.
template <std::size_t N>
void expectServed(const std::array<ServerEntry, N>& family) {
    for (const ServerEntry& entry : family) {
        // Names the code in a failure message, since the checks below are the same for each entry.
        SCOPED_TRACE(entry.code);
        const ServerEntry* served = serverEntryFor(entry.code);
        // An ASSERT leaves the function at once, so the two checks after it never follow a null
        // pointer.
        ASSERT_NE(served, nullptr);
        EXPECT_EQ(served->serve, entry.serve);
        // Entries of these two families must not ask for a thread of their own; a family that does
        // can't be passed to this helper.
        EXPECT_FALSE(served->options.ownThread);
    }
}

// Checks both directions: the families' entries against the table, then a code list written out by
// hand against the table, so that a changed constant can't change the expectation with it.
TEST(InfoAndTextRequests, TheServerServesEveryCode) {
    expectServed(requests::kInfoEntries);
    expectServed(requests::kTextEntries);
    std::vector<int> codes = {6, 7, 28, 35, 36, 38, 39, 40, 41, 42, 43, 53, 54, 55, 56, 60, 61, 62, 63, 66};
    // The 20 codes above, the 29 from 82 to 110 and 114 make 50 in all.
    for (int code = 82; code <= 110; ++code) codes.push_back(code);
    codes.push_back(114);
    // An entry added to either family without its code in the list breaks this sum, which the
    // lookups below would not notice.
    EXPECT_EQ(codes.size(), requests::kInfoEntries.size() + requests::kTextEntries.size());
    for (int code : codes) {
        SCOPED_TRACE(code);
        ASSERT_NE(serverEntryFor(code), nullptr);
        EXPECT_EQ(serverEntryFor(code)->code, code);
    }
}

// The reply pattern counts up from 1 and would reach 0xEE only at its 238th byte, so a copied byte
// can't pass for an untouched one in the sizes tested here.
constexpr std::uint8_t kUnwrittenByte = 0xEE;

// A caller's buffer with room to spare, so that a copy beyond its size shows.
struct Buffers {
    // Both buffers are filled before each call, so a byte still holding the mark was not written
    // by the call.
    std::array<std::uint8_t, 240> first, second;
    Buffers() {
        first.fill(kUnwrittenByte);
        second.fill(kUnwrittenByte);
    }
    // The text calls take char pointers, while the checks compare unsigned bytes; both views share
    // the same storage.
    char* firstText() { return reinterpret_cast<char*>(first.data()); }
    char* secondText() { return reinterpret_cast<char*>(second.data()); }
};

// One row of the layout test: the call to make, the request it must produce, the result to answer
// with and how many reply bytes must reach each buffer.
struct Layout {
    const char* what;
    int ownerLevel;
    std::function<int(VormelLibrary&, Buffers&)> call;
    // The device is -1 in the rows whose call takes no device number.
    int code, device;
    // A row that lists two values leaves the third at 0, so the test also demands that unused
    // request fields stay zero.
    std::array<int, 3> arguments;  // R+12, R+16, R+20
    int replyResult;
    std::size_t firstCopied, secondCopied;  // bytes copied from A+4 and A+104
    bool texts = false;  // the last byte copied is the caller's terminator
};

// The bytes travel packed into three little-endian fields: 9, 8, 7, 6 become 0x06070809, then 5,
// 4, 3, 2 become 0x02030405, and the last two, 1 and 0xF0, become 0xF001 with the upper half zero.
const std::array<std::uint8_t, kHidCommandSize> kCommand{9, 8, 7, 6, 5, 4, 3, 2, 1, 0xF0};

TEST(InfoAndTextRequests, EachCallLaysOutItsRequestAndReadsItsReply) {
    using namespace requests;
    constexpr int kRaw = VORMEL_LEVEL_RAW, kText = VORMEL_LEVEL_TEXT, kItems = VORMEL_LEVEL_DEVICES;
    const Layout rows[] = {
        {"IsIndicatorSupported",
         kItems,
         [](VormelLibrary& l, Buffers&) { return l.call<IsIndicatorSupported>(0, 3, 0x1234); },
         38,
         -1,
         {3, 0x1234},
         1,
         0,
         0},
        {"IsAnalogDisplaySupported",
         kText,
         [](VormelLibrary& l, Buffers&) { return l.call<IsAnalogDisplaySupported>(0, 255, 0xFFFF); },
         66,
         -1,
         {255, 0xFFFF},
         0,
         0,
         0},
        {"IsBlankingSupported",
         kItems,
         [](VormelLibrary& l, Buffers&) { return l.call<IsBlankingSupported>(0, 0xABCD); },
         41,
         -1,
         {0xABCD, 0},
         1,
         0,
         0},
        {"IsTestingSupported",
         kItems,
         [](VormelLibrary& l, Buffers&) { return l.call<IsTestingSupported>(0, 17); },
         42,
         -1,
         {17, 0},
         0,
         0,
         0},
        {"GetHidControl copies whatever the result",
         kRaw,
         [](VormelLibrary& l, Buffers& b) { return l.call<GetHidControl>(0, 4, b.first.data()); },
         6,
         4,
         {4, 0},
         VORMEL_FAILED,
         kInputRecordSize,
         0},
        {"SetHidCommand",
         kText,
         [](VormelLibrary& l, Buffers&) { return l.call<SetHidCommand>(0, 2, kCommand.data()); },
         7,
         2,
         {0x06070809, 0x02030405, 0xF001},
         0,
         0,
         0},
        {"GetJoystick",
         kItems,
         [](VormelLibrary& l, Buffers& b) { return l.call<GetJoystick>(0, 3, b.first.data()); },
         60,
         3,
         {3, 0},
         0,
         kJoystickRecordSize,
         0},
        {"GetJoystickButtonCount",
         kRaw,
         [](VormelLibrary& l, Buffers&) { return l.call<GetJoystickButtonCount>(0, 1); },
         63,
         1,
         {0, 0},
         32,
         0,
         0},
        {"GetFwVersion",
         kItems,
         [](VormelLibrary& l, Buffers& b) { return l.call<GetFwVersion>(0, b.first.data(), 5); },
         35,
         5,
         {0, 0},
         0,
         kFirmwareVersionRecordSize,
         0},
        {"GetFwVersion copies nothing on failure",
         kItems,
         [](VormelLibrary& l, Buffers& b) { return l.call<GetFwVersion>(0, b.first.data(), 5); },
         35,
         5,
         {0, 0},
         VORMEL_NOTHING_THERE,
         0,
         0},
        {"GetFwDate",
         kText,
         [](VormelLibrary& l, Buffers& b) { return l.call<GetFwDate>(0, b.first.data(), 1); },
         36,
         1,
         {0, 0},
         0,
         kFirmwareDateRecordSize,
         0},
        {"GetSlaveCount",
         kItems,
         [](VormelLibrary& l, Buffers&) { return l.call<GetSlaveCount>(0, 2); },
         54,
         2,
         {0, 0},
         3,
         0,
         0},
        {"GetLayoutOfDevice",
         kText,
         [](VormelLibrary& l, Buffers&) { return l.call<GetLayoutOfDevice>(0, 4); },
         114,
         4,
         {0, 0},
         2,
         0,
         0},
        {"GetSlaveFwVersion",
         kItems,
         [](VormelLibrary& l, Buffers& b) { return l.call<GetSlaveFwVersion>(0, b.first.data(), 2, 3); },
         55,
         2,
         {3, 0},
         0,
         kFirmwareVersionRecordSize,
         0},
        {"GetSlaveFwDate",
         kRaw,
         [](VormelLibrary& l, Buffers& b) { return l.call<GetSlaveFwDate>(0, b.first.data(), 2, 1); },
         56,
         2,
         {1, 0},
         0,
         kFirmwareDateRecordSize,
         0},
        {"GetInputData copies both texts whatever the result",
         kText,
         [](VormelLibrary& l, Buffers& b) {
             // The first text comes from A+4 and the second from A+104, so swapped pointers would
             // show as values from 101 in the first buffer.
             return l.call<GetInputData>(0, 6, b.firstText(), b.secondText());
         },
         28,
         6,
         {0, 0},
         VORMEL_FAILED,
         VORMEL_INPUT_TEXT_SIZE,
         VORMEL_INPUT_TEXT_SIZE,
         true},  // the reply's texts carry no terminator
        {"IsClassOK",
         kRaw,
         [](VormelLibrary& l, Buffers&) { return l.call<IsClassOK>(0, 300); },
         84,
         -1,
         {300, 0},
         1,
         0,
         0},
        {"SetClassFilter",
         kItems,
         [](VormelLibrary& l, Buffers&) { return l.call<SetClassFilter>(0, 2); },
         83,
         -1,
         {2, 0},
         0,
         0,
         0},
        {"SetEncoderFilter",
         kText,
         [](VormelLibrary& l, Buffers&) { return l.call<SetEncoderFilter>(0, -5); },
         92,
         -1,
         {-5, 0},
         0,
         0,
         0},
        {"ResetMetadataFilter",
         kText,
         [](VormelLibrary& l, Buffers&) { return l.call<ResetMetadataFilter>(0); },
         109,
         -1,
         {0, 0},
         0,
         0,
         0},
    };
    testing::LibraryProcesses machine;
    VormelLibrary& owner = machine.process(0);
    // Not open: it forwards to whichever owner holds the block, at that
    // owner's level (a client that joined one owner is refused by the next).
    VormelLibrary& client = machine.process(1);
    ASSERT_EQ(owner.open(VORMEL_LEVEL_RAW, 0, 4), VORMEL_OK);
    // Must come before the first row, or the real server could take a request that the test's own
    // thread is waiting for.
    owner.server().stop();  // the test answers in its place
    for (const Layout& row : rows) {
        SCOPED_TRACE(row.what);
        // Set before the call, because the raw level given to open above is only a starting point
        // and the rows differ in level.
        machine.ownerRunsAt(row.ownerLevel);
        // Declared ahead of the thread that fills it, so it outlives that thread.
        MailboxRequest taken;
        // The thread runs until it has taken one request, so each row has to make a call that is
        // really forwarded.
        std::jthread server([&] {
            SharedMailbox& mailbox = owner.mailbox();
            while (mailbox.takeRequest(taken) != MAILBOX_OK) std::this_thread::sleep_for(1ms);
            MailboxReply reply;
            reply.setResult(row.replyResult);
            std::span<std::uint8_t> out = reply.outputBytes();
            // Each output byte holds its index plus 1: the byte at A+4 is 1 and the one at A+104
            // is 101. A copy from a wrong offset therefore shows in its very first byte.
            for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(i + 1);
            // The reply carries the id of the request it answers, which is known only once the
            // request has been taken.
            mailbox.postReply(taken.id(), reply);
        });
        Buffers buffers;
        EXPECT_EQ(row.call(client, buffers), row.replyResult);
        // The thread writes the taken request, so it has to end before the fields are read below.
        server.join();
        EXPECT_EQ(taken.code(), row.code);
        EXPECT_EQ(taken.device(), row.device);
        EXPECT_EQ(taken.argument(0), row.arguments[0]);
        EXPECT_EQ(taken.argument(1), row.arguments[1]);
        EXPECT_EQ(taken.argument(2), row.arguments[2]);
        // Walks the whole buffer, not just the copied part, so both a short copy and one that runs
        // on are found.
        auto expectCopied = [&row](const auto& buffer, std::size_t copied, int first, const char* which) {
            for (std::size_t i = 0; i < buffer.size(); ++i) {
                std::uint8_t expected = i < copied ? static_cast<std::uint8_t>(i + first) : kUnwrittenByte;
                // For texts the caller's terminator replaces the last pattern byte: the final byte
                // copied must be 0, although the reply held a nonzero value there.
                if (row.texts && i + 1 == copied) expected = 0;
                // Inside the lambda this ends only the lambda, at the first wrong byte; the other
                // buffer and the remaining rows are still checked.
                ASSERT_EQ(buffer[i], expected) << which << " buffer, byte " << i;
            }
        };
        expectCopied(buffers.first, row.firstCopied, 1, "first");
        expectCopied(buffers.second, row.secondCopied, 101, "second");
    }
}

}  // namespace
}  // namespace axo
