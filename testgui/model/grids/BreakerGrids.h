#pragma once
// Grid construction: when a device is added to a breaker-panel page, the
// breaker-cell table is walked, each breaker the device carries asked where
// the device reports it, and the breaker put into that cell. Breakers of
// other devices stay off the page. A page has one grid: a further
// device fills the same grid again (its breakers join their cells; views
// already there stay as they are), instead of a new grid per device.

#include <array>
#include <memory>
#include <span>

#include "testgui/model/grids/CbInfo.h"
#include "testgui/model/grids/GridPage.h"
#include "testgui/model/grids/ResourceCluster.h"
#include "testgui/model/library/VormelApi.h"

namespace axo::testgui {

struct GridGeometry {
    int dialogId;
    int labelIdBase;  // caption of cell 0
    int lampIdBase;   // lamp of cell 0
    int rows;
    int cols;
};

// By page dialog id. Dialog 205 is a breaker-panel dialog without geometry
// and gets no grid.
inline constexpr std::array<GridGeometry, 12> gridGeometry{{
    {186, 2049, 2076, 3, 9},
    {188, 2111, 2147, 3, 12},
    {192, 2203, 2222, 1, 19},
    {196, 2300, 2345, 9, 5},
    {206, 2465, 2525, 6, 10},
    {244, 2986, 3122, 8, 17},
    {245, 2986, 3122, 8, 17},
    {247, 2986, 3122, 8, 17},
    {248, 2986, 3122, 8, 17},
    {254, 2986, 3122, 8, 17},
    {255, 2986, 3122, 8, 17},
    {256, 2986, 3122, 8, 17},
}};

// The geometry of a dialog, null when it gets no grid.
const GridGeometry* geometryFor(int dialogId);

// Capacity of the location array handed to each breaker.
inline constexpr int gridLocationCapacity = 20;
// The walk ends at the table's terminating row or after this many rows.
inline constexpr int gridRowLimit = 191;

// Adds the device deviceIndex to the page of dialogId: makes the page's grid
// when it has none (left null when init fails or there is no geometry), then
// walks table into it. Returns the page's grid.
ResourceCluster* addDeviceToGridPage(std::unique_ptr<ResourceCluster>& pageGrid, GridPage& page,
                                     int dialogId, int deviceIndex, VormelApi& library,
                                     std::span<const CbInfo> table, const LogLine& log);

}  // namespace axo::testgui
