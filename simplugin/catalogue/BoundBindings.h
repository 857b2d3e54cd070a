#pragma once
// The plug-in reaches the catalogue's bindings by name: the name is looked
// up at compile time, so a misspelt or missing name, or one of another
// class, does not build.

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

template <BindingName Name, BindingClass Class>
consteval std::size_t boundSlot() {
    constexpr std::size_t row = catalogueRow(Name.text);
    static_assert(row < kCatalogueRowCount, "not a catalogue binding");
    static_assert(kBindingCatalogue[row].bindingClass == Class, "a binding of another class");
    return catalogueSlot(row);
}

// The row of a binding for a table of the pass; a name outside the
// catalogue does not build.
consteval std::size_t bindingRow(std::string_view name) {
    const std::size_t row = catalogueRow(name);
    if (row >= kCatalogueRowCount) throw "not a catalogue binding";
    return row;
}

template <BindingName Name>
SimDataInt& boundInt(PluginBindings& bindings) {
    return bindings.ints[boundSlot<Name, BindingClass::kInt>()];
}
template <BindingName Name>
SimDataFloat& boundFloat(PluginBindings& bindings) {
    return bindings.floats[boundSlot<Name, BindingClass::kFloat>()];
}
template <BindingName Name>
SimDataIntArray& boundIntArray(PluginBindings& bindings) {
    return bindings.intArrays[boundSlot<Name, BindingClass::kIntArray>()];
}
template <BindingName Name>
SimDataFloatArray& boundFloatArray(PluginBindings& bindings) {
    return bindings.floatArrays[boundSlot<Name, BindingClass::kFloatArray>()];
}
template <BindingName Name>
SimCommand& boundCommand(PluginBindings& bindings) {
    return bindings.commands[boundSlot<Name, BindingClass::kCommand>()];
}

}  // namespace axo
