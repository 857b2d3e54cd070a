#pragma once
// Collects the device core's debug messages while it lives (level 5), and
// puts the earlier level and callback back afterwards. One at a time.

#include "hidcore/base/AXODebug.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace axo::testing {

class CapturedDebugLog {
public:
    CapturedDebugLog() : level_(getDebugLevel()), callback_(getDebugMessageCallback()) {
        clear();
        setDebugLevel(5);
        setDebugMessageCallback(collect);
    }
    ~CapturedDebugLog() {
        setDebugMessageCallback(callback_);
        setDebugLevel(level_);
    }
    CapturedDebugLog(const CapturedDebugLog&) = delete;
    CapturedDebugLog& operator=(const CapturedDebugLog&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex());
        return store();
    }
    // The lines that contain `text`.
    int count(std::string_view text) const {
        std::lock_guard lock(mutex());
        return static_cast<int>(std::count_if(store().begin(), store().end(), [text](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    void clear() {
        std::lock_guard lock(mutex());
        store().clear();
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string>& store() {
        static std::vector<std::string> lines;
        return lines;
    }
    static void collect(const char* line) {
        std::lock_guard lock(mutex());
        store().emplace_back(line);
    }

    int level_;
    DebugMessageCallback callback_;
};

}  // namespace axo::testing
