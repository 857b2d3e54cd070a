#pragma once
// The binding objects of one binding table: one per row, held by class in
// table order, all unbound at construction and destroyed in reverse order.
// A plug-in with its own table holds its objects in one of these.

#include "simplugin/binding/SimCommand.h"
#include "simplugin/binding/SimData.h"
#include "simplugin/catalogue/BindingCatalogue.h"
#include "simplugin/catalogue/CatalogueRowBinder.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <span>

namespace axo {

template <const auto& Table>
class CatalogueObjectSet {
public:
    static constexpr size_t kRows = std::size(Table);
    static constexpr std::span<const CatalogueRow, kRows> rows() { return Table; }

    std::array<SimDataInt, catalogueClassCount(Table, BindingClass::kInt)> ints;
    std::array<SimDataFloat, catalogueClassCount(Table, BindingClass::kFloat)> floats;
    std::array<SimDataIntArray, catalogueClassCount(Table, BindingClass::kIntArray)> intArrays;
    std::array<SimDataFloatArray, catalogueClassCount(Table, BindingClass::kFloatArray)> floatArrays;
    std::array<SimCommand, catalogueClassCount(Table, BindingClass::kCommand)> commands;

    // The object of a dataref row (null for a command row) or of a command
    // row (null for a dataref row); null past the table.
    SimData* data(size_t row) {
        if (row >= kRows) return nullptr;
        const size_t slot = kSlots[row];
        switch (Table[row].bindingClass) {
        case BindingClass::kInt: return &ints[slot];
        case BindingClass::kFloat: return &floats[slot];
        case BindingClass::kIntArray: return &intArrays[slot];
        case BindingClass::kFloatArray: return &floatArrays[slot];
        case BindingClass::kCommand: break;
        }
        return nullptr;
    }
    SimCommand* command(size_t row) {
        if (row >= kRows || Table[row].bindingClass != BindingClass::kCommand) return nullptr;
        return &commands[kSlots[row]];
    }
    CatalogueObject object(size_t row) { return {data(row), command(row)}; }

    // The object's place among the objects of its class.
    static constexpr size_t slot(size_t row) { return kSlots[row]; }

    // The int object of a row found at compile time by name.
    SimDataInt& intAt(size_t row) { return ints[kSlots[row]]; }

    CatalogueOutcome bind(int32_t version, uint32_t remoteBindingFlags, const LogLineSink& log) {
        return bindCatalogueRows(Table, [this](size_t row) { return object(row); }, version, remoteBindingFlags, log);
    }

private:
    static constexpr auto kSlots = catalogueSlots(std::span<const CatalogueRow, kRows>(Table));
};

}  // namespace axo
