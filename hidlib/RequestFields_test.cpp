#include "hidlib/RequestFields.h"

#include <array>
#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace axo::wire {
namespace {

// Records that arrive from another process are bounded before anything is
// copied out of them, whatever their fields say.

TEST(RequestFields, ACountIsBoundedToTheRoomOfItsReply) {
    using Count = InCount<20, 25>;
    const std::array<std::array<int, 2>, 5> rows{{{5, 5}, {25, 25}, {26, 25}, {INT_MAX, 25}, {-3, 0}}};
    for (auto [sent, served] : rows) {
        SCOPED_TRACE(sent);
        MailboxRequest request;
        request.setInt32At(20, sent);
        int local = -1;
        Count::unpack(request, local);
        EXPECT_EQ(Count::argument(local), served);
    }
}

TEST(RequestFields, ACountedReplyNeverCopiesMoreThanItsRoom) {
    using Indices = OutCounted<4, 50>;
    MailboxReply reply;
    for (int i = 0; i < 50; ++i) reply.setInt32At(4 + 4 * static_cast<std::size_t>(i), i);
    std::array<int, 51> out;
    out.fill(-7);
    Indices::receive(reply, out.data(), 1000);  // a result far above the record's room
    EXPECT_EQ(out[49], 49);
    EXPECT_EQ(out[50], -7);
}

TEST(RequestFields, ATextArgumentIsCutToItsFieldAndAlwaysEnds) {
    using Text = InText<16, 24>;
    const std::string rows[] = {"", "123.45", std::string(24, 'x'), std::string(60, 'y')};
    for (const std::string& text : rows) {
        SCOPED_TRACE(text);
        MailboxRequest request;
        request.setInt32At(12, 77);
        Text::pack(request, text.c_str());
        EXPECT_EQ(request.int32At(12), 77);  // the field before is left alone
        Text::Local local;
        Text::unpack(request, local);
        EXPECT_EQ(std::string(Text::argument(local)), text.substr(0, 24));
    }
    MailboxRequest crafted;  // no terminator anywhere in the field
    std::memset(crafted.bytes().data() + 16, 'z', 24);
    Text::Local local;
    Text::unpack(crafted, local);
    EXPECT_EQ(std::string(Text::argument(local)), std::string(24, 'z'));
}

TEST(RequestFields, ATextOutputIsCutToItsFieldOnBothSides) {
    using Text = OutText<104, 100>;
    // The server's side: a run that filled its buffer without a terminator.
    Text::Local local;
    Text::unpack(MailboxRequest{}, local);
    std::memset(Text::argument(local), 'a', local.size());
    MailboxReply reply;
    Text::reply(reply, local, 0);
    EXPECT_EQ(reply.bytes()[104 + 99], 0);
    // The caller's side: a crafted reply without a terminator.
    std::memset(reply.bytes().data() + 4, 'b', 200);
    std::array<char, 120> out;
    out.fill('#');
    Text::receive(reply, out.data(), 0);
    EXPECT_EQ(std::string(out.data()), std::string(99, 'b'));
    EXPECT_EQ(out[100], '#');
}

}  // namespace
}  // namespace axo::wire
