#pragma once
// A breaker grid: the cells of a breaker-panel page, each a caption control
// above a lamp control, and the breaker item placed in each. The grid owns
// the lamp views it makes: when it goes (with its page) it takes each view
// out of its item and out of the page manager, so no view outlives its
// grid. Cell index = (row - 1) * cols + (column - 1).

#include <memory>
#include <vector>

#include "testgui/model/grids/CbInfo.h"
#include "testgui/model/grids/GridPage.h"
#include "testgui/model/items/GuiItem.h"

namespace axo::testgui {

class ResourceCluster {
public:
    explicit ResourceCluster(LogLine log = {}) : log_(std::move(log)) {}
    ~ResourceCluster();
    ResourceCluster(const ResourceCluster&) = delete;
    ResourceCluster& operator=(const ResourceCluster&) = delete;

    int init(GridPage* page, int labelIdBase, int lampIdBase, int rows, int cols);
    int addCell(int row, int col, const CbInfo* entry);
    GuiCircuitBreakerItem* getItemForControl(int lampId) const;
    int refresh();
    GuiCircuitBreakerItem* firstItem();
    GuiCircuitBreakerItem* nextItem();

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    int count() const { return count_; }
    int labelIdBase() const { return labelIdBase_; }
    int lampIdBase() const { return lampIdBase_; }
    GuiCircuitBreakerItem* cell(int index) const;
    // The lamp views this grid made, in the order it made them.
    int viewCount() const { return static_cast<int>(views_.size()); }

private:
    struct OwnedView {
        std::unique_ptr<GuiControlView> view;
        GuiCircuitBreakerItem* item;
    };

    bool ownsView(const GuiCircuitBreakerItem* item, int lampId) const;
    void makeLampView(int index, const CbInfo& entry);

    LogLine log_;
    int rows_ = 0;
    int cols_ = 0;
    std::vector<GuiCircuitBreakerItem*> cells_;
    int count_ = 0;
    int labelIdBase_ = 0;
    int lampIdBase_ = 0;
    GridPage* page_ = nullptr;
    int cursor_ = 0;
    std::vector<OwnedView> views_;
};

}  // namespace axo::testgui
