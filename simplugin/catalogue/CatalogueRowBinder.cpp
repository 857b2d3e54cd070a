/*
 * Binds the rows of a table to their objects in table order and turns each failure into a log line
 * and an outcome flag. bindCatalogueRows gets each row's object from the caller's function,
 * bindRow chooses between Make and Create, and catalogueFailureLine words a failure. Row order
 * matters, because a row can depend on the result of the one tried before it.
 */
#include "simplugin/catalogue/CatalogueRowBinder.h"

#include "simplugin/binding/SimCommand.h"
#include "simplugin/binding/SimData.h"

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

// Returns 0 on failure, and also when the row has neither object, so the caller reports such a row
// as failed. Any call other than kCreate takes the Make path, kMakeAfterPrevious included.
int32_t bindRow(const CatalogueRow& row, const CatalogueObject& object, const char* name, uint32_t flags) {
    const bool make = row.call != BindingCall::kCreate;
    if (object.command) return make ? object.command->Make(name, flags) : object.command->Create(name, flags);
    if (!object.data) return 0;
    return make ? object.data->Make(name, row.writable ? 1 : 0, flags) : object.data->Create(name, flags);
}

}  // namespace

std::string catalogueFailureLine(FailureLine kind, const char* name) {
    for (const FailureText& text : kFailureTexts)
        if (text.kind == kind) return std::string(text.prefix) + (name ? name : "") + text.suffix;
    return {};
}

CatalogueOutcome bindCatalogueRows(std::span<const CatalogueRow> rows, const CatalogueObjects& objects,
                                   int32_t version, uint32_t remoteBindingFlags, const LogLineSink& log) {
    CatalogueOutcome outcome;
    // Result of the last row tried. Skipped rows leave it alone, so after one failure a whole run
    // of kMakeAfterPrevious rows is skipped without further log lines.
    bool previousBound = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const CatalogueRow& row = rows[i];
        const char* name = catalogueName(row, version);
        if (!name) continue;
        if (row.call == BindingCall::kMakeAfterPrevious && !previousBound) continue;  // its twin failed and says so
        const uint32_t flags = row.remoteFlags ? remoteBindingFlags : 1;
        const CatalogueObject object = objects(i);
        previousBound = bindRow(row, object, name, flags) != 0;
        if (previousBound) {
            if (row.startValue != kNoStartValue && object.data) object.data->setInt(row.startValue);
            continue;
        }
        // The sink may be empty; the outcome flag is set either way.
        if (log) log(catalogueFailureLine(row.failureLine, name));
        (row.group == BindingGroup::kMandatory ? outcome.mandatoryFailed : outcome.gpsGroupFailed) = true;
    }
    return outcome;
}

}  // namespace axo
