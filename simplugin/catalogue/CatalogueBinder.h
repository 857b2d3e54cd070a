#pragma once
// Binds every catalogue row for one simulator version, in catalogue order,
// logging the failure line of each row that returns 0.

#include "simplugin/catalogue/BindingCatalogue.h"
#include "simplugin/catalogue/CatalogueRowBinder.h"
#include "simplugin/catalogue/PluginBindings.h"

#include <cstdint>

namespace axo {

// The universal plug-in's catalogue into its objects.
CatalogueOutcome bindCatalogue(PluginBindings& bindings, int32_t version, uint32_t remoteBindingFlags,
                               const LogLineSink& log);

}  // namespace axo
