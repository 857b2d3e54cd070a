#include "simplugin/binding/SimCommand.h"

#include "hidcore/base/AXODebug.h"
#include "simplugin/binding/SimRegistry.h"
#include "simplugin/remote/RemoteSim.h"

#include <algorithm>
#include <new>

namespace axo {

namespace {
constexpr const char* kCommandDescription = "AXO Command";
constexpr int kBeforeSimulator = 1;
}  // namespace

// One invocation phase: the simulator's call, the station message with the
// line logged before it, and the same phase of the linked commands.
struct CommandPhase {
    void (*simulatorCall)(XPLMCommandRef);
    int32_t (RemoteSimCommand::*mirrorCall)();
    const char* logLine;
    int32_t (SimCommand::*linkedCall)();
};

namespace {
constexpr CommandPhase kBegin = {XPLMCommandBegin, &RemoteSimCommand::beginCommand,
                                 "Call RemoteSimCommand::setData()", &SimCommand::beginCommand};
constexpr CommandPhase kOnce = {XPLMCommandOnce, &RemoteSimCommand::oneTimeCommand,
                                "Call RemoteSimCommand::oneTimeCommand()", &SimCommand::oneTimeCommand};
constexpr CommandPhase kEnd = {XPLMCommandEnd, &RemoteSimCommand::endCommand,
                               "Call RemoteSimCommand::endCommand()", &SimCommand::endCommand};
}  // namespace

SimCommand::SimCommand() = default;

SimCommand::~SimCommand() { withdraw(); }

bool SimCommand::makeMirror() {
    if (mirror_) return false;
    mirror_.reset(new (std::nothrow) RemoteSimCommand);
    return mirror_ != nullptr;
}

void SimCommand::withdraw() {
    if (!createdHere()) return;
    const int32_t slot = registryIndex_;
    SimRegistry().release(slot);
    XPLMUnregisterCommandHandler(created_, handleCommand, kBeforeSimulator, slotReference(slot));
    created_ = nullptr;
}

int32_t SimCommand::Create(const char* name, uint32_t flags) {
    flags_ = flags;
    BindingOutcome localOutcome = BindingOutcome::NotAttempted;
    if (local()) {
        handle_ = XPLMFindCommand(name);
        localOutcome = outcomeOf(handle_ != nullptr);
    }
    // Only a mirror made now sends the registration.
    BindingOutcome remoteOutcome = BindingOutcome::NotAttempted;
    if (remote() && makeMirror()) {
        debugMessage("SimCommand::Create, Call RemoteSim::Create().");
        remoteOutcome = outcomeOf(mirror_->Create(name) == REMOTE_SIM_DATA_SUCCESS);
    }
    return combineOutcomes(flags_, localOutcome, remoteOutcome);
}

int32_t SimCommand::Make(const char* name, uint32_t flags) {
    flags_ = flags;
    BindingOutcome localOutcome = BindingOutcome::NotAttempted;
    if (local()) {
        handle_ = XPLMFindCommand(name);
        if (handle_) {
            localOutcome = BindingOutcome::Success;  // somebody else's: no handler, no counts
        } else {
            const int32_t slot = SimRegistry().findByName(name);
            if (slot >= 0) {
                registryIndex_ = slot;
                localOutcome = BindingOutcome::Success;
            } else {
                localOutcome = createHere(name);
            }
        }
    }
    BindingOutcome remoteOutcome = BindingOutcome::NotAttempted;
    if (remote() && makeMirror()) remoteOutcome = outcomeOf(mirror_->Make(name, 0) == REMOTE_SIM_DATA_SUCCESS);
    return combineOutcomes(flags_, localOutcome, remoteOutcome);
}

// A command the simulator refuses to create is a failure and gives its slot
// back, so nothing is left that would later unregister a null handle.
BindingOutcome SimCommand::createHere(const char* name) {
    withdraw();
    SimRegistry registry;
    const int32_t slot = registry.claim(this, name);
    if (slot < 0) return BindingOutcome::Failure;
    XPLMCommandRef handle = XPLMCreateCommand(name, kCommandDescription);
    if (!handle) {
        registry.release(slot);
        return BindingOutcome::Failure;
    }
    registryIndex_ = slot;
    handle_ = created_ = handle;
    XPLMRegisterCommandHandler(handle, handleCommand, kBeforeSimulator, slotReference(slot));
    return BindingOutcome::Success;
}

// When this plug-in invokes a command it created, the simulator runs the
// handler, which already passes the phase on to the linked commands; they
// are invoked directly only when it did not.
int32_t SimCommand::invoke(const CommandPhase& phase) {
    const int32_t passedOnBefore = phasesPassedOn_;
    if (local() && handle_) phase.simulatorCall(handle_);
    if (remote() && mirror_) {
        debugMessage("%s", phase.logLine);
        (mirror_.get()->*phase.mirrorCall)();
    }
    if (phasesPassedOn_ == passedOnBefore) invokeLinked(phase.linkedCall);
    return 1;
}

void SimCommand::invokeLinked(int32_t (SimCommand::*linkedCall)()) {
    for (size_t i = 0; i < linked_.size(); ++i) (linked_[i]->*linkedCall)();
}

int32_t SimCommand::beginCommand() { return invoke(kBegin); }
int32_t SimCommand::oneTimeCommand() { return invoke(kOnce); }
int32_t SimCommand::endCommand() { return invoke(kEnd); }

int32_t SimCommand::getAndClearCounts(int32_t& begins, int32_t& ends) {
    begins = beginCount_;
    ends = endCount_;
    beginCount_ = endCount_ = 0;
    return 0;
}

bool SimCommand::reaches(const SimCommand* target) const {
    return std::any_of(linked_.begin(), linked_.end(),
                       [target](const SimCommand* child) { return child == target || child->reaches(target); });
}

// Links form no cycle, so an invocation always ends.
int32_t SimCommand::addLinkedCommand(SimCommand* child) {
    if (!child || child == this || child->reaches(this)) return -1;
    linked_.push_back(child);
    return 0;
}

SimCommand* SimCommand::fromReference(void* reference) {
    return static_cast<SimCommand*>(SimRegistry().objectAt(slotOfReference(reference)));
}

// Counts the phases and passes begin and end on to the linked commands;
// returns 0, so the simulator processes the command no further.
int SimCommand::handleCommand(XPLMCommandRef, XPLMCommandPhase phase, void* reference) {
    SimCommand* command = fromReference(reference);
    if (!command) return 0;
    if (phase == XPLM_COMMAND_BEGIN) {
        ++command->beginCount_;
        ++command->phasesPassedOn_;
        command->invokeLinked(&SimCommand::beginCommand);
    } else if (phase == XPLM_COMMAND_END) {
        ++command->endCount_;
        ++command->phasesPassedOn_;
        command->invokeLinked(&SimCommand::endCommand);
    }
    return 0;
}

}  // namespace axo
