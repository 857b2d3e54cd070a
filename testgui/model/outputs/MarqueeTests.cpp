/*
 * Builds the steps of a display marquee as a list and plays them through the library with a pause
 * after each one. The digit count selects a pattern: scrolling texts, then optionally blank frames
 * that walk the decimal points, then one closing frame of eights. The three run routines differ
 * only in that count, and a caller that paces itself can take the same list.
 */
#include "testgui/model/outputs/MarqueeTests.h"

#include <span>

namespace axo::testgui {
namespace {

// In all three tables each text is as wide as its display and is the one before it moved one place
// left, with the next character entering on the right.
constexpr const char* frames5[] = {
    "     ", "    -", "   - ", "  - 1", " - 12", "- 123", " 1234", "12345", "23456", "34567",
    "45678", "56789", "67890", "7890 ", "890 -", "90 - ", "0 -  ", " -   ", "-    ", "     ",
};
constexpr const char* frames4[] = {
    "    ", "   -", "  - ", " - 1", "- 12", " 123", "1234", "2345", "3456", "4567",
    "5678", "6789", "7890", "890 ", "90 -", "0 - ", " -  ", "-   ", "    ",
};
constexpr const char* frames3[] = {
    "   ", "  -", " - ", "- 1", " 12", "123", "234", "345", "456", "567", "678", "789", "890", "90 ", "0 -",
    " - ", "-  ", "   ",
};

struct Marquee {
    std::span<const char* const> frames;
    const char* blank;
    std::span<const int> points;  // the decimal points walked with a blank display
    const char* last;
    int lastPoint;
};

// The closing 0 adds a blank frame with the point value the scrolling texts use; the three-digit
// walk has no such step.
constexpr int fourPoints[] = {1, 2, 3, 4, 0};
constexpr int threePoints[] = {1, 2, 3};

constexpr Marquee kFive{frames5, "     ", fourPoints, "88888", 2};
constexpr Marquee kFour{frames4, "    ", fourPoints, "8888", 1};
constexpr Marquee kThree{frames3, "   ", threePoints, "888", 1};

const Marquee* marqueeOf(int digits) {
    switch (digits) {
    case 5: return &kFive;
    case 4: return &kFour;
    case 3: return &kThree;
    default: return nullptr;
    }
}

void run(VormelApi& library, std::uint8_t displayId, std::uint8_t withPoints, int stepMs, const Pause& pause,
         int digits) {
    for (const MarqueeFrame& frame : marqueeFrames(digits, withPoints)) {
        library.EncodeDigitalDisplayString(0, displayId, frame.text, frame.point, 0);
        // The pause also follows the last frame. Five digits with points give 20 + 5 + 1 = 26
        // steps, so 100 ms a step takes about 2.6 seconds.
        pause(std::chrono::milliseconds(stepMs));
    }
}

}  // namespace

std::vector<MarqueeFrame> marqueeFrames(int digits, std::uint8_t withPoints) {
    const Marquee* marquee = marqueeOf(digits);
    if (!marquee) return {};
    std::vector<MarqueeFrame> frames;
    // The frames point at string literals, so they stay valid after the list is gone.
    for (const char* frame : marquee->frames) frames.push_back({frame, 0});
    // Only exactly 1 adds the point walk; any other value goes straight to the closing frame.
    if (withPoints == 1) {
        for (int point : marquee->points) frames.push_back({marquee->blank, point});
    }
    frames.push_back({marquee->last, marquee->lastPoint});
    return frames;
}

void runMarqueeTest5(VormelApi& library, std::uint8_t displayId, std::uint8_t withPoints, int stepMs,
                     const Pause& pause) {
    run(library, displayId, withPoints, stepMs, pause, 5);
}

void runMarqueeTest4(VormelApi& library, std::uint8_t displayId, std::uint8_t withPoints, int stepMs,
                     const Pause& pause) {
    run(library, displayId, withPoints, stepMs, pause, 4);
}

void runMarqueeTest3(VormelApi& library, std::uint8_t displayId, std::uint8_t withPoints, int stepMs,
                     const Pause& pause) {
    run(library, displayId, withPoints, stepMs, pause, 3);
}

}  // namespace axo::testgui
