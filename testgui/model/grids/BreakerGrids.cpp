/*
 * Makes a page's breaker grid when the first device is added and fills it for each device. The
 * page's own pointer carries the state between calls: while it is null a grid is made from the
 * geometry of the dialog, afterwards the device goes straight to filling. Filling asks the library
 * for the device's selector for each breaker and uses it to get the breaker's locations.
 */
#include "testgui/model/grids/BreakerGrids.h"

#include <cstdio>
#include <new>

namespace axo::testgui {

namespace {

template <typename... Args>
void logf(const LogLine& log, const char* format, Args... args) {
    if (!log) return;
    // Longer lines are cut by snprintf to 255 characters and the terminator.
    char line[256];
    std::snprintf(line, sizeof line, format, args...);
    log(line);
}

std::unique_ptr<ResourceCluster> makeGrid(GridPage& page, const GridGeometry& geometry, const LogLine& log) {
    std::unique_ptr<ResourceCluster> grid;
    try {
        grid = std::make_unique<ResourceCluster>(log);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    int result = grid->init(&page, geometry.labelIdBase, geometry.lampIdBase, geometry.rows, geometry.cols);
    // Only 0 counts as success; on any other result the grid is destroyed on return and the caller
    // gets null.
    return result == 0 ? std::move(grid) : nullptr;
}

void fillGrid(ResourceCluster& grid, int deviceIndex, VormelApi& library, std::span<const CbInfo> table,
              const LogLine& log) {
    for (int i = 0; i < gridRowLimit && i < static_cast<int>(table.size()); ++i) {
        const CbInfo& entry = table[static_cast<std::size_t>(i)];
        logf(log, "--------------");
        // A row without a label ends the walk, while a labelled row without an item is only
        // skipped.
        if (!entry.label) break;
        logf(log, "cb_info[%d].label = %s  Device Index: %d", i, entry.label, deviceIndex);
        logf(log, "cb_info[%d].item = %p", i, static_cast<const void*>(entry.item));
        if (!entry.item) continue;
        // Only the device's own breakers: another panel's breaker in this
        // grid would show that panel's state on this page.
        const int selector = library.GetSelectorForItem(deviceIndex, CLASS_CIRCUIT_BREAKER, entry.item->itemId());
        CbLocation locations[gridLocationCapacity];
        // A negative selector means no location is asked for, so the entry drops out at the check
        // below.
        const int found =
            selector < 0 ? 0 : entry.item->collectLocations(library, locations, gridLocationCapacity, selector);
        logf(log, "cb_info[%d]  Location count = %d", i, found);
        if (found < 1) continue;
        // Only the first location counts: a breaker reported at three places still gets one cell.
        grid.addCell(locations[0].getRow(), locations[0].getCol(), &entry);
        logf(log, "cb_info[%d]  Row=%d", i, locations[0].getRow());
        logf(log, "cb_info[%d]  Col=%d", i, locations[0].getCol());
    }
}

}  // namespace

const GridGeometry* geometryFor(int dialogId) {
    for (const GridGeometry& geometry : gridGeometry) {
        if (geometry.dialogId == dialogId) return &geometry;
    }
    return nullptr;
}

ResourceCluster* addDeviceToGridPage(std::unique_ptr<ResourceCluster>& pageGrid, GridPage& page,
                                     int dialogId, int deviceIndex, VormelApi& library,
                                     std::span<const CbInfo> table, const LogLine& log) {
    if (!pageGrid) {
        const GridGeometry* geometry = geometryFor(dialogId);
        if (!geometry) return nullptr;
        pageGrid = makeGrid(page, *geometry, log);
        // The page's pointer stays null, so the next device added tries again.
        if (!pageGrid) return nullptr;
    }
    fillGrid(*pageGrid, deviceIndex, library, table, log);
    return pageGrid.get();
}

}  // namespace axo::testgui
