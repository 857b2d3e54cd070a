#include "hidlib/library/AttachedPrograms.h"

#include "platform/shm/ProcessId.h"

namespace axo {

AttachedPrograms::Program* AttachedPrograms::programOf(HidIOMgr& manager, int caller) {
    if (caller == 0) return nullptr;
    if (auto found = programs_.find(caller); found != programs_.end()) return &found->second;
    forgetEnded(manager);
    Program program;
    program.reader = manager.addNewsReader();
    if (program.reader < 0) return nullptr;
    return &programs_.insert_or_assign(caller, program).first->second;
}

void AttachedPrograms::forgetEnded(HidIOMgr& manager) {
    for (auto it = programs_.begin(); it != programs_.end();) {
        if (!shm::processIsGone(it->first)) {
            ++it;
            continue;
        }
        manager.dropNewsReader(it->second.reader);
        it = programs_.erase(it);
    }
}

void AttachedPrograms::meet(HidIOMgr& manager, int caller) {
    if (caller == 0) return;
    std::lock_guard lock(mutex_);
    programOf(manager, caller);
}

int AttachedPrograms::newsReader(HidIOMgr& manager, int caller) {
    std::lock_guard lock(mutex_);
    const Program* program = programOf(manager, caller);
    return program ? program->reader : HotPlugNews::kOwnReader;
}

void AttachedPrograms::clear(HidIOMgr& manager) {
    std::lock_guard lock(mutex_);
    for (auto& [caller, program] : programs_) manager.dropNewsReader(program.reader);
    programs_.clear();
}

}  // namespace axo
