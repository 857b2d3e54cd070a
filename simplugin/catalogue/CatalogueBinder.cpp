#include "simplugin/catalogue/CatalogueBinder.h"

namespace axo {

namespace {

struct FailureText {
    FailureLine kind;
    const char* prefix;
    const char* suffix;
};

constexpr FailureText kFailureTexts[] = {
    {FailureLine::kAxoDatarefNotMade, "AXO Dataref ", " not made!!\n"},
    {FailureLine::kDatarefNotMade, "Dataref ", " not made!!\n"},
    {FailureLine::kAxoCommandNotMade, "AXO Command ", " not made!!\n"},
    {FailureLine::kCommandNotMade, "Command ", " not made!!\n"},
    {FailureLine::kDatarefNotFound, "Dataref ", " not found!!\n"},
    {FailureLine::kCommandNotFound, "Command ", " not found!!\n"},
};

int32_t bindRow(PluginBindings& bindings, size_t index, const char* name, uint32_t flags) {
    const CatalogueRow& row = kBindingCatalogue[index];
    if (SimCommand* command = bindings.command(index))
        return row.call == BindingCall::kMake ? command->Make(name, flags) : command->Create(name, flags);
    SimData* data = bindings.data(index);
    return row.call == BindingCall::kMake ? data->Make(name, row.writable ? 1 : 0, flags) : data->Create(name, flags);
}

}  // namespace

std::string catalogueFailureLine(FailureLine kind, const char* name) {
    for (const FailureText& text : kFailureTexts)
        if (text.kind == kind) return std::string(text.prefix) + (name ? name : "") + text.suffix;
    return {};
}

CatalogueOutcome bindCatalogue(PluginBindings& bindings, int32_t version, uint32_t remoteBindingFlags,
                               const LogLineSink& log) {
    CatalogueOutcome outcome;
    for (size_t i = 0; i < kCatalogueRowCount; ++i) {
        const CatalogueRow& row = kBindingCatalogue[i];
        const char* name = catalogueName(row, version);
        if (!name) continue;
        const uint32_t flags = row.remoteFlags ? remoteBindingFlags : 1;
        if (bindRow(bindings, i, name, flags) != 0) {
            if (row.startValue != kNoStartValue) bindings.data(i)->setInt(row.startValue);
            continue;
        }
        if (log) log(catalogueFailureLine(row.failureLine, name));
        (row.group == BindingGroup::kMandatory ? outcome.mandatoryFailed : outcome.gpsGroupFailed) = true;
    }
    return outcome;
}

}  // namespace axo
