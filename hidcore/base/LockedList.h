#pragma once
// The device core's one container: a doubly linked list addressed by 1-based
// positions (1 the head, count() the tail) and guarded by a mutex of its own,
// so that a producer and a consumer thread share it without further locking.
//
// A default-constructed value (0, null, an empty string) doubles as
// "nothing": operations that return a value return T{} for a missing
// position or an empty list. Values may be move-only owners such as
// std::unique_ptr: then the list frees what it holds when it drops it, and
// getAt (which copies) is not available.
//
// Every operation holds the mutex for its whole duration and calls nothing
// outside the list; a sequence of operations is not atomic, except inside
// one call of `locked`.

#include "hidcore/base/AXOMutex.h"

#include <concepts>
#include <iterator>
#include <list>
#include <new>
#include <utility>

namespace axo {

template <typename T>
    requires std::default_initializable<T> && std::movable<T>
class LockedList {
public:
    LockedList() = default;
    LockedList(const LockedList&) = delete;
    LockedList& operator=(const LockedList&) = delete;
    ~LockedList() = default;

    // The new count; the old count when no node could be allocated.
    int append(T value) {
        AXOLock lock(mutex_);
        try {
            nodes_.push_back(std::move(value));
        } catch (const std::bad_alloc&) {}
        return count_();
    }

    // False when no node could be allocated.
    bool pushFront(T value) {
        AXOLock lock(mutex_);
        try {
            nodes_.push_front(std::move(value));
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    // Inserts before the node at position (count() + 1 appends), so that the
    // new node takes that position. The position; 0 when it is outside 1 to
    // count() + 1 or no node could be allocated.
    int insertAt(int position, T value) {
        AXOLock lock(mutex_);
        if (position < 1 || position > count_() + 1) return 0;
        try {
            nodes_.insert(at(position), std::move(value));
        } catch (const std::bad_alloc&) {
            return 0;
        }
        return position;
    }

    // The value at position; T{} outside 1 to count().
    T getAt(int position) const
        requires std::copy_constructible<T>
    {
        AXOLock lock(mutex_);
        if (!holds(position)) return T{};
        return *at(position);
    }

    // Replaces the value at position: the old value; T{} outside 1 to
    // count(), nothing changed.
    T setAt(int position, T value) {
        AXOLock lock(mutex_);
        if (!holds(position)) return T{};
        return std::exchange(*at(position), std::move(value));
    }

    // Unlinks the node at position: its value; T{} outside 1 to count().
    T removeAt(int position) {
        AXOLock lock(mutex_);
        if (!holds(position)) return T{};
        return take(at(position));
    }

    // Removes the head: its value; T{} when empty.
    T popFront() {
        AXOLock lock(mutex_);
        if (nodes_.empty()) return T{};
        return take(nodes_.begin());
    }

    // Removes the head into value without waiting: false, nothing taken,
    // when the list is empty or another thread is at it.
    bool tryPopFront(T& value) {
        if (!mutex_.tryLock()) return false;
        const bool taken = !nodes_.empty();
        if (taken) value = take(nodes_.begin());
        mutex_.unlock();
        return taken;
    }

    // Position of the first node equal to value; 0 when none.
    int find(const T& value) const
        requires std::equality_comparable<T>
    {
        AXOLock lock(mutex_);
        int position = 1;
        for (const T& node : nodes_) {
            if (node == value) return position;
            ++position;
        }
        return 0;
    }

    int count() const {
        AXOLock lock(mutex_);
        return count_();
    }
    bool isEmpty() const { return count() == 0; }
    bool hasItems() const { return !isEmpty(); }

    // Runs visit(std::list<T>&) under the mutex: one walk of the nodes, or a
    // look-up and a change that no other thread can come between. visit
    // must take no other lock and must not call back into this list.
    template <typename Visit>
    decltype(auto) locked(Visit&& visit) {
        AXOLock lock(mutex_);
        return visit(nodes_);
    }
    template <typename Visit>
    decltype(auto) locked(Visit&& visit) const {
        AXOLock lock(mutex_);
        return visit(std::as_const(nodes_));
    }

    void clear() {
        std::list<T> dropped;
        {
            AXOLock lock(mutex_);
            dropped.swap(nodes_);
        }
        // Owned values are freed here, outside the lock.
    }

private:
    using Nodes = std::list<T>;

    int count_() const { return static_cast<int>(nodes_.size()); }
    bool holds(int position) const { return position >= 1 && position <= count_(); }
    typename Nodes::iterator at(int position) { return std::next(nodes_.begin(), position - 1); }
    typename Nodes::const_iterator at(int position) const { return std::next(nodes_.begin(), position - 1); }

    T take(typename Nodes::iterator node) {
        T value = std::move(*node);
        nodes_.erase(node);
        return value;
    }

    mutable AXOMutex mutex_;
    Nodes nodes_;
};

}  // namespace axo
