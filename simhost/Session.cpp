#include "simhost/Session.h"

#include "simhost/PluginModule.h"
#include "simhost/Simulator.h"

#include "democockpit/DemoCockpitControl.h"
#include "platform/paths/Paths.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <system_error>
#include <thread>

namespace {

// The demo cockpit of the loaded module, while it is plugged in.
const AXODemoCockpitControl* demoCockpit = nullptr;

}  // namespace

extern "C" void AXODemoCockpitAttached(const AXODemoCockpitControl* control) { demoCockpit = control; }

namespace simhost {

std::string_view sessionHelp() {
    return "Loads PLUGIN.xpl, starts and enables it, runs the steps, then disables, stops and\n"
           "unloads it, printing what the simulator observed. FILE lists the simulator's own\n"
           "datarefs and commands (the build writes build/simplugin/SkelvinSimulatorObjects.txt\n"
           "and build/aircraftprofile/PlovaneSimulatorObjects.txt); without it a plug-in that\n"
           "needs them refuses to start.\n"
           "Steps:\n"
           "  message:N            send message N (parameter 0) to the plug-in\n"
           "  frames:N:SECONDS     run N frames of SECONDS each\n"
           "  choose:MENU|ITEM...  choose a menu item by its path\n"
           "  menus                print the plug-ins menu\n"
           "  geti:NAME            print an integer dataref\n"
           "  getf:NAME            print a float dataref\n"
           "  seti:NAME:VALUE      set an integer dataref (as the simulator changes its own)\n"
           "  setf:NAME:VALUE      set a float dataref\n"
           "  setfa:NAME:V,V,...   set the first elements of a float-array dataref\n"
           "  awaiti:NAME:VALUE:N  run frames of 0.1 s, one at a time, until the integer\n"
           "                       dataref reads VALUE, at most N (1..10000); prints\n"
           "                       after how many, or that it did not\n"
           "  awaitf:NAME:VALUE:N  the same for a float dataref\n"
           "  operate:PID:CLASS:SELECTOR:ITEM:VALUE\n"
           "                       move an item of the loaded module's demo cockpit\n"
           "                       (the panel of product id PID, 0x for hex)\n"
           "  lamp:PID:CLASS:ITEM:VALUE\n"
           "                       wait, up to 5 s, until that panel received a command\n"
           "                       for the item with the value; prints seen or not seen\n"
           "  aircraft:FILE|PATH   set the user's aircraft\n";
}

namespace {

constexpr int kMaxAwaitFrames = 10000;
constexpr float kFrameSeconds = 0.1f;
constexpr int kLampWaitMs = 5000;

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

// A whole number in decimal or, with 0x, in hex.
template <class Number>
bool parseNumber(const std::string& text, Number& value) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data() + 2, end, value, 16);
        return ec == std::errc() && ptr == end;
    }
    return parse(text, value);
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
        if (verb == "setfa") ok = setFloatArray(argument);
        if (verb == "awaiti") ok = await(argument, false);
        if (verb == "awaitf") ok = await(argument, true);
        if (verb == "operate") ok = operate(argument);
        if (verb == "lamp") ok = lamp(argument);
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

    bool setInt(const std::string& argument) {
        const auto parts = split(argument, ':');
        int value;
        if (parts.size() != 2 || !parse(parts[1], value)) return false;
        simulator_.datarefs.setInt(parts[0], value);
        return true;
    }

    bool setFloat(const std::string& argument) {
        const auto parts = split(argument, ':');
        float value;
        if (parts.size() != 2 || !parse(parts[1], value)) return false;
        simulator_.datarefs.setFloat(parts[0], value);
        return true;
    }

    bool setFloatArray(const std::string& argument) {
        const auto parts = split(argument, ':');
        if (parts.size() != 2) return false;
        std::vector<float> values;
        for (const std::string& text : split(parts[1], ',')) {
            float value;
            if (!parse(text, value)) return false;
            values.push_back(value);
        }
        simulator_.datarefs.setFloatArray(parts[0], values);
        return true;
    }

    // One frame at a time; while the value is not there yet the device
    // threads get a moment before the next frame.
    bool await(const std::string& argument, bool isFloat) {
        const auto parts = split(argument, ':');
        float wanted;
        int most;
        if (parts.size() != 3 || !parse(parts[1], wanted) || !parse(parts[2], most) || most < 1 ||
            most > kMaxAwaitFrames)
            return false;
        const std::string& name = parts[0];
        const auto read = [&] {
            return isFloat ? simulator_.datarefs.getFloat(name) : static_cast<float>(simulator_.datarefs.getInt(name));
        };
        int frames = 0;
        for (; frames < most && read() != wanted && !(simulator_.stopRequested && simulator_.stopRequested()); ++frames) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            simulator_.runFrames(1, kFrameSeconds);
        }
        if (read() == wanted) {
            out_ << name << " = " << parts[1] << " after " << frames << " frames\n";
        } else {
            out_ << name << " = " << read() << ", not " << parts[1] << ", after " << frames << " frames\n";
        }
        return true;
    }

    bool operate(const std::string& argument) {
        const auto parts = split(argument, ':');
        std::uint16_t productId, item, value;
        std::uint8_t itemClass, selector;
        if (parts.size() != 5 || !parseNumber(parts[0], productId) || !parseNumber(parts[1], itemClass) ||
            !parseNumber(parts[2], selector) || !parseNumber(parts[3], item) || !parseNumber(parts[4], value))
            return false;
        if (!demoCockpit) {
            out_ << "no demo cockpit\n";
        } else {
            const int sent = demoCockpit->operate(demoCockpit->cockpit, productId, itemClass, selector, item, value);
            out_ << (sent ? "operated\n" : "no such panel\n");
        }
        return true;
    }

    bool lamp(const std::string& argument) {
        const auto parts = split(argument, ':');
        std::uint16_t productId, item;
        std::uint8_t itemClass, value;
        if (parts.size() != 4 || !parseNumber(parts[0], productId) || !parseNumber(parts[1], itemClass) ||
            !parseNumber(parts[2], item) || !parseNumber(parts[3], value))
            return false;
        if (!demoCockpit) {
            out_ << "no demo cockpit\n";
        } else {
            const int seen =
                demoCockpit->awaitCommand(demoCockpit->cockpit, productId, itemClass, item, value, kLampWaitMs);
            out_ << "lamp " << argument << (seen ? " seen\n" : " not seen\n");
        }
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

// The logs in the AXO folder, by name, with what they held: a log the
// plug-in wrote during its start differs from the one there before.
using LogState = std::map<std::filesystem::path, std::pair<std::filesystem::file_time_type, std::uintmax_t>>;

LogState logsIn(const std::filesystem::path& folder) {
    LogState logs;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code ignored;
        if (entry->path().extension() != ".txt" || !entry->is_regular_file(ignored)) continue;
        logs[entry->path()] = {entry->last_write_time(ignored), entry->file_size(ignored)};
    }
    return logs;
}

std::string lastLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

// A refused start ends the plug-in's log with its reason: that line and the
// log it stands in, else the folder looked in.
void explainRefusal(std::ostream& out, const std::filesystem::path& folder, const LogState& before) {
    for (const auto& [path, state] : logsIn(folder)) {
        const auto earlier = before.find(path);
        if (earlier != before.end() && earlier->second == state) continue;
        if (const std::string reason = lastLine(path); !reason.empty()) {
            out << "the plug-in refused to start; its log " << path.string() << " ends: " << reason << "\n";
            return;
        }
    }
    out << "the plug-in refused to start and wrote no log in " << folder.string()
        << " (the AXO folder: $AXO_DIR, ~/AXO when unset)\n";
}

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

    const std::filesystem::path axoFolder = axo::paths::axoDir();
    const LogState logsBefore = logsIn(axoFolder);
    const int started = plugin->start();
    out << "XPluginStart -> " << started << ": name \"" << plugin->name() << "\" signature \""
        << plugin->signature() << "\" description \"" << plugin->description() << "\"\n";
    runner.printNewSpeech();
    if (started != 1) {
        explainRefusal(out, axoFolder, logsBefore);
        plugin.reset();
        out << "unloaded\n";
        simulator.flightLoops.onCall = nullptr;
        return 1;
    }
    out << "XPluginEnable -> " << plugin->enable() << "\n";
    runner.printNewSpeech();

    int status = 0;
    for (const std::string& step : steps) {
        if (simulator.stopRequested && simulator.stopRequested()) {
            out << "stopped by a signal\n";
            break;
        }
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
