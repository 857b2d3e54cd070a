#pragma once
// The simulator's commands: its own, preloaded by a test, and the commands
// plug-ins create, with the handlers plug-ins register on either.

#include "simhost/PluginContext.h"
#include "xplm/Commands.h"
#include "hidcore/base/BoundedTail.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct xplm_command;

namespace simhost {

class CommandStore {
public:
    explicit CommandStore(PluginContext& context);
    ~CommandStore();
    CommandStore(const CommandStore&) = delete;
    CommandStore& operator=(const CommandStore&) = delete;

    // One phase that got past the before-handlers to the simulator's own
    // processing of a command.
    struct Processed {
        std::string name;
        XPLMCommandPhase phase;
        bool operator==(const Processed&) const = default;
    };

    // The simulator's own commands.
    void add(const std::string& name);

    // Invocations by name, as the user or the simulator makes them; false
    // for an unknown name.
    bool begin(const std::string& name);
    bool end(const std::string& name);
    bool once(const std::string& name);
    bool isHeld(const std::string& name) const;

    // The newest phases the simulator processed itself, oldest first (a
    // bounded tail, so that a host left flying stays bounded).
    const std::vector<Processed>& processed() const { return processed_.entries(); }
    void clearProcessed() { processed_.clear(); }

    // One continue phase for every held command; run once per frame.
    void continueHeld();

    // The plug-in interface.
    XPLMCommandRef find(const char* name) const;
    XPLMCommandRef create(const char* name, const char* description);
    void addHandler(XPLMCommandRef command, XPLMCommandHandler handler, int before, void* ref);
    void removeHandler(XPLMCommandRef command, XPLMCommandHandler handler, int before, void* ref);
    void begin(XPLMCommandRef command);
    void end(XPLMCommandRef command);
    void once(XPLMCommandRef command);

    // Drops the handlers a plug-in left registered.
    void forgetPlugin(int plugin);
    void clear();

private:
    static constexpr std::size_t kKeptPhases = 4096;

    xplm_command* lookUp(const std::string& name) const;
    void run(xplm_command& command, XPLMCommandPhase phase);

    PluginContext& context_;
    std::map<std::string, std::unique_ptr<xplm_command>, std::less<>> commands_;
    axo::BoundedTail<Processed> processed_{kKeptPhases};
};

}  // namespace simhost
