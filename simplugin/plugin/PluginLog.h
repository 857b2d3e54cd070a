#pragma once
// The plug-in's text log "C:\AXO\SkelvinDebug.txt" (platform/paths maps the
// folder). It stays open from the start to the stop; a start after a stop
// in the same process goes on with the same file. Every line is written
// whole and flushed under one mutex, so the device core's threads and the
// simulator's thread never mix their lines; the lines of a pass are handed
// over together at its end (PassLogLines) to the log's own thread, which
// writes them within a tenth of a second (at once when much text waits);
// they are all written by the next line of another thread, a close and the
// process's normal end.

#include <string>

namespace axo {

// The log's file name as the system knows it.
inline constexpr const char* kPluginLogFile = "C:\\AXO\\SkelvinDebug.txt";

// Creates the folder and opens the log unless it is open: the first open
// of the process keeps the old log aside and truncates it, a later one
// appends, also after the module was unloaded and loaded again in the same
// process (platform/process/ProcessNote.h remembers the file). True when it is open afterwards. A plug-in of the family names
// its own. Starts the log's thread. The log is held while open; beside a
// running plug-in that holds it, this one writes "<stem>.2<ext>" (or the
// next free number) instead, whose first line says so, and leaves the
// other's alone.
bool openPluginLog(const char* file = kPluginLogFile);
bool pluginLogOpen();
// Writes what waits, ends the log's thread and closes the file (the stop);
// lines written after it are dropped until the next open.
void closePluginLog();

// The device core's message sink: `text` and a line feed, at most 1,022
// characters of the text; nothing while no log is open.
void writeDebugLog(const char* text);

// Why a start was refused.
enum class RefusedStart { NoDevices, MissingObjects };
// The line that ends the log of a refused start: `lead` (what the module
// does now, in its own name), then why; without devices because AXO_HID
// names no backend, it names the value and the two taken
// (hid::backendRefusal, as the programs say it).
inline constexpr const char* kSkelvinRefusedStart = "SkelvinStart refused the start";
void logRefusedStart(RefusedStart reason, const char* lead = kSkelvinRefusedStart);

// While one lives on a thread (the simulator's, around one pass), that
// thread's lines are collected and, when it ends, handed to the log's thread
// to be written with one write and one flush: the pass neither writes,
// flushes nor wakes that thread (unless much text waits), and a crash loses
// at most the lines of the pass it interrupts and of the last tenth of a
// second. Other threads' lines are
// written at once, after the passes' lines handed over before them. An inner one on the same thread adds its lines to the
// outer one's.
class PassLogLines {
public:
    PassLogLines();
    ~PassLogLines();
    PassLogLines(const PassLogLines&) = delete;
    PassLogLines& operator=(const PassLogLines&) = delete;

private:
    bool outermost_ = false;
    std::string lines_;
};

// Closes the log as the stop does, and the next open of that name truncates
// again; only tests use it, to start over with a fresh file.
void closePluginLogForTest();

}  // namespace axo
