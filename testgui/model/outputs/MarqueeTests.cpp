#include "testgui/model/outputs/MarqueeTests.h"

#include <initializer_list>
#include <span>

namespace axo::testgui {
namespace {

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
    std::initializer_list<int> points;  // the decimal points walked with a blank display
    const char* last;
    int lastPoint;
};

void run(VormelApi& library, std::uint8_t displayId, std::uint8_t withPoints, int stepMs, const Pause& pause,
         const Marquee& marquee) {
    auto show = [&](const char* frame, int point) {
        library.EncodeDigitalDisplayString(0, displayId, frame, point, 0);
        pause(std::chrono::milliseconds(stepMs));
    };
    for (const char* frame : marquee.frames) show(frame, 0);
    if (withPoints == 1) {
        for (int point : marquee.points) show(marquee.blank, point);
    }
    show(marquee.last, marquee.lastPoint);
}

}  // namespace

void runMarqueeTest5(VormelApi& library, std::uint8_t displayId, std::uint8_t withPoints, int stepMs,
                     const Pause& pause) {
    run(library, displayId, withPoints, stepMs, pause, {frames5, "     ", {1, 2, 3, 4, 0}, "88888", 2});
}

void runMarqueeTest4(VormelApi& library, std::uint8_t displayId, std::uint8_t withPoints, int stepMs,
                     const Pause& pause) {
    run(library, displayId, withPoints, stepMs, pause, {frames4, "    ", {1, 2, 3, 4, 0}, "8888", 1});
}

void runMarqueeTest3(VormelApi& library, std::uint8_t displayId, std::uint8_t withPoints, int stepMs,
                     const Pause& pause) {
    run(library, displayId, withPoints, stepMs, pause, {frames3, "   ", {1, 2, 3}, "888", 1});
}

}  // namespace axo::testgui
