/*
 * Forwards the bind call, with its log sink, to the given set of bindings.
 */
#include "simplugin/catalogue/CatalogueBinder.h"

namespace axo {

CatalogueOutcome bindCatalogue(PluginBindings& bindings, int32_t version, uint32_t remoteBindingFlags,
                               const LogLineSink& log) {
    return bindings.bind(version, remoteBindingFlags, log);
}

}  // namespace axo
