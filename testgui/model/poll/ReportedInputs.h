#pragma once
// The inputs a device reports that no poll row and no bound item paints:
// each gets a box of its own, on a control id from a range no resource
// uses, and the input poll paints it from the item's getter (a switch's
// position, a breaker's state, an encoder's detents so far, a lever's place
// on its travel), so that every input a panel carries shows on a page.

#include <map>

#include "testgui/model/library/VormelApi.h"
#include "testgui/model/poll/PollPainter.h"
#include "testgui/model/poll/PolledInputs.h"

namespace axo::testgui {

// Above every id of the dialog resources.
inline constexpr int kFirstReportedInputBox = 60000;

// The box of the input: one id per input, taken on first ask and kept for
// the program's life (pages of later devices reuse it). GUI thread only.
PolledControl reportedInputBox(const PolledInput& input);
// Every input given a box so far.
const std::map<PolledInput, PolledControl>& reportedInputBoxes();
// An id of the same range that the poll does not paint: for a box a view
// of the input's bound item paints, one per input, kept for the program's
// life. GUI thread only.
int boundInputBox(const PolledInput& input);

// Paints the boxes through the poll's painter, each scoped to its input: a
// box whose reading differs from what it shows, and every box under a
// forced refresh. What a box shows is kept per painter.
class ReportedInputPainter {
public:
    void paint(VormelApi& library, PollPainter& painter, bool forced);

private:
    // The value to show, or nothing for an input no device carries.
    bool read(VormelApi& library, const PolledInput& input, int& value);
    static void show(PollPainter& painter, const PolledInput& input, const PolledControl& box, int value);

    std::map<PolledInput, int> shown_;
    std::map<PolledInput, int> detents_;  // an encoder's counts so far (each read clears the library's)
};

}  // namespace axo::testgui
