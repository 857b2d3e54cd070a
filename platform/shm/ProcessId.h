#pragma once
// Process ids for marks that other processes check: this process's id
// without a system call, and whether the process of an id has ended.

namespace axo::shm {

// This process's id; right in a forked child too.
int currentProcessId();

// True when no process of that id runs any more (none exists, or only its
// unreaped remains). A process of another user counts as running. Ids are
// those of this system's view of processes, so a block shared with a process
// of another pid namespace must not rely on this.
bool processIsGone(int pid);

}  // namespace axo::shm
