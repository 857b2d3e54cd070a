#pragma once
// A page manager for the tests: records every paint as a line, in order.

#include <cstdio>
#include <string>
#include <vector>

#include "testgui/model/outputs/OutputPainter.h"

namespace axo::testgui {

class RecordingPainter final : public OutputPainter {
public:
    // "<id> <colour as 6 hex digits, blue first> <text>"
    static std::string paint(int controlId, ColourRef colour, const std::string& text) {
        char head[32];
        std::snprintf(head, sizeof head, "%d %06X ", controlId, static_cast<unsigned>(colour));
        return head + text;
    }

    void setControlColorText(int controlId, ColourRef colour, const char* text) override {
        lines.push_back(paint(controlId, colour, text ? text : "(null)"));
    }
    void setControlText(int controlId, const char* text) override {
        lines.push_back(std::to_string(controlId) + " text " + text);
    }
    void setSliderPos(int controlId, int position) override {
        lines.push_back(std::to_string(controlId) + " slider " + std::to_string(position));
    }
    void registerControlView(int, GuiControlView*) override {}
    void unregisterControlView(GuiControlView*) override {}

    // The last line painted on a control, empty when none.
    std::string lastOn(int controlId) const {
        const std::string prefix = std::to_string(controlId) + " ";
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            if (line->rfind(prefix, 0) == 0) return *line;
        }
        return {};
    }

    std::vector<std::string> lines;
};

}  // namespace axo::testgui
