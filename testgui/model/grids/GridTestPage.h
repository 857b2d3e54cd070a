#pragma once
// For the grid tests: a breaker page of the recording GUI layer with the
// caption and lamp controls of a grid geometry, and its page manager.

#include <memory>
#include <vector>

#include "platform/gui/fake/RecordingWindow.h"
#include "testgui/model/grids/BreakerGrids.h"
#include "testgui/model/views/SurfaceBroadcast.h"

namespace axo::testgui {

class GridTestPage : public GridPage {
public:
    explicit GridTestPage(const GridGeometry& geometry) : controls_(cellsOf(geometry)) {
        window_ = std::make_unique<gui::RecordingWindow>(gui::DialogSpec{geometry.dialogId, "Breakers", controls_});
        manager_.attach(window_.get());
    }

    gui::ControlSurface& controls() override { return *window_; }
    ViewPainter* dialogManager() const override { return &manager_; }
    gui::RecordingWindow& window() { return *window_; }
    SurfaceBroadcast& manager() { return manager_; }

private:
    static std::vector<gui::ControlSpec> cellsOf(const GridGeometry& g) {
        std::vector<gui::ControlSpec> cells;
        for (int i = 0; i < g.rows * g.cols; ++i) {
            int row = i / g.cols, column = i % g.cols;
            cells.push_back({g.labelIdBase + i, gui::ControlKind::Label, "label", 0, 2 * row, column});
            cells.push_back({g.lampIdBase + i, gui::ControlKind::Lamp, "", 0, 2 * row + 1, column});
        }
        return cells;
    }

    std::vector<gui::ControlSpec> controls_;
    std::unique_ptr<gui::RecordingWindow> window_;
    mutable SurfaceBroadcast manager_;  // the page hands out its manager from a const accessor
};

}  // namespace axo::testgui
