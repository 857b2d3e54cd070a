#include "simhost/CommandStore.h"

#include <algorithm>

namespace {

struct Handler {
    XPLMCommandHandler function;
    int before;
    void* ref;
    int owner;
};

}  // namespace

// One command; its handle stays valid until the store is cleared.
struct xplm_command {
    std::string name;
    std::string description;
    std::vector<Handler> handlers;  // in registration order
    bool held = false;
};

namespace simhost {

CommandStore::CommandStore(PluginContext& context) : context_(context) {}
CommandStore::~CommandStore() = default;

void CommandStore::add(const std::string& name) { create(name.c_str(), ""); }

xplm_command* CommandStore::lookUp(const std::string& name) const {
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : it->second.get();
}

bool CommandStore::begin(const std::string& name) {
    xplm_command* command = lookUp(name);
    begin(command);
    return command != nullptr;
}

bool CommandStore::end(const std::string& name) {
    xplm_command* command = lookUp(name);
    end(command);
    return command != nullptr;
}

bool CommandStore::once(const std::string& name) {
    xplm_command* command = lookUp(name);
    once(command);
    return command != nullptr;
}

bool CommandStore::isHeld(const std::string& name) const {
    const xplm_command* command = lookUp(name);
    return command && command->held;
}

XPLMCommandRef CommandStore::find(const char* name) const { return name ? lookUp(name) : nullptr; }

XPLMCommandRef CommandStore::create(const char* name, const char* description) {
    if (!name || !*name) return nullptr;
    auto& slot = commands_[name];
    if (!slot) {  // a second creation of a name returns the command that exists
        slot = std::make_unique<xplm_command>();
        slot->name = name;
        slot->description = description ? description : "";
    }
    return slot.get();
}

void CommandStore::addHandler(XPLMCommandRef command, XPLMCommandHandler handler, int before, void* ref) {
    if (!command || !handler) return;
    command->handlers.push_back({handler, before != 0, ref, context_.current()});
}

void CommandStore::removeHandler(XPLMCommandRef command, XPLMCommandHandler handler, int before, void* ref) {
    if (!command) return;
    auto& handlers = command->handlers;
    auto it = std::find_if(handlers.begin(), handlers.end(), [&](const Handler& h) {
        return h.function == handler && h.before == (before != 0) && h.ref == ref;
    });
    if (it != handlers.end()) handlers.erase(it);
}

// Before-handlers, the simulator's own processing, after-handlers; a handler
// that returns 0 ends the phase. Handlers may register, unregister or invoke
// commands, so the list is copied first.
void CommandStore::run(xplm_command& command, XPLMCommandPhase phase) {
    const std::vector<Handler> handlers = command.handlers;
    auto runHandlers = [&](int before) {
        for (const Handler& h : handlers) {
            if (h.before != before) continue;
            PluginContext::Scope scope(context_, h.owner);
            if (h.function(&command, phase, h.ref) == 0) return false;
        }
        return true;
    };
    if (!runHandlers(1)) return;
    processed_.append({command.name, phase});
    runHandlers(0);
}

// A begin of a held command and an end of a command that is not held are
// ignored: a command is either down or up.
void CommandStore::begin(XPLMCommandRef command) {
    if (!command || command->held) return;
    command->held = true;
    run(*command, XPLM_COMMAND_BEGIN);
}

void CommandStore::end(XPLMCommandRef command) {
    if (!command || !command->held) return;
    command->held = false;
    run(*command, XPLM_COMMAND_END);
}

void CommandStore::once(XPLMCommandRef command) {
    begin(command);
    end(command);
}

void CommandStore::continueHeld() {
    std::vector<xplm_command*> held;
    for (auto& [name, command] : commands_) {
        if (command->held) held.push_back(command.get());
    }
    for (xplm_command* command : held) {
        if (command->held) run(*command, XPLM_COMMAND_CONTINUE);
    }
}

void CommandStore::forgetPlugin(int plugin) {
    for (auto& [name, command] : commands_) {
        std::erase_if(command->handlers, [plugin](const Handler& h) { return h.owner == plugin; });
    }
}

void CommandStore::clear() {
    commands_.clear();
    processed_.clear();
}

}  // namespace simhost
