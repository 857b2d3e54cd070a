#pragma once
// A short text the process keeps for its whole life, beyond the unload of
// the module that wrote it: a module loaded again in the same process (a
// plug-in the simulator reloads) finds what its earlier load noted, though
// its own statics started afresh. Kept in the environment under a name of
// the caller's, with the process's id, so that a child process that
// inherits the environment (or a program exec'd in its place keeping the
// id but not the text's meaning) is told apart: only this process's own
// note is returned. Set and read on one thread at a time, as the
// environment asks (the plug-ins' start and stop run on the simulator's
// main thread).

#include <string>

namespace axo::process {

// Notes `text` under `name` (letters, digits and '_' only; other bytes
// become '_'). False when the environment refused it.
bool setProcessNote(const std::string& name, const std::string& text);
// This process's note under `name`; empty when none (or another process's).
std::string processNote(const std::string& name);
void clearProcessNote(const std::string& name);

}  // namespace axo::process
