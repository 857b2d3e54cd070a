// Cost of one forwarded call's mailbox traffic: post a request, take it,
// post the reply, take the reply, all through one mapping.
#include "hidlib/mailbox/Mailbox.h"

#include <benchmark/benchmark.h>
#include <string>
#include <unistd.h>

namespace {

void MailboxRoundTrip(benchmark::State& state) {
    axo::SharedMailbox mailbox;
    if (!mailbox.map(axo::kMailboxSize, "AxoBench-" + std::to_string(::getpid())) ||
        mailbox.initMailbox() != 0) {
        state.SkipWithError("no mailbox");
        return;
    }
    axo::MailboxRequest request, taken;
    axo::MailboxReply reply;
    request.setCode(4);
    for (auto _ : state) {
        mailbox.postRequest(request);
        mailbox.takeRequest(taken);
        mailbox.postReply(taken.id(), reply);
        benchmark::DoNotOptimize(mailbox.takeReply(request.id(), reply));
    }
    mailbox.clearMailboxMagic();
}
BENCHMARK(MailboxRoundTrip);

// The reply lookup when the other 99 slots hold replies nobody took.
void TakeReplyAmongFullSlots(benchmark::State& state) {
    axo::SharedMailbox mailbox;
    if (!mailbox.map(axo::kMailboxSize, "AxoBench-full-" + std::to_string(::getpid())) ||
        mailbox.initMailbox() != 0) {
        state.SkipWithError("no mailbox");
        return;
    }
    axo::MailboxReply reply;
    for (int id = 1000; id < 1099; ++id) mailbox.postReply(id, reply);
    for (auto _ : state) {
        mailbox.postReply(7, reply);
        benchmark::DoNotOptimize(mailbox.takeReply(7, reply));
    }
    mailbox.clearMailboxMagic();
}
BENCHMARK(TakeReplyAmongFullSlots);

}  // namespace
