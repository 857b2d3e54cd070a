#pragma once
// A binding of the plug-in to one simulator command, found by name, or
// created by the plug-in, which then counts the command's begin and end
// phases, whoever invoked it. Linked commands follow every invocation of
// this one. Main thread only.

#include "simplugin/binding/BindingResult.h"
#include "xplm/Commands.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace axo {

class RemoteSimCommand;
struct CommandPhase;

class SimCommand {
public:
    SimCommand();
    virtual ~SimCommand();
    SimCommand(const SimCommand&) = delete;
    SimCommand& operator=(const SimCommand&) = delete;

    // Bind to an existing command; 1 bound, 0 failed, INT_MIN not attempted
    // (see combineOutcomes).
    int32_t Create(const char* name, uint32_t flags);
    // Bind to a plug-in-owned command, creating it when nobody has.
    int32_t Make(const char* name, uint32_t flags);

    // The begin phase, a begin and an end at once, the end phase, here and
    // in every linked command; each returns 1.
    int32_t beginCommand();
    int32_t oneTimeCommand();
    int32_t endCommand();

    // The begin and end phases counted since the last call; clears both and
    // returns 0.
    int32_t getAndClearCounts(int32_t& begins, int32_t& ends);

    // Appends `child` to the linked commands (not owned); 0. A null child or
    // one that would close a cycle of links is refused with -1.
    int32_t addLinkedCommand(SimCommand* child);

    // The handler registered for a command created here.
    static int handleCommand(XPLMCommandRef command, XPLMCommandPhase phase, void* reference);

private:
    bool local() const { return (flags_ & kBindLocal) != 0; }
    bool remote() const { return (flags_ & kBindRemote) != 0; }
    // A mirror made now (none when one exists already or no memory is left).
    bool makeMirror();
    bool createdHere() const { return created_ != nullptr; }
    BindingOutcome createHere(const char* name);
    void withdraw();
    bool reaches(const SimCommand* target) const;
    int32_t invoke(const CommandPhase& phase);
    void invokeLinked(int32_t (SimCommand::*linkedCall)());
    static SimCommand* fromReference(void* reference);

    XPLMCommandRef handle_ = nullptr;
    int32_t registryIndex_ = -1;
    int32_t beginCount_ = 0;
    int32_t endCount_ = 0;
    // The command this object created (null when none); kept apart from the
    // handle, which a later binding call replaces.
    XPLMCommandRef created_ = nullptr;
    uint32_t flags_ = kBindLocal;
    // The remote-station mirror; null until a remote binding makes one.
    std::unique_ptr<RemoteSimCommand> mirror_;
    std::vector<SimCommand*> linked_;
    // Begin and end phases the handler has passed on to the linked commands.
    int32_t phasesPassedOn_ = 0;
};

}  // namespace axo
