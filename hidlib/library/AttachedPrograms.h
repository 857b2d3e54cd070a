#pragma once
// The programs an owner serves, as its server meets them in their requests
// (by the caller each request names): each one's reader of the hot-plug
// news, and the panel it knows in each slot, so that a slot whose panel
// changed since the program learned of it is not served to it as if it were
// the same.
//
// A program knows every panel present when the owner first meets it; it
// learns a slot's panel when its add returns the slot, and every slot's at
// AddAllVormelDevices; once it has taken a slot's removal it knows no panel
// there, and the next panel it asks the slot about is the one it knows. A
// call on a slot whose panel changed is refused once, and that refusal
// teaches the program the slot's new panel, so that a program that never
// takes the news is served again on its next call.
// Caller 0 (the owner's own calls) reads the manager's own news and is never
// refused. A program whose process has ended is forgotten when the owner
// meets a new one, and a client's open starts its program afresh, so that a
// new process with a dead client's id inherits nothing. Callers are told
// apart by process id: every program shares one pid namespace.

#include <array>
#include <cstdint>
#include <map>
#include <mutex>

#include "hidcore/device/HidIOMgr.h"

namespace axo {

class AttachedPrograms {
public:
    // The caller's first request (any) makes it known.
    void meet(HidIOMgr& manager, int caller);
    // The caller's open: whatever was known of a program of its process id
    // (a dead one whose id came round) is forgotten, and it is met anew.
    void meetAnew(HidIOMgr& manager, int caller);
    // The news reader of the caller.
    int newsReader(HidIOMgr& manager, int caller);
    // True when the caller's call may act on the slot: it knows the panel
    // there (a slot outside the table is left to the manager's checks).
    // False once for a slot whose panel changed; the caller knows the new
    // one from then on.
    bool mayUse(HidIOMgr& manager, int caller, int slot);
    // The caller has been given the slot (an add's result, an arrival it
    // was told of): a removal of the slot it has not taken is dropped.
    void learn(HidIOMgr& manager, int caller, int slot);
    void learnAll(HidIOMgr& manager, int caller);
    // The caller has taken the slot's removal.
    void removalTaken(HidIOMgr& manager, int caller, int slot);
    // Forgets every program, dropping their news readers (the owner closes).
    void clear(HidIOMgr& manager);

private:
    struct Program {
        int reader = -1;
        std::array<std::uint64_t, HidIOMgr::kMaxDevices> known{};  // panel ids; 0: none known
    };

    // Under mutex_: the caller's program, met now if it is new; null for
    // the owner's own calls or when no news reader can be made.
    Program* programOf(HidIOMgr& manager, int caller);
    void forgetEnded(HidIOMgr& manager);
    static bool inTable(int slot) { return slot >= 0 && slot < HidIOMgr::kMaxDevices; }

    std::mutex mutex_;
    std::map<int, Program> programs_;  // by caller (its process id)
};

}  // namespace axo
