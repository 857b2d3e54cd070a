#pragma once
// A plug-in reaches the bindings of its table by name: the name is looked
// up at compile time, so a misspelt or missing name, or one of another
// class, does not build. Works for the catalogue and any table held in a
// CatalogueObjectSet.

#include "simplugin/catalogue/BindingCatalogue.h"
#include "simplugin/catalogue/PluginBindings.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace axo {

template <std::size_t N>
struct BindingName {
    char text[N];
    consteval BindingName(const char (&name)[N]) { std::copy_n(name, N, text); }
};

// The slot of a binding of `Table` by name; a name outside the table, or
// one of another class, does not build.
template <BindingName Name, BindingClass Class, const auto& Table>
consteval std::size_t boundSlotIn() {
    constexpr std::size_t row = catalogueRowIn(Table, Name.text);
    static_assert(row < std::size(Table), "not a binding of the table");
    static_assert(Table[row].bindingClass == Class, "a binding of another class");
    return CatalogueObjectSet<Table>::slot(row);
}

// The row of a binding for a table of the pass; a name outside the
// catalogue does not build.
consteval std::size_t bindingRow(std::string_view name) {
    const std::size_t row = catalogueRow(name);
    if (row >= kCatalogueRowCount) throw "not a catalogue binding";
    return row;
}

template <BindingName Name, const auto& Table>
SimDataInt& boundInt(CatalogueObjectSet<Table>& bindings) {
    return bindings.ints[boundSlotIn<Name, BindingClass::kInt, Table>()];
}
template <BindingName Name, const auto& Table>
SimDataFloat& boundFloat(CatalogueObjectSet<Table>& bindings) {
    return bindings.floats[boundSlotIn<Name, BindingClass::kFloat, Table>()];
}
template <BindingName Name, const auto& Table>
SimDataIntArray& boundIntArray(CatalogueObjectSet<Table>& bindings) {
    return bindings.intArrays[boundSlotIn<Name, BindingClass::kIntArray, Table>()];
}
template <BindingName Name, const auto& Table>
SimDataFloatArray& boundFloatArray(CatalogueObjectSet<Table>& bindings) {
    return bindings.floatArrays[boundSlotIn<Name, BindingClass::kFloatArray, Table>()];
}
template <BindingName Name, const auto& Table>
SimCommand& boundCommand(CatalogueObjectSet<Table>& bindings) {
    return bindings.commands[boundSlotIn<Name, BindingClass::kCommand, Table>()];
}

}  // namespace axo
