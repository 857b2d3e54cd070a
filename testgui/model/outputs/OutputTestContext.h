#pragma once
// For the output routines' tests: a scripted library, a recording page
// manager, a fresh state and a pause that only records.

#include <chrono>
#include <vector>

#include "testgui/model/library/ScriptedVormel.h"
#include "testgui/model/outputs/OutputState.h"
#include "testgui/model/outputs/RecordingPainter.h"

namespace axo::testgui {

struct OutputTestContext {
    ScriptedVormel library;
    RecordingPainter painter;
    OutputState state;
    std::vector<int> pauses;  // in ms, in order
    OutputContext context{library, painter, state,
                          [this](std::chrono::milliseconds pause) { pauses.push_back(static_cast<int>(pause.count())); }};
};

}  // namespace axo::testgui
