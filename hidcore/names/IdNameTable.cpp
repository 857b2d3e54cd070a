#include "hidcore/names/IdNameTable.h"

namespace axo {

bool IdNameTable::idForName(std::int32_t& id, std::string_view name, int occurrence) const {
    for (int i = 0; i < count_; ++i) {
        const IdName& entry = entries_[i];
        if (entry.name && name == entry.name && --occurrence == 0) {
            id = entry.id;
            return true;
        }
    }
    return false;
}

bool IdNameTable::nameForId(std::int32_t id, const char*& name, int occurrence) const {
    for (int i = 0; i < count_; ++i) {
        const IdName& entry = entries_[i];
        if (entry.id == id && entry.name && --occurrence == 0) {
            name = entry.name;
            return true;
        }
    }
    return false;
}

}  // namespace axo
