#pragma once
// Binds every catalogue row for one simulator version, in catalogue order,
// logging the failure line of each row that returns 0.

#include "simplugin/catalogue/BindingCatalogue.h"
#include "simplugin/catalogue/PluginBindings.h"

#include <cstdint>
#include <functional>
#include <string>

namespace axo {

using LogLineSink = std::function<void(const std::string& line)>;

struct CatalogueOutcome {
    bool mandatoryFailed = false;  // the start fails
    bool gpsGroupFailed = false;   // the GPS receiver-failure handling stays off
};

// The failure line of a row kind for `name`, newline included.
std::string catalogueFailureLine(FailureLine kind, const char* name);

CatalogueOutcome bindCatalogue(PluginBindings& bindings, int32_t version, uint32_t remoteBindingFlags,
                               const LogLineSink& log);

}  // namespace axo
