#pragma once
// One descriptor per request code: the code, the forwarding rule, the local
// run and the fields of the call. The client side of an export fills the
// request and reads the reply from it; the owner's server unpacks the same
// request, runs the same local run and packs the reply from it, so the two
// sides cannot drift apart.

#include <array>
#include <cstddef>
#include <tuple>
#include <utility>

#include "hidlib/requests/ForwardRule.h"
#include "hidlib/mailbox/MailboxRecords.h"
#include "hidlib/requests/RequestFields.h"
#include "hidlib/requests/ServedCaller.h"

namespace axo {

class VormelLibrary;

// 111 to 114 follow the specified codes: the output selector query, one
// device's gauge ends, a client's open and one device's own layout
// selection, which only this library's owner answers.
inline constexpr int kLastRequestCode = 114;

// How the caller reads a forwarded reply's result.
enum class ReplyReading {
    AsIs,
    PollingStart,  // 0 stays 0; out of memory (-2 or -200) gives -200; anything else -100
};

int readReplyResult(ReplyReading reading, int result);

struct RequestOptions {
    // The longest device wait that the call itself makes; a forwarded call
    // waits this long for its reply on top of the mailbox's time-out.
    int deviceWaitMs = 0;
    // Served on a thread of its own beside the server (a long device wait
    // must not hold up the ring).
    bool ownThread = false;
    ReplyReading reading = ReplyReading::AsIs;
};

// Server: the owner meets the program whose request is served, if it is new
// (from then on it gets every hot-plug news and knows the panels present).
void meetServedCaller(VormelLibrary& library);
// Server: as meetServedCaller, and false when that program may not act on
// the slot, whose panel changed since it learned of it (DeviceCalls.cpp).
bool servedCallerMayUse(VormelLibrary& library, int slot);
// The result of such a refused request: the library's result for a device
// that is not there.
inline constexpr int kRefusedSlotResult = -100;

using ServeFunction = void (*)(VormelLibrary& library, const MailboxRequest& request,
                               MailboxReply& reply);

template <int Code, ForwardRule Rule, auto LocalRun, typename Fields,
          RequestOptions Options = RequestOptions{}>
struct Request;

template <int Code, ForwardRule Rule, auto LocalRun, typename... Fields, RequestOptions Options>
struct Request<Code, Rule, LocalRun, wire::FieldList<Fields...>, Options> {
    static_assert(Code >= 1 && Code <= kLastRequestCode);
    static constexpr int kCode = Code;
    static constexpr ForwardRule kRule = Rule;
    static constexpr RequestOptions kOptions = Options;

    static int runLocally(VormelLibrary& library, typename Fields::Arg... args) {
        return LocalRun(library, args...);
    }

    // Client: the request for these arguments.
    static void fill(MailboxRequest& request, typename Fields::Arg... args) {
        request.clear();
        request.setCode(Code);
        request.setDevice(-1);
        (Fields::pack(request, args), ...);
    }

    // Client: copies the reply's outputs to the caller and gives the result.
    static int receive(const MailboxReply& reply, typename Fields::Arg... args) {
        int result = reply.result();
        (Fields::receive(reply, args, result), ...);
        return readReplyResult(Options.reading, result);
    }

    // Server: runs the request locally for its caller and fills the reply,
    // cleared first so that an output the run did not set arrives as 0.
    static void serve(VormelLibrary& library, const MailboxRequest& request, MailboxReply& reply) {
        const ServingCaller caller(request.caller());
        if constexpr ((wire::NamesDevice<Fields> || ...)) {
            if (!servedCallerMayUse(library, request.device())) {
                reply.clear();
                reply.setResult(kRefusedSlotResult);
                return;
            }
        } else {
            meetServedCaller(library);
        }
        serveWith(library, request, reply, std::index_sequence_for<Fields...>{});
    }

private:
    template <std::size_t... I>
    static void serveWith(VormelLibrary& library, const MailboxRequest& request,
                          MailboxReply& reply, std::index_sequence<I...>) {
        std::tuple<typename Fields::Local...> locals;
        (Fields::unpack(request, std::get<I>(locals)), ...);
        int result = LocalRun(library, Fields::argument(std::get<I>(locals))...);
        reply.clear();
        reply.setResult(result);
        (Fields::reply(reply, std::get<I>(locals), result), ...);
    }
};

// What the server's dispatcher needs of one request code.
struct ServerEntry {
    int code = 0;  // 0: no request has this code
    ServeFunction serve = nullptr;
    RequestOptions options;
};

template <typename... Requests>
constexpr std::array<ServerEntry, sizeof...(Requests)> serverEntries() {
    return {{ServerEntry{Requests::kCode, &Requests::serve, Requests::kOptions}...}};
}

}  // namespace axo
