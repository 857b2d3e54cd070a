#include "simplugin/binding/SimCommand.h"

#include "simplugin/binding/SimRegistry.h"

#include <algorithm>

namespace axo {

namespace {
constexpr const char* kCommandDescription = "AXO Command";
constexpr int kBeforeSimulator = 1;
}  // namespace

SimCommand::~SimCommand() { withdraw(); }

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
    // No mirror can be made until the remote-station link is built in, so
    // the remote part is not attempted.
    return combineOutcomes(flags_, localOutcome, BindingOutcome::NotAttempted);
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
    return combineOutcomes(flags_, localOutcome, BindingOutcome::NotAttempted);
}

// A command the simulator refuses to create is a failure and gives its slot
// back, so nothing is left that would later unregister a null handle.
BindingOutcome SimCommand::createHere(const char* name) {
    withdraw();
    SimRegistry registry;
    const int32_t slot = registry.allocate();
    if (slot < 0) return BindingOutcome::Failure;
    if (registry.setObject(slot, this) != 0 || registry.setName(slot, name) != 0) {
        registry.release(slot);
        return BindingOutcome::Failure;
    }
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
int32_t SimCommand::invoke(void (*simulatorCall)(XPLMCommandRef), int32_t (SimCommand::*linkedCall)()) {
    const int32_t passedOnBefore = phasesPassedOn_;
    if (local() && handle_) simulatorCall(handle_);
    // The station message would go out here; without a mirror it is skipped.
    if (phasesPassedOn_ == passedOnBefore) invokeLinked(linkedCall);
    return 1;
}

void SimCommand::invokeLinked(int32_t (SimCommand::*linkedCall)()) {
    for (size_t i = 0; i < linked_.size(); ++i) (linked_[i]->*linkedCall)();
}

int32_t SimCommand::beginCommand() { return invoke(XPLMCommandBegin, &SimCommand::beginCommand); }
int32_t SimCommand::oneTimeCommand() { return invoke(XPLMCommandOnce, &SimCommand::oneTimeCommand); }
int32_t SimCommand::endCommand() { return invoke(XPLMCommandEnd, &SimCommand::endCommand); }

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
