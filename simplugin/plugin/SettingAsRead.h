#pragma once
// What a setting held when the start read it, so that the stop writes back
// only what the plug-in changed: a file's "87.3" read as 87 stays "87.3",
// and a start that never got to its settings leaves them alone.

#include <optional>

namespace axo {

struct SettingAsRead {
    bool looked = false;        // the start reached this read
    std::optional<int> value;   // what the file held; none when it was missing

    void note(std::optional<int> read) {
        looked = true;
        value = read;
    }
    // Read by the start, and the plug-in's value is not the file's (a
    // missing setting gets the value the plug-in ran with).
    bool differs(int current) const { return looked && (!value || *value != current); }
};

}  // namespace axo
