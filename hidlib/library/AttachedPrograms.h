#pragma once
// The programs an owner serves, as its server meets them in their requests
// (by the caller each request names): each one's reader of the hot-plug
// news, which it takes from its first request on. Caller 0 (the owner's own
// calls) reads the manager's own news. A program whose process has ended is
// forgotten when the owner meets a new one.

#include <map>
#include <mutex>

#include "hidcore/device/HidIOMgr.h"

namespace axo {

class AttachedPrograms {
public:
    // The caller's first request (any) makes it known.
    void meet(HidIOMgr& manager, int caller);
    // The news reader of the caller.
    int newsReader(HidIOMgr& manager, int caller);
    // Forgets every program, dropping their news readers (the owner closes).
    void clear(HidIOMgr& manager);

private:
    struct Program {
        int reader = -1;
    };

    // Under mutex_: the caller's program, met now if it is new; null for
    // the owner's own calls or when no news reader can be made.
    Program* programOf(HidIOMgr& manager, int caller);
    void forgetEnded(HidIOMgr& manager);

    std::mutex mutex_;
    std::map<int, Program> programs_;  // by caller (its process id)
};

}  // namespace axo
