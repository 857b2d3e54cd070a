#include "simhost/Session.h"

#include "simhost/PluginModule.h"
#include "simhost/Simulator.h"

#include <charconv>
#include <cstdio>
#include <ostream>

namespace simhost {

namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1) {
        parts.push_back(text.substr(start, at - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

template <class Number>
bool parse(const std::string& text, Number& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

std::string formatSeconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

class SessionRunner {
public:
    SessionRunner(Simulator& simulator, PluginModule& plugin, std::ostream& out)
        : simulator_(simulator), plugin_(plugin), out_(out) {}

    void printNewSpeech() {
        for (; spokenSeen_ < simulator_.spoken.size(); ++spokenSeen_) {
            out_ << "spoken: \"" << simulator_.spoken[spokenSeen_] << "\"\n";
        }
    }

    // False for a step it does not understand.
    bool run(const std::string& step) {
        out_ << "> " << step << "\n";
        const auto colon = step.find(':');
        const std::string verb = step.substr(0, colon);
        const std::string argument = colon == std::string::npos ? std::string() : step.substr(colon + 1);
        bool ok = false;
        if (verb == "message") ok = message(argument);
        if (verb == "frames") ok = frames(argument);
        if (verb == "choose") ok = choose(argument);
        if (verb == "menus") ok = menus();
        if (verb == "geti") ok = getInt(argument);
        if (verb == "getf") ok = getFloat(argument);
        if (verb == "seti") ok = setInt(argument);
        if (verb == "setf") ok = setFloat(argument);
        if (verb == "aircraft") ok = aircraft(argument);
        printNewSpeech();
        return ok;
    }

private:
    bool message(const std::string& argument) {
        int id;
        if (!parse(argument, id)) return false;
        plugin_.receiveMessage(id, nullptr);
        return true;
    }

    bool frames(const std::string& argument) {
        const auto parts = split(argument, ':');
        int count;
        float seconds;
        if (parts.size() != 2 || !parse(parts[0], count) || !parse(parts[1], seconds)) return false;
        simulator_.runFrames(count, seconds);
        return true;
    }

    bool choose(const std::string& argument) {
        out_ << (simulator_.menus.choose(split(argument, '|')) ? "chosen\n" : "no such item\n");
        return true;
    }

    bool menus() {
        out_ << simulator_.menus.render();
        return true;
    }

    bool getInt(const std::string& name) {
        out_ << name << " = " << simulator_.datarefs.getInt(name) << "\n";
        return true;
    }

    bool getFloat(const std::string& name) {
        out_ << name << " = " << simulator_.datarefs.getFloat(name) << "\n";
        return true;
    }

    // "name=value": written as the simulator itself writes its datarefs.
    bool setInt(const std::string& argument) {
        const auto parts = split(argument, '=');
        int value;
        if (parts.size() != 2 || !parse(parts[1], value)) return false;
        simulator_.datarefs.setInt(parts[0], value);
        return true;
    }

    bool setFloat(const std::string& argument) {
        const auto parts = split(argument, '=');
        float value;
        if (parts.size() != 2 || !parse(parts[1], value)) return false;
        simulator_.datarefs.setFloat(parts[0], value);
        return true;
    }

    bool aircraft(const std::string& argument) {
        const auto parts = split(argument, '|');
        if (parts.size() != 2) return false;
        simulator_.aircraftFileName = parts[0];
        simulator_.aircraftPath = parts[1];
        return true;
    }

    Simulator& simulator_;
    PluginModule& plugin_;
    std::ostream& out_;
    size_t spokenSeen_ = 0;
};

}  // namespace

int runSession(Simulator& simulator, const std::string& pluginPath, const std::vector<std::string>& steps,
               std::ostream& out) {
    std::string error;
    auto plugin = PluginModule::load(simulator, pluginPath, error);
    if (!plugin) {
        out << "cannot load " << pluginPath << ": " << error << "\n";
        return 1;
    }
    out << "loaded " << pluginPath << " as plug-in " << plugin->id() << "\n";
    simulator.flightLoops.onCall = [&out](const FlightLoops::Call& call) {
        out << "flight loop: t=" << formatSeconds(call.time) << " since=" << formatSeconds(call.sinceLastCall)
            << " counter=" << call.counter << " returned=" << formatSeconds(call.returned) << "\n";
    };
    SessionRunner runner(simulator, *plugin, out);

    const int started = plugin->start();
    out << "XPluginStart -> " << started << ": name \"" << plugin->name() << "\" signature \""
        << plugin->signature() << "\" description \"" << plugin->description() << "\"\n";
    runner.printNewSpeech();
    if (started != 1) {
        plugin.reset();
        out << "unloaded\n";
        simulator.flightLoops.onCall = nullptr;
        return 1;
    }
    out << "XPluginEnable -> " << plugin->enable() << "\n";
    runner.printNewSpeech();

    int status = 0;
    for (const std::string& step : steps) {
        if (!runner.run(step)) {
            out << "bad step: " << step << "\n";
            status = 2;
            break;
        }
    }

    plugin->disable();
    out << "XPluginDisable\n";
    plugin->stop();
    out << "XPluginStop\n";
    runner.printNewSpeech();
    plugin.reset();
    out << "unloaded\n";
    runner.printNewSpeech();
    simulator.flightLoops.onCall = nullptr;
    return status;
}

}  // namespace simhost
