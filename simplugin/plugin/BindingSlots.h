#pragma once
// A binding's object reached by its catalogue name, checked at compile
// time: a name the catalogue does not hold in that class does not compile.

#include "simplugin/catalogue/BindingCatalogue.h"

#include <cstddef>
#include <string_view>

namespace axo {

consteval size_t bindingSlot(std::string_view name, BindingClass bindingClass) {
    const size_t row = catalogueRow(name);
    if (row == kCatalogueRowCount || kBindingCatalogue[row].bindingClass != bindingClass) {
        throw "no such binding in the catalogue";
    }
    return catalogueSlot(row);
}

}  // namespace axo
