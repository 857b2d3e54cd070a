#pragma once
// For the shell's hot-plug tests: the scripted library with a device table
// of slots (product ids, -1 for a free slot), a queue of removals (of
// slots already freed) and arrivals that the tick takes one at a time, the notices for the user
// and the raw commands sent.

#include <array>
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "testgui/model/library/ScriptedVormel.h"

namespace axo::testgui {

class SlotVormel : public ScriptedVormel {
public:
    SlotVormel() { slots.fill(-1); }

    int plug(int productId) {  // the slot it takes
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i] == -1) {
                slots[i] = productId;
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // As the library: the slot is freed when its device leaves, and the removal queued.
    void queueRemoval(int index) {
        if (index >= 0 && index < static_cast<int>(slots.size())) slots[static_cast<std::size_t>(index)] = -1;
        removals.push_back(index);
    }
    void queueArrival(int productId) { arrivals.push_back(productId); }

    int GetPid(int index) override {
        return index >= 0 && index < static_cast<int>(slots.size()) ? slots[static_cast<std::size_t>(index)] : -1;
    }
    int GetDeviceCount() override {
        return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](int pid) { return pid != -1; }));
    }
    int CheckForDeviceRemoval(int* index) override {
        if (removals.empty()) return -300;
        *index = removals.front();
        removals.pop_front();
        return 0;
    }
    int RemoveDevice(int index) override {
        if (GetPid(index) == -1) return -1;
        slots[static_cast<std::size_t>(index)] = -1;
        return 0;
    }
    int CheckForVidDeviceEnumeration(int* vendor, int* product, int* instance) override {
        if (arrivals.empty()) return -1;
        *vendor = 0x04D8;
        *product = arrivals.front();
        *instance = 0;
        arrivals.pop_front();
        return 0;
    }
    // A product in notOpened left before its open (or was refused: then a notice says so).
    int AddVidDeviceInstance(int, int productId, int) override {
        return notOpened.erase(productId) > 0 ? -1 : plug(productId);
    }
    int GetJoystickAxisCount(int index) override { return GetPid(index) == 0xD014 ? 2 : 0; }
    int GetSlaveCount(int) override { return 0; }
    int GetFwVersion(std::uint8_t*, int) override { return -1; }
    int GetFwDate(std::uint8_t*, int) override { return -1; }
    int GetDeviceSelector(int) override { return -1; }
    int TakeVormelNotice(int* kind, char* text, int size) override {
        if (notices.empty()) return 0;
        const auto [noticeKind, notice] = notices.front();
        notices.pop_front();
        *kind = noticeKind;
        const std::string cut = notice.substr(0, static_cast<std::size_t>(size - 1));
        std::copy(cut.begin(), cut.end(), text);
        text[cut.size()] = '\0';
        return static_cast<int>(notice.size());
    }
    int SetHidCommand(int index, const std::uint8_t* command) override {
        sent.emplace_back(index, std::vector<std::uint8_t>(command, command + 10));
        return 0;
    }

    std::array<int, 50> slots{};
    std::deque<int> removals;
    std::deque<int> arrivals;
    std::set<int> notOpened;
    std::deque<std::pair<int, std::string>> notices;  // kind and text, as the library hands them out
    std::vector<std::pair<int, std::vector<std::uint8_t>>> sent;
};

}  // namespace axo::testgui
