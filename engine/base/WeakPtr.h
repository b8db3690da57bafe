// WeakPtr<T>: a link to a Ref-derived object that does not keep it alive and reads null
// once the object is destroyed, even when its memory has been reused by another object
// since. For links that can outlive their object: a tower's target, the marked target,
// the current layers. lock() gives an owning RefPtr while the object lives.
//
// A link is one pointer; reading it is one extra load. Linking an object for the first
// time costs a table entry, released with the object's last link. Main thread only, like
// the reference counts.
#pragma once

#include <type_traits>

#include "base/Ref.h"

namespace engine {

// The shared record of one linked object: the object while it lives, then null.
struct WeakBlock {
    Ref* object;
    uint32_t links;
};

// The engine side of weak links (Ref.cpp / WeakPtr.cpp).
struct WeakLinks {
    // The object's block, made on first use, with one more link counted.
    static WeakBlock* acquire(Ref* object);
    // One link fewer; the block goes with its last link.
    static void release(WeakBlock* block);
    // The object is being destroyed: its links read null from now on.
    static void expire(Ref* object);
    // Blocks alive, all objects together; tests use it to prove links do not leak.
    static size_t liveBlocks();
};

// T may be only declared where a WeakPtr<T> member is declared (GameData's links to the
// screens); it must be complete where the link is made or read.
template <class T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(std::nullptr_t) {}
    WeakPtr(T* p) : block_(p ? WeakLinks::acquire(p) : nullptr) {
        static_assert(std::is_base_of_v<Ref, T>, "WeakPtr links Ref-derived objects");
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    WeakPtr(const RefPtr<U>& p) : WeakPtr(static_cast<T*>(p.get())) {}
    WeakPtr(const WeakPtr& o) : block_(o.block_) { if (block_) ++block_->links; }
    WeakPtr(WeakPtr&& o) noexcept : block_(o.block_) { o.block_ = nullptr; }
    // Links to a derived type convert to links to its bases.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    WeakPtr(const WeakPtr<U>& o) : block_(o.block_) { if (block_) ++block_->links; }
    ~WeakPtr() { if (block_) WeakLinks::release(block_); }

    WeakPtr& operator=(WeakPtr o) noexcept {
        std::swap(block_, o.block_);
        return *this;
    }

    // The object, or null once it has been destroyed.
    T* get() const { return block_ ? static_cast<T*>(block_->object) : nullptr; }
    explicit operator bool() const { return block_ && block_->object; }
    RefPtr<T> lock() const { return RefPtr<T>(get()); }
    void reset() { WeakPtr().swap(*this); }
    void swap(WeakPtr& o) noexcept { std::swap(block_, o.block_); }

    // Two links are equal when they read the same (two expired links are both null).
    template <class U>
    bool operator==(const WeakPtr<U>& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    template <class U>
    friend class WeakPtr;
    WeakBlock* block_ = nullptr;
};

}  // namespace engine
