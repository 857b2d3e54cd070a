/*
 * Hands out numbered slots from one table that grows on demand, each pairing an object pointer
 * with a copied name. A claim runs allocation, object and name in turn and gives the slot back if
 * a step fails. Releasing empties a slot, and the last one in use takes the table with it. The
 * methods share this state without locking.
 */
#include "simplugin/binding/SimRegistry.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace axo {

namespace {

struct Entry {
    // Not owned: clearing an entry frees the name but never the object.
    void* object = nullptr;
    char* name = nullptr;  // owned copy
    bool used = false;     // handed out and not yet released
};

// Plain data with constant initialisation: the plug-in's static bindings
// release their slots while the module unloads, in an order no destructor
// of this table could be placed before.
struct Table {
    Entry* entries;
    int32_t capacity;
    int32_t lastIndex;
    int32_t usedCount;
};
// A last index of -1 makes the first allocation, which increments it, return slot 0.
constinit Table table{nullptr, 0, -1, 0};

constexpr int32_t kFirstCapacity = 1024;
constexpr int32_t kGrowth = 4;

// Only a range check: a released slot still passes, which is why release() looks at the used flag
// as well.
bool isValid(int32_t slot) { return table.entries && slot >= 0 && slot <= table.lastIndex; }

void clearEntry(Entry& entry) {
    delete[] entry.name;
    entry = Entry{};
}

// Multiplies the capacity, from 1024 to 4096 at first. The copy hands over the name pointers, so
// only the old array is deleted, not the names. On failure the old table is untouched.
bool grow() {
    const int32_t capacity = table.capacity * kGrowth;
    Entry* entries = new (std::nothrow) Entry[capacity];
    if (!entries) return false;
    std::copy(table.entries, table.entries + table.capacity, entries);
    delete[] table.entries;
    table.entries = entries;
    table.capacity = capacity;
    return true;
}

}  // namespace

int32_t SimRegistry::allocate() {
    if (!table.entries) {
        table.entries = new (std::nothrow) Entry[kFirstCapacity];
        if (!table.entries) return kNoMemory;
        table = {table.entries, kFirstCapacity, -1, 0};
    }
    ++table.lastIndex;
    if (table.lastIndex >= table.capacity && !grow()) {
        // Undoes the increment so that isValid() does not accept an index beyond the array.
        --table.lastIndex;
        return kNoMemory;
    }
    ++table.usedCount;
    table.entries[table.lastIndex] = Entry{};
    table.entries[table.lastIndex].used = true;
    return table.lastIndex;
}

int32_t SimRegistry::findByName(const char* name) const {
    if (!name) return kNullName;
    if (!table.entries) return kNotFound;
    for (int32_t slot = 0; slot <= table.lastIndex; ++slot) {
        const char* stored = table.entries[slot].name;
        if (stored && std::strcmp(stored, name) == 0) return slot;
    }
    return kNotFound;
}

void* SimRegistry::objectAt(int32_t slot) const { return isValid(slot) ? table.entries[slot].object : nullptr; }

int32_t SimRegistry::setObject(int32_t slot, void* object) {
    if (!isValid(slot)) return kInvalidSlot;
    table.entries[slot].object = object;
    return 0;
}

int32_t SimRegistry::setName(int32_t slot, const char* name) {
    if (!isValid(slot)) return kInvalidSlot;
    char* copy = nullptr;
    if (name) {
        const size_t size = std::strlen(name) + 1;
        copy = new (std::nothrow) char[size];
        if (!copy) return kNoMemory;
        std::memcpy(copy, name, size);
    }
    // The old name goes only after the copy succeeded, so running out of memory keeps it. A null
    // name just clears it.
    delete[] table.entries[slot].name;
    table.entries[slot].name = copy;
    return 0;
}

int32_t SimRegistry::release(int32_t slot) {
    if (!isValid(slot)) return kInvalidSlot;
    Entry& entry = table.entries[slot];
    // A second release of a slot must not count against the slots still in use.
    const bool wasUsed = entry.used;
    clearEntry(entry);
    if (wasUsed && --table.usedCount == 0) {
        delete[] table.entries;
        table = {nullptr, 0, -1, 0};
    }
    return 0;
}

int32_t SimRegistry::claim(void* object, const char* name) {
    const int32_t slot = allocate();
    if (slot < 0) return slot;
    const int32_t stored = setObject(slot, object) != 0 ? kInvalidSlot : setName(slot, name);
    if (stored != 0) {
        // Also frees the table if this was its only slot in use.
        release(slot);
        return stored;
    }
    return slot;
}

int32_t SimRegistry::capacity() const { return table.capacity; }

}  // namespace axo
