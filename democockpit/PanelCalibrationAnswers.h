#pragma once
// An emulated panel's answers to the calibration protocol, as a device of
// the family sends them, from a thread of its own:
//   mode on/off {254, 0, 2, on}     -> {254, 0, 2, mode};
//   list {254, 0, 1}                -> the item descriptors and text records,
//                                      then {254, 0, 1} (end of the list);
//   point, finalize (0xFF), abort (0xFE) {254, number, kind, point}
//                                   -> {254, number, 4, success, error, flash error};
//                                      a selection item's finalized choice is
//                                      the one the next list reports.
// Each request can be told to go unanswered (the host times out) or to be
// refused (mode not switched, or a response with an error code).

#include "democockpit/EmulatedPanel.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace axo::demo {

// A selection item's descriptor: current choice, type, byte 7 (for the
// device selector the number of selector values).
InputRecord selectionDescriptor(std::uint16_t kind, std::uint8_t number, std::uint8_t selection,
                                std::uint8_t type = 0, std::uint8_t format = 0);
// An analog descriptor for `count` items (0: those of the mask).
InputRecord analogDescriptor(std::uint16_t kind, std::uint8_t count, std::uint8_t type, std::uint8_t points,
                             std::uint8_t format = 0, std::uint16_t mask = 0, std::uint16_t currentValue = 0);
// A text record: marker byte 19, append flag byte 18, up to 14 characters.
InputRecord textRecord(std::uint16_t kind, std::uint8_t number, std::uint8_t marker, bool append,
                       std::string_view text);
InputRecord calibrationModeRecord(std::uint8_t mode);
InputRecord calibrationResponse(std::uint8_t number, bool success, std::uint8_t error = 0, std::uint8_t flashError = 0);

// A point, finalize or abort command as the panel received it.
struct CalibrationRequest {
    std::uint8_t number = 0;
    std::uint16_t kind = 0;
    std::uint8_t point = 0;
    bool operator==(const CalibrationRequest&) const = default;
};

class PanelCalibrationAnswers {
public:
    enum Request { kModeOn, kModeOff, kList, kPoint, kFinalize, kAbort, kRequestCount };
    struct Refusal {
        std::uint8_t error = 0;  // 0: answered with success
        std::uint8_t flashError = 0;
    };

    // Answers for the panel, whose item list is `listRecords`; modeChanged
    // (when given) is called on the answers' thread, holding no lock, after
    // each switch of the mode.
    PanelCalibrationAnswers(EmulatedPanel& panel, std::vector<InputRecord> listRecords,
                            std::function<void()> modeChanged = {});
    ~PanelCalibrationAnswers();
    PanelCalibrationAnswers(const PanelCalibrationAnswers&) = delete;
    PanelCalibrationAnswers& operator=(const PanelCalibrationAnswers&) = delete;

    // False: the request is received but not answered.
    void answer(Request request, bool on) { answering_[request] = on; }
    // Mode requests: the mode stays as it was; item requests: the response
    // carries the error codes. An error of 0 accepts again.
    void refuse(Request request, Refusal refusal);
    void setListRecords(std::vector<InputRecord> records);

    EmulatedPanel& panel() { return panel_; }
    // Whether the device is in calibration mode.
    bool inCalibrationMode() const { return mode_.load(); }
    // Every item request received so far: {number, kind, point}.
    std::vector<CalibrationRequest> itemRequests() const;

private:
    void run(std::stop_token stop);
    void handle(const HidCommand& command);
    // True when it was answered with success.
    bool answerItem(Request request, std::uint8_t number);
    void keepChoice(Request request, std::uint8_t number, std::uint16_t kind, std::uint8_t point);
    Refusal refusalOf(Request request) const;

    EmulatedPanel& panel_;
    const std::function<void()> modeChanged_;
    std::array<std::atomic<bool>, kRequestCount> answering_{true, true, true, true, true, true};
    std::atomic<bool> mode_{false};
    mutable std::mutex mutex_;
    std::array<Refusal, kRequestCount> refusals_{};
    std::vector<InputRecord> listRecords_;
    std::vector<CalibrationRequest> itemRequests_;
    std::optional<CalibrationRequest> pendingChoice_;  // a selection point not yet finalized
    std::jthread thread_;
};

}  // namespace axo::demo
