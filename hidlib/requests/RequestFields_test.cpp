#include "hidlib/requests/RequestFields.h"

#include <array>
#include <gtest/gtest.h>

namespace axo::wire {
namespace {

// A reply from another process is bounded before anything is copied out of
// it, whatever its result says.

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

}  // namespace
}  // namespace axo::wire
