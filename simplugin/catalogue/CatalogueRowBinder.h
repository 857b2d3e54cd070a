#pragma once
// The one loop that binds a binding table's rows into their objects, for
// any plug-in's table, and the failure lines it logs.

#include "simplugin/catalogue/BindingCatalogue.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace axo {

class SimCommand;
class SimData;

using LogLineSink = std::function<void(const std::string& line)>;

struct CatalogueOutcome {
    bool mandatoryFailed = false;  // the start fails
    bool gpsGroupFailed = false;   // the GPS receiver-failure handling stays off
};

// The failure line of a row kind for `name`, newline included.
std::string catalogueFailureLine(FailureLine kind, const char* name);

// The binding objects of one table row: the dataref object of a dataref
// row, the command object of a command row (the other null).
struct CatalogueObject {
    SimData* data = nullptr;
    SimCommand* command = nullptr;
};
using CatalogueObjects = std::function<CatalogueObject(size_t row)>;

// Every row the version binds, in order, each tried after earlier failures
// too; a failing row's line goes to `log`.
CatalogueOutcome bindCatalogueRows(std::span<const CatalogueRow> rows, const CatalogueObjects& objects,
                                   int32_t version, uint32_t remoteBindingFlags, const LogLineSink& log);

}  // namespace axo
