/*
 * Takes one plug-in through a list of scripted steps and prints what happens. runSession first has
 * SessionRunner turn every step into an action, then loads, starts and enables the module, runs
 * the actions in order, and disables, stops and unloads it. The actions find the module through
 * the runner's plugin_ when they run, so it must be set before the first one; a reload replaces it
 * midway. The cockpit steps go through demoCockpit, a global set from outside by
 * AXODemoCockpitAttached.
 */
#include "simhost/Session.h"

#include "simhost/PluginLogs.h"
#include "simhost/PluginModule.h"
#include "simhost/Simulator.h"

#include "democockpit/DemoCockpitControl.h"
#include "platform/paths/Paths.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string_view>
#include <thread>

namespace {

// The demo cockpit of the loaded module, while it is plugged in.
const AXODemoCockpitControl* demoCockpit = nullptr;

}  // namespace

// C linkage gives the function an unmangled name. Only the pointer is kept, so the control must
// stay alive until another call replaces it; after a null the cockpit steps print "no demo
// cockpit".
extern "C" void AXODemoCockpitAttached(const AXODemoCockpitControl* control) { demoCockpit = control; }

namespace simhost {

// The limits in this text repeat the constants below (10000 frames, 0.1 s, 5 s, 1000 ms), and its
// verbs repeat the kVerbs table, so they have to change together.
std::string_view sessionHelp() {
    return "Loads PLUGIN.xpl, starts and enables it, runs the steps, then disables, stops and\n"
           "unloads it, printing what the simulator observed. FILE lists the simulator's own\n"
           "datarefs and commands (the build writes build/simplugin/SkelvinSimulatorObjects.txt\n"
           "and build/aircraftprofile/PlovaneSimulatorObjects.txt); without it a plug-in that\n"
           "needs them refuses to start.\n"
           "Steps:\n"
           "  message:N            send message N (parameter 0) to the plug-in\n"
           "  frames:N:SECONDS[:MS]\n"
           "                       run N frames (1 or more) of SECONDS each (above 0),\n"
           "                       each MS milliseconds (0..1000) after the one before\n"
           "  choose:MENU|ITEM...  choose a menu item by its path\n"
           "  menus                print the plug-ins menu\n"
           "  geti:NAME            print an integer dataref\n"
           "  getf:NAME            print a float dataref\n"
           "  seti:NAME:VALUE      set an integer dataref (as the simulator changes its own)\n"
           "  setf:NAME:VALUE      set a float dataref\n"
           "  setfa:NAME:V,V,...   set the first elements of a float-array dataref\n"
           "  awaiti:NAME:VALUE:N  run frames of 0.1 s, one at a time, until the integer\n"
           "                       dataref reads VALUE (a whole number), at most N\n"
           "                       (1..10000); prints after how many, or that it did not\n"
           "  awaitf:NAME:VALUE:N  the same for a float dataref\n"
           "  operate:PID:CLASS:SELECTOR:ITEM:VALUE\n"
           "                       move an item of the loaded module's demo cockpit\n"
           "                       (the panel of product id PID, 0x for hex)\n"
           "  hub:PID:COUNT        plug in COUNT more panels identical to that of PID, as\n"
           "                       a hub of them: its copies 1, 2, ... (PID:0 is the own)\n"
           "  unplug:PID[:COPY]    unplug that panel (or copy)\n"
           "  plug:PID[:COPY]      plug it in again, its log of commands started anew\n"
           "  arrived:PID[:COPY]   run frames of 0.1 s, one at a time, until the panel\n"
           "                       plugged in last answered a full report (at most 10000)\n"
           "  outputs:PID[:COPY]   once the panel takes no more commands, print the\n"
           "                       outputs it holds: each output's last value, the\n"
           "                       blanks it got, its breakers' states\n"
           "  lamp:PID:CLASS:ITEM:VALUE\n"
           "                       wait, up to 5 s, until that panel received a command\n"
           "                       for the item with the value; prints seen or not seen\n"
           "  aircraft:FILE|PATH   set the user's aircraft\n"
           "  restart              disable and stop the plug-in, then start and enable it\n"
           "                       again in the same load; a refused start ends the steps\n"
           "  reload               the same, with the module unloaded and loaded again in\n"
           "                       between (one process)\n"
           "Every step is checked before the plug-in is loaded. The outcome of each aircraft\n"
           "systems file the plug-in reads is printed from its log (\"plug-in log: ...\").\n"
           "Exit status: 0 the steps ran, 1 the plug-in was not loaded or refused to start,\n"
           "2 a bad step (nothing loaded), 3 an await or lamp step did not see its value.\n";
}

namespace {

// The highest N an await step may ask for, and the fixed bound of an arrived step: with
// kFrameSeconds, 1000 simulated seconds.
constexpr int kMaxAwaitFrames = 10000;
constexpr float kFrameSeconds = 0.1f;
constexpr int kLampWaitMs = 5000;
constexpr int kMaxFramePauseMs = 1000;
constexpr std::size_t kHeldOutputsRoom = 64 * 1024;

// Gives at least one part, even for an empty text, so parts[0] can be read unchecked. Empty parts
// are kept: "a::b" gives "a", "" and "b".
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1) {
        parts.push_back(text.substr(start, at - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The number must fill the whole text and fit the type: an empty text, "12x", "+5" and " 5" are
// refused.
template <class Number>
bool parse(const std::string& text, Number& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// A whole number in decimal or, with 0x, in hex.
template <class Number>
bool parseNumber(const std::string& text, Number& value) {
    // A bare "0x" is too short for this branch and fails as a decimal, with the x left over. The
    // target type sets the range in both forms: for an 8-bit value 0xFF passes and 0x100 is
    // refused.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data() + 2, end, value, 16);
        return ec == std::errc() && ptr == end;
    }
    return parse(text, value);
}

// The value an await waits for: a whole number for an integer dataref
// (0.5 would never be read), any number for a float one.
bool parseWanted(const std::string& text, bool isFloat, float& wanted) {
    if (isFloat) return parse(text, wanted);
    int whole;
    if (!parse(text, whole)) return false;
    // An await compares floats for both kinds of dataref, so the whole number is converted just as
    // the reading will be.
    wanted = static_cast<float>(whole);
    return true;
}

std::string formatSeconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// What a step does once the plug-in runs: false when it did not see what
// it waited for.
using StepAction = std::function<bool()>;

// Shared by the first start and by restarts, and called before the result is judged, so a refused
// start prints its texts too.
void printStart(std::ostream& out, const PluginModule& plugin, int started) {
    out << "XPluginStart -> " << started << ": name \"" << plugin.name() << "\" signature \"" << plugin.signature()
        << "\" description \"" << plugin.description() << "\"\n";
}

// Every step is parsed into its action before the plug-in is loaded, so
// that a mistyped one is refused before the plug-in writes anything.
class SessionRunner {
public:
    SessionRunner(Simulator& simulator, std::ostream& out) : simulator_(simulator), out_(out) {}

    // Not owned: the module belongs to runSession, and must be set before an action uses it.
    void setPlugin(PluginModule* plugin) { plugin_ = plugin; }
    // Unloads the module and loads it again: the new one, or null.
    void setReloader(std::function<PluginModule*()> reloader) { reloader_ = std::move(reloader); }
    // A restart's start refused: the plug-in no longer runs.
    bool refused() const { return refused_; }

    void printNewSpeech() {
        // spokenSeen_ counts the entries printed so far, which relies on simulator_.spoken only
        // ever being appended to.
        for (; spokenSeen_ < simulator_.spoken.size(); ++spokenSeen_) {
            out_ << "spoken: \"" << simulator_.spoken[spokenSeen_] << "\"\n";
        }
    }

    // None for a step it does not understand.
    std::optional<StepAction> parseStep(const std::string& step) {
        using Parser = std::optional<StepAction> (SessionRunner::*)(const std::string&);
        // A new verb needs an entry here and a parser that returns nothing for a malformed
        // argument. Names are compared whole, so "setfa" is not taken for "setf".
        static constexpr std::pair<std::string_view, Parser> kVerbs[] = {
            {"hub", &SessionRunner::hub},             {"unplug", &SessionRunner::unplug},
            {"plug", &SessionRunner::plug},           {"arrived", &SessionRunner::arrived},
            {"outputs", &SessionRunner::outputs},
            {"message", &SessionRunner::message}, {"frames", &SessionRunner::frames},
            {"choose", &SessionRunner::choose},   {"menus", &SessionRunner::menus},
            {"geti", &SessionRunner::getInt},     {"getf", &SessionRunner::getFloat},
            {"seti", &SessionRunner::setInt},     {"setf", &SessionRunner::setFloat},
            {"setfa", &SessionRunner::setFloatArray}, {"awaiti", &SessionRunner::awaitInt},
            {"awaitf", &SessionRunner::awaitFloat},   {"operate", &SessionRunner::operate},
            {"lamp", &SessionRunner::lamp},           {"aircraft", &SessionRunner::aircraft},
            {"restart", &SessionRunner::restart},     {"reload", &SessionRunner::reload},
        };
        // Only the first colon splits: "seti:a/b:5" gives the verb "seti" and the argument
        // "a/b:5". Without a colon the whole step is the verb and the argument is empty.
        const auto colon = step.find(':');
        const std::string verb = step.substr(0, colon);
        const std::string argument = colon == std::string::npos ? std::string() : step.substr(colon + 1);
        for (const auto& [name, parser] : kVerbs) {
            if (verb == name) return (this->*parser)(argument);
        }
        // runSession reports an unknown verb and a malformed argument alike, as a bad step.
        return std::nullopt;
    }

    bool run(const std::string& step, const StepAction& action) {
        out_ << "> " << step << "\n";
        const bool ok = action();
        // Speech is printed after the action's own output, and also when the action failed.
        printNewSpeech();
        return ok;
    }

private:
    // An action that always gets what it wanted.
    static std::optional<StepAction> done(std::function<void()> action) {
        return [action = std::move(action)] {
            action();
            return true;
        };
    }

    std::optional<StepAction> message(const std::string& argument) {
        int id;
        if (!parse(argument, id)) return std::nullopt;
        // Captures this and not plugin_, which is still null while steps are parsed and changes
        // with a reload.
        return done([this, id] { plugin_->receiveMessage(id, nullptr); });
    }

    // At least one frame, each of a time the simulator could take: a frame
    // of no time, of negative time or of nan would hand the plug-in a clock
    // that never runs.
    std::optional<StepAction> frames(const std::string& argument) {
        const auto parts = split(argument, ':');
        int count;
        float seconds;
        int pauseMs = 0;
        // from_chars reads "nan" and "inf" as floats, hence the isfinite test. The parse calls
        // stand first because count and seconds hold no value until they succeed. "5:0.1:20" asks
        // for 5 frames of 0.1 s, 20 ms apart.
        if ((parts.size() != 2 && parts.size() != 3) || !parse(parts[0], count) || !parse(parts[1], seconds) ||
            count < 1 || !std::isfinite(seconds) || seconds <= 0.0f ||
            (parts.size() == 3 && (!parse(parts[2], pauseMs) || pauseMs < 0 || pauseMs > kMaxFramePauseMs)))
            return std::nullopt;
        if (pauseMs == 0) return done([this, count, seconds] { simulator_.runFrames(count, seconds); });
        return done([this, count, seconds, pauseMs] {
            for (int frame = 0; frame < count; ++frame) {
                // Sleeps before the first frame too, so that it also keeps its distance from the
                // step before.
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
                simulator_.runFrames(1, seconds);
            }
        });
    }

    std::optional<StepAction> choose(const std::string& argument) {
        return done([this, path = split(argument, '|')] {
            // A path that leads nowhere is only reported; it does not change the exit status. The
            // menus exist only once the plug-in runs, so the path cannot be checked while parsing.
            out_ << (simulator_.menus.choose(path) ? "chosen\n" : "no such item\n");
        });
    }

    std::optional<StepAction> menus(const std::string&) {
        return done([this] { out_ << simulator_.menus.render(); });
    }

    std::optional<StepAction> getInt(const std::string& name) {
        // The whole argument is the name, and an unknown one prints 0.
        return done([this, name] { out_ << name << " = " << simulator_.datarefs.getInt(name) << "\n"; });
    }

    std::optional<StepAction> getFloat(const std::string& name) {
        return done([this, name] { out_ << name << " = " << simulator_.datarefs.getFloat(name) << "\n"; });
    }

    std::optional<StepAction> setInt(const std::string& argument) {
        const auto parts = split(argument, ':');
        int value;
        if (parts.size() != 2 || !parse(parts[1], value)) return std::nullopt;
        // The name is not checked while parsing, since a plug-in's published datarefs do not exist
        // before it runs. A write to an unknown name has no effect.
        return done([this, name = parts[0], value] { simulator_.datarefs.setInt(name, value); });
    }

    std::optional<StepAction> setFloat(const std::string& argument) {
        const auto parts = split(argument, ':');
        float value;
        if (parts.size() != 2 || !parse(parts[1], value)) return std::nullopt;
        return done([this, name = parts[0], value] { simulator_.datarefs.setFloat(name, value); });
    }

    std::optional<StepAction> setFloatArray(const std::string& argument) {
        const auto parts = split(argument, ':');
        if (parts.size() != 2) return std::nullopt;
        std::vector<float> values;
        for (const std::string& text : split(parts[1], ',')) {
            float value;
            // One bad element refuses the whole step; "1,,2" and a trailing comma count as bad, as
            // split hands over an empty part.
            if (!parse(text, value)) return std::nullopt;
            values.push_back(value);
        }
        // Without an offset the values go in from element 0; elements beyond those listed are not
        // addressed.
        return done([this, name = parts[0], values] { simulator_.datarefs.setFloatArray(name, values); });
    }

    std::optional<StepAction> awaitInt(const std::string& argument) { return await(argument, false); }
    std::optional<StepAction> awaitFloat(const std::string& argument) { return await(argument, true); }

    // One frame at a time; while the value is not there yet the device
    // threads get a moment before the next frame. An await that a stop
    // signal ends has not run out.
    std::optional<StepAction> await(const std::string& argument, bool isFloat) {
        const auto parts = split(argument, ':');
        float wanted;
        int most;
        if (parts.size() != 3 || !parseWanted(parts[1], isFloat, wanted) || !parse(parts[2], most) || most < 1 ||
            most > kMaxAwaitFrames)
            return std::nullopt;
        // The wanted text is kept beside its number so that the result prints the value as the
        // step spelled it.
        return [this, name = parts[0], wantedText = parts[1], wanted, most, isFloat] {
            const auto read = [&] {
                return isFloat ? simulator_.datarefs.getFloat(name)
                               : static_cast<float>(simulator_.datarefs.getInt(name));
            };
            const auto stopped = [&] { return simulator_.stopRequested && simulator_.stopRequested(); };
            int frames = 0;
            // The value is read before the first frame, so one that is there already is reported
            // after 0 frames.
            for (; frames < most && read() != wanted && !stopped(); ++frames) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                simulator_.runFrames(1, kFrameSeconds);
            }
            // Read once more after the loop, so that a value that arrives in the very last frame
            // allowed still counts.
            if (read() == wanted) {
                out_ << name << " = " << wantedText << " after " << frames << " frames\n";
                return true;
            }
            out_ << name << " = " << read() << ", not " << wantedText << ", after " << frames << " frames\n";
            // With N = 50, a stop after 7 frames gives true, while 50 frames without the value
            // give false and, in the end, kWaitRanOut.
            return frames < most;
        };
    }

    std::optional<StepAction> operate(const std::string& argument) {
        const auto parts = split(argument, ':');
        // The types set the ranges: product id, item and value go up to 65535, class and selector
        // up to 255.
        std::uint16_t productId, item, value;
        std::uint8_t itemClass, selector;
        if (parts.size() != 5 || !parseNumber(parts[0], productId) || !parseNumber(parts[1], itemClass) ||
            !parseNumber(parts[2], selector) || !parseNumber(parts[3], item) || !parseNumber(parts[4], value))
            return std::nullopt;
        // Copies the parsed numbers, as the locals are gone when the action runs. demoCockpit is
        // read only then, because it is attached no earlier than the module is loaded.
        return done([=, this] {
            if (!demoCockpit) {
                out_ << "no demo cockpit\n";
                return;
            }
            const int sent = demoCockpit->operate(demoCockpit->cockpit, productId, itemClass, selector, item, value);
            out_ << (sent ? "operated\n" : "no such panel\n");
        });
    }

    // A lamp not seen within its wait is a wait that ran out, as an await's.
    std::optional<StepAction> lamp(const std::string& argument) {
        // Unlike operate, there is no selector, and the value has 8 bits.
        const auto parts = split(argument, ':');
        std::uint16_t productId, item;
        std::uint8_t itemClass, value;
        if (parts.size() != 4 || !parseNumber(parts[0], productId) || !parseNumber(parts[1], itemClass) ||
            !parseNumber(parts[2], item) || !parseNumber(parts[3], value))
            return std::nullopt;
        return [=, this] {
            if (!demoCockpit) {
                out_ << "no demo cockpit\n";
                // Without a cockpit nothing was waited for, so the step does not count as a wait
                // that ran out.
                return true;
            }
            // Blocks for up to kLampWaitMs of real time; unlike an await, the step itself runs no
            // frames meanwhile.
            const int seen =
                demoCockpit->awaitCommand(demoCockpit->cockpit, productId, itemClass, item, value, kLampWaitMs);
            out_ << "lamp " << argument << (seen ? " seen\n" : " not seen\n");
            return seen != 0;
        };
    }

    // A panel of the demo cockpit by product id and copy (0: its own panel).
    struct PanelName {
        std::uint16_t productId = 0;
        std::int32_t copy = 0;
        // Orders panels as keys of answeredAtPlug_: by product id, then by copy, so 0x10:2 comes
        // before 0x11:0.
        bool operator<(const PanelName& other) const {
            return productId != other.productId ? productId < other.productId : copy < other.copy;
        }
    };
    static std::optional<PanelName> parsePanel(const std::string& argument) {
        const auto parts = split(argument, ':');
        PanelName name;
        // "0x12" means copy 0 and "0x12:1" copy 1. The copy is decimal only, and a negative one is
        // refused.
        if (parts.size() > 2 || !parseNumber(parts[0], name.productId) ||
            (parts.size() == 2 && (!parse(parts[1], name.copy) || name.copy < 0)))
            return std::nullopt;
        return name;
    }
    // The full reports a panel had answered when it was plugged in.
    std::map<PanelName, int> answeredAtPlug_;

    // Runs the action on the cockpit, or says there is none.
    void onCockpit(const std::function<void()>& action) {
        // The action runs before this returns, so callers may pass lambdas that capture their
        // locals by reference.
        if (demoCockpit) action();
        else out_ << "no demo cockpit\n";
    }

    std::optional<StepAction> hub(const std::string& argument) {
        const auto parts = split(argument, ':');
        std::uint16_t productId;
        int count;
        if (parts.size() != 2 || !parseNumber(parts[0], productId) || !parse(parts[1], count) || count < 1)
            return std::nullopt;
        return done([=, this] {
            onCockpit([&] {
                out_ << demoCockpit->plugCopies(demoCockpit->cockpit, productId, count) << " plugged in\n";
            });
        });
    }

    std::optional<StepAction> unplug(const std::string& argument) { return setPlugged(argument, false); }
    std::optional<StepAction> plug(const std::string& argument) { return setPlugged(argument, true); }

    std::optional<StepAction> setPlugged(const std::string& argument, bool plugged) {
        const std::optional<PanelName> panel = parsePanel(argument);
        if (!panel) return std::nullopt;
        return done([=, this] {
            onCockpit([&] {
                // Read before the panel is plugged in: a report answered right after setPlugged
                // would otherwise be part of the starting count, and a later arrived step would
                // miss it.
                const int answered = demoCockpit->fullReportsAnswered(demoCockpit->cockpit, panel->productId, panel->copy);
                if (!demoCockpit->setPlugged(demoCockpit->cockpit, panel->productId, panel->copy, plugged ? 1 : 0)) {
                    out_ << "no such panel\n";
                    return;
                }
                // Only plugging in sets a new starting count; after an unplug the earlier one
                // stands.
                if (plugged) answeredAtPlug_[*panel] = answered;
                out_ << (plugged ? "plugged in\n" : "unplugged\n");
            });
        });
    }

    // A wait that runs out, as an await's.
    std::optional<StepAction> arrived(const std::string& argument) {
        const std::optional<PanelName> panel = parsePanel(argument);
        if (!panel) return std::nullopt;
        return [=, this] {
            if (!demoCockpit) {
                out_ << "no demo cockpit\n";
                return true;
            }
            // After a plug step at a count of 2, the panel has arrived once the count reaches 3. A
            // panel without a plug step starts from -1, so a count of 0 is enough.
            const int before = answeredAtPlug_.contains(*panel) ? answeredAtPlug_[*panel] : -1;
            const auto answered = [&] {
                return demoCockpit->fullReportsAnswered(demoCockpit->cockpit, panel->productId, panel->copy) > before;
            };
            int frames = 0;
            // Asked before the first frame, so a panel that has answered by now arrives after 0
            // frames. The short real sleep gives other threads time to answer.
            for (; frames < kMaxAwaitFrames && !answered(); ++frames) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                simulator_.runFrames(1, kFrameSeconds);
            }
            out_ << (answered() ? "arrived after " : "not arrived after ") << frames << " frames\n";
            return answered();
        };
    }

    std::optional<StepAction> outputs(const std::string& argument) {
        const std::optional<PanelName> panel = parsePanel(argument);
        if (!panel) return std::nullopt;
        return done([=, this] {
            onCockpit([&] {
                // Allocated per call and filled through the pointer; its size, passed along, tells
                // the callee how much room there is.
                std::string text(kHeldOutputsRoom, '\0');
                const int length = demoCockpit->heldOutputs(demoCockpit->cockpit, panel->productId, panel->copy,
                                                            text.data(), static_cast<int32_t>(text.size()));
                if (length < 0) {
                    out_ << "no such panel\n";
                    return;
                }
                // Cuts the text to its real length, and to at most one byte less than the buffer:
                // a returned length of 70000 leaves 65535 characters. Without the cut, all the
                // zero bytes of the buffer would be printed.
                text.resize(std::min(static_cast<std::size_t>(length), text.size() - 1));
                out_ << "outputs " << argument << ": " << text << "\n";
            });
        });
    }

    std::optional<StepAction> aircraft(const std::string& argument) {
        const auto parts = split(argument, '|');
        // Exactly one "|" is needed, so neither the file name nor the path can contain one.
        if (parts.size() != 2) return std::nullopt;
        return done([this, file = parts[0], path = parts[1]] {
            // Only the two fields change here; telling the plug-in about it takes a message step
            // of its own.
            simulator_.aircraftFileName = file;
            simulator_.aircraftPath = path;
        });
    }

    std::optional<StepAction> restart(const std::string& argument) { return startAgain(argument, false); }
    std::optional<StepAction> reload(const std::string& argument) { return startAgain(argument, true); }

    std::optional<StepAction> startAgain(const std::string& argument, bool reloading) {
        // Neither verb takes an argument, so "restart:x" is a bad step.
        if (!argument.empty()) return std::nullopt;
        return [this, reloading] {
            // Disable comes before stop, and both before the module is unloaded, in the same order
            // as at the end of runSession.
            plugin_->disable();
            out_ << "XPluginDisable\n";
            plugin_->stop();
            out_ << "XPluginStop\n";
            // Printed now, so that what was spoken while stopping appears ahead of the lines of
            // the next start.
            printNewSpeech();
            // The reloader is called only for a reload. It destroys the old module, so plugin_
            // must take its result at once; null means the module could not be loaded again.
            if (reloading && !(plugin_ = reloader_())) {
                refused_ = true;
                return false;
            }
            const int started = plugin_->start();
            printStart(out_, *plugin_, started);
            if (started != 1) {
                // Tells runSession to end the steps and to skip disable and stop, as the plug-in
                // is not running. The false returned with it matters less, since runSession then
                // sets kNotStarted itself.
                refused_ = true;
                return false;
            }
            out_ << "XPluginEnable -> " << plugin_->enable() << "\n";
            return true;
        };
    }

    Simulator& simulator_;
    PluginModule* plugin_ = nullptr;
    std::ostream& out_;
    size_t spokenSeen_ = 0;
    bool refused_ = false;  // a restart's start refused: the plug-in is not running
    std::function<PluginModule*()> reloader_;
};

// Each step with its action.
using Script = std::vector<std::pair<std::string, StepAction>>;

}  // namespace

int runSession(Simulator& simulator, const std::string& pluginPath, const std::vector<std::string>& steps,
               std::ostream& out) {
    SessionRunner runner(simulator, out);
    Script script;
    for (const std::string& step : steps) {
        std::optional<StepAction> action = runner.parseStep(step);
        if (!action) {
            out << "bad step: " << step << "\n";
            // Nothing has been loaded yet, so there is nothing to undo.
            return kBadStep;
        }
        script.emplace_back(step, std::move(*action));
    }

    std::string error;
    auto plugin = PluginModule::load(simulator, pluginPath, error);
    if (!plugin) {
        out << "cannot load " << pluginPath << ": " << error << "\n";
        return kNotStarted;
    }
    out << "loaded " << pluginPath << " as plug-in " << plugin->id() << "\n";
    // Holds a reference to the caller's stream, so each return below this point first resets
    // onCall; otherwise a later frame could write to a stream that is gone.
    simulator.flightLoops.onCall = [&out](const FlightLoops::Call& call) {
        out << "flight loop: t=" << formatSeconds(call.time) << " since=" << formatSeconds(call.sinceLastCall)
            << " counter=" << call.counter << " returned=" << formatSeconds(call.returned) << "\n";
    };
    runner.setPlugin(plugin.get());
    runner.setReloader([&]() -> PluginModule* {
        // The old module has to go before the new load: dlopen of a path still open hands back the
        // same instance, with its static data as it was.
        plugin.reset();
        out << "unloaded\n";
        plugin = PluginModule::load(simulator, pluginPath, error);
        if (!plugin) {
            out << "cannot load " << pluginPath << ": " << error << "\n";
            return nullptr;
        }
        // Printed again because the new module registers itself anew with the simulator and takes
        // its id from there.
        out << "loaded " << pluginPath << " as plug-in " << plugin->id() << "\n";
        return plugin.get();
    });

    const std::filesystem::path axoFolder = axo::paths::axoDir();
    // Taken before start, or a log written during the start would look like an old one and its
    // reason or outcomes would be passed over.
    const LogState logsBefore = logsIn(axoFolder);
    const int started = plugin->start();
    printStart(out, *plugin, started);
    runner.printNewSpeech();
    // A plug-in that refused to start is neither disabled nor stopped, only unloaded.
    if (started != 1) {
        explainRefusal(out, axoFolder, logsBefore);
        plugin.reset();
        out << "unloaded\n";
        simulator.flightLoops.onCall = nullptr;
        return kNotStarted;
    }
    // Gets the snapshot from before the start, so the first print also covers lines written while
    // starting and enabling.
    SystemsFileOutcomes systemsFiles(axoFolder, logsBefore);
    out << "XPluginEnable -> " << plugin->enable() << "\n";
    runner.printNewSpeech();
    systemsFiles.print(out);

    int status = kRan;
    for (const auto& [step, action] : script) {
        // Looked at between steps. Leaving the loop here still disables, stops and unloads the
        // plug-in below, and keeps the status reached so far.
        if (simulator.stopRequested && simulator.stopRequested()) {
            out << "stopped by a signal\n";
            break;
        }
        // A wait that ran out does not end the session: later steps still run, and their success
        // does not reset the status.
        if (!runner.run(step, action)) status = kWaitRanOut;
        // Comes before the refusal check, so that what a refused restart logged about systems
        // files is printed as well.
        systemsFiles.print(out);
        if (runner.refused()) break;
    }

    if (runner.refused()) {
        // plugin is null when the reloader could not load the module, and still set when the
        // module loaded but its start refused.
        out << (plugin ? "the plug-in refused to start again\n" : "the plug-in could not be loaded again\n");
        // Replaces a kWaitRanOut, whether from an earlier step or from the refused restart itself.
        status = kNotStarted;
    } else {
        plugin->disable();
        out << "XPluginDisable\n";
        plugin->stop();
        out << "XPluginStop\n";
        runner.printNewSpeech();
    }
    plugin.reset();
    out << "unloaded\n";
    // Static destructors that run inside dlclose may still speak, so the list is looked at once
    // more after unloading.
    runner.printNewSpeech();
    simulator.flightLoops.onCall = nullptr;
    return status;
}

}  // namespace simhost
