#pragma once
// The names a built shared object exports: its defined global and weak
// symbols of the dynamic symbol table. Header only, for module tests.

#include "platform/version/ElfSection.h"

#include <elf.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace axo::testing {

// The defined global functions and objects of the module's dynamic symbol table.
inline std::set<std::string> definedExports(const std::filesystem::path& module) {
    std::vector<uint8_t> symbols, names;
    constexpr size_t kMaxTable = 16 << 20;
    if (version::readElfSection(module, ".dynsym", kMaxTable, symbols) != version::SectionStatus::Found ||
        version::readElfSection(module, ".dynstr", kMaxTable, names) != version::SectionStatus::Found) {
        return {};
    }
    std::set<std::string> exported;
    for (size_t at = 0; at + sizeof(Elf64_Sym) <= symbols.size(); at += sizeof(Elf64_Sym)) {
        Elf64_Sym symbol;
        std::memcpy(&symbol, symbols.data() + at, sizeof symbol);
        const int binding = ELF64_ST_BIND(symbol.st_info);
        if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK)) continue;
        if (symbol.st_name >= names.size()) continue;
        exported.insert(std::string(reinterpret_cast<const char*>(names.data() + symbol.st_name),
                                    strnlen(reinterpret_cast<const char*>(names.data() + symbol.st_name),
                                            names.size() - symbol.st_name)));
    }
    return exported;
}

}  // namespace axo::testing
