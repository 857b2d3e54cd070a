#pragma once
// Which plug-in the simulator is running code of at the moment. Everything a
// plug-in registers is marked with its id, so that what it leaves behind can
// be dropped when it unloads.

namespace simhost {

// Id of code that runs in the host's own process without a loaded module
// (the in-process tests).
inline constexpr int kInProcessPlugin = 0;

class PluginContext {
public:
    int current() const { return current_; }

    // Marks `plugin` as running for the scope's lifetime.
    class Scope {
    public:
        Scope(PluginContext& context, int plugin) : context_(context), saved_(context.current_) {
            context_.current_ = plugin;
        }
        ~Scope() { context_.current_ = saved_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        PluginContext& context_;
        int saved_;
    };

private:
    int current_ = kInProcessPlugin;
};

}  // namespace simhost
