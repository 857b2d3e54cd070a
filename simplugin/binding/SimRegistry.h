#pragma once
// The published-object registry: small integer slots that the simulator
// hands back to the plug-in's accessor and command callbacks as their
// reference value, each naming one binding object and a copy of its name.
//
// Every SimRegistry object addresses the same table, so dataref and command
// bindings draw their slots from one sequence. Slots are never reused while
// the table exists; when the last slot is released the table goes and
// numbering starts again at 0. Main thread only.

#include <cstdint>

namespace axo {

class SimRegistry {
public:
    static constexpr int32_t kNoMemory = -2;
    static constexpr int32_t kInvalidSlot = -3;
    static constexpr int32_t kNullName = -4;
    static constexpr int32_t kNotFound = -1;

    // The next slot after the last one handed out, cleared; kNoMemory.
    int32_t allocate();
    // The first slot holding `name` (exact, case-sensitive); kNotFound or
    // kNullName.
    int32_t findByName(const char* name) const;
    // The slot's object, or null for an invalid slot.
    void* objectAt(int32_t slot) const;
    // 0, kInvalidSlot.
    int32_t setObject(int32_t slot, void* object);
    // Stores a copy of `name`; 0, kInvalidSlot or kNoMemory.
    int32_t setName(int32_t slot, const char* name);
    // Clears the slot; 0 or kInvalidSlot.
    int32_t release(int32_t slot);
    // A new slot holding `object` under `name`, or a negative result with
    // nothing left taken.
    int32_t claim(void* object, const char* name);

    // Entries the table holds now; 0 while there is no table.
    int32_t capacity() const;
};

// A slot as the reference value of a simulator callback, and back.
inline void* slotReference(int32_t slot) { return reinterpret_cast<void*>(static_cast<intptr_t>(slot)); }
inline int32_t slotOfReference(void* reference) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(reference));
}

}  // namespace axo
