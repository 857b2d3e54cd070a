#include "hidlib/library/AttachedPrograms.h"

#include "platform/shm/ProcessId.h"

namespace axo {

AttachedPrograms::Program* AttachedPrograms::programOf(HidIOMgr& manager, int caller) {
    if (caller == 0) return nullptr;
    if (auto found = programs_.find(caller); found != programs_.end()) return &found->second;
    forgetEnded(manager);
    Program program;
    // The reader first: a panel that leaves before the look below is then
    // either not known or its removal is in the reader.
    program.reader = manager.addNewsReader();
    if (program.reader < 0) return nullptr;
    for (int slot = 0; slot < HidIOMgr::kMaxDevices; ++slot) program.known[slot] = manager.panelAt(slot);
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

void AttachedPrograms::meetAnew(HidIOMgr& manager, int caller) {
    if (caller == 0) return;
    std::lock_guard lock(mutex_);
    if (auto found = programs_.find(caller); found != programs_.end()) {
        manager.dropNewsReader(found->second.reader);
        programs_.erase(found);
    }
    programOf(manager, caller);
}

int AttachedPrograms::newsReader(HidIOMgr& manager, int caller) {
    std::lock_guard lock(mutex_);
    const Program* program = programOf(manager, caller);
    return program ? program->reader : HotPlugNews::kOwnReader;
}

bool AttachedPrograms::mayUse(HidIOMgr& manager, int caller, int slot) {
    if (caller == 0 || !inTable(slot)) return true;
    std::lock_guard lock(mutex_);
    Program* program = programOf(manager, caller);
    if (!program) return true;
    std::uint64_t& known = program->known[slot];
    const std::uint64_t present = manager.panelAt(slot);
    const bool same = known == 0 || known == present;  // 0: a new question about the slot
    // A refusal tells the program that the slot holds another panel now:
    // from then on it is that panel's, for a program that never takes the
    // news as for one that does.
    known = present;
    return same;
}

// A removal of the slot that the program has not taken yet is of the panel
// before: taken after this, it would drop the new panel from its list.
void AttachedPrograms::learn(HidIOMgr& manager, int caller, int slot) {
    if (caller == 0 || !inTable(slot)) return;
    std::lock_guard lock(mutex_);
    Program* program = programOf(manager, caller);
    if (!program) return;
    manager.dropQueuedRemoval(slot, program->reader);
    program->known[slot] = manager.panelAt(slot);
}

void AttachedPrograms::learnAll(HidIOMgr& manager, int caller) {
    if (caller == 0) return;
    std::lock_guard lock(mutex_);
    Program* program = programOf(manager, caller);
    if (!program) return;
    for (int slot = 0; slot < HidIOMgr::kMaxDevices; ++slot) {
        const std::uint64_t present = manager.panelAt(slot);
        if (present == 0) continue;
        manager.dropQueuedRemoval(slot, program->reader);
        program->known[slot] = present;
    }
}

void AttachedPrograms::removalTaken(HidIOMgr& manager, int caller, int slot) {
    if (caller == 0 || !inTable(slot)) return;
    std::lock_guard lock(mutex_);
    if (Program* program = programOf(manager, caller)) program->known[slot] = 0;
}

void AttachedPrograms::clear(HidIOMgr& manager) {
    std::lock_guard lock(mutex_);
    for (auto& [caller, program] : programs_) manager.dropNewsReader(program.reader);
    programs_.clear();
}

}  // namespace axo
