/*
 * Merges the descriptor families into one table at compile time, which the server then indexes
 * directly by request code.
 */
#include "hidlib/requests/ServerTable.h"

#include <array>

#include "hidlib/calls/DeviceCalls.h"
#include "hidlib/calls/InfoCalls.h"
#include "hidlib/calls/ItemCalls.h"
#include "hidlib/calls/OutputCalls.h"
#include "hidlib/calls/TextCalls.h"

namespace axo {

namespace {

template <std::size_t... Sizes>
constexpr std::array<ServerEntry, kLastRequestCode + 1> byCode(
    const std::array<ServerEntry, Sizes>&... families) {
    // One slot more than the last code, so a code is its own index; slots nobody fills keep code
    // 0.
    std::array<ServerEntry, kLastRequestCode + 1> table{};
    auto add = [&table](const auto& family) {
        for (const ServerEntry& entry : family) {
            // Reaching this throw during constant evaluation stops the build, so a duplicate code
            // cannot silently replace an entry.
            if (table[entry.code].code != 0) throw "two descriptors share a request code";
            table[entry.code] = entry;
        }
    };
    (add(families), ...);
    return table;
}

constexpr auto kServerTable = byCode(requests::kDeviceEntries, requests::kItemEntries, requests::kOutputEntries,
                                     requests::kInfoEntries, requests::kTextEntries);

}  // namespace

const ServerEntry* serverEntryFor(int code) {
    if (code < 1 || code > kLastRequestCode || kServerTable[code].code == 0) return nullptr;
    return &kServerTable[code];
}

}  // namespace axo
