/*
 * Stores short texts in the process environment, each value marked with the process id.
 * setProcessNote writes the mark; processNote strips it again, or returns an empty text when it
 * does not match.
 */
#include "platform/process/ProcessNote.h"

#include <unistd.h>

#include <cstdlib>

namespace axo::process {

namespace {

std::string variableName(const std::string& name) {
    std::string variable = "AXO_PROCESS_NOTE_";
    for (const char c : name) {
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        // Names that differ only in replaced bytes share one variable: a-b and a.b both end in
        // a_b.
        variable += kept ? c : '_';
    }
    return variable;
}

// "<pid>:" before the text.
std::string ownPrefix() { return std::to_string(::getpid()) + ":"; }

}  // namespace

bool setProcessNote(const std::string& name, const std::string& text) {
    return ::setenv(variableName(name).c_str(), (ownPrefix() + text).c_str(), 1) == 0;
}

std::string processNote(const std::string& name) {
    const char* value = std::getenv(variableName(name).c_str());
    if (!value) return {};
    const std::string note = value;
    // The colon is part of the prefix, so process 12 does not accept a note that begins with 123:.
    const std::string prefix = ownPrefix();
    return note.compare(0, prefix.size(), prefix) == 0 ? note.substr(prefix.size()) : std::string();
}

void clearProcessNote(const std::string& name) { ::unsetenv(variableName(name).c_str()); }

}  // namespace axo::process
