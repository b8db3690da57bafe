// Intrusive reference counting: Ref is the base of every engine object that is shared
// (nodes, actions, textures, frames); RefPtr<T> is the owning handle.
//
// A new Ref starts with a count of 0; the first RefPtr (or a parent node) that takes it
// raises it to 1. create() functions return RefPtr<T>, null when the initialiser fails.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refs_; }
    void release() {
        assert((refs_ & kCountMask) > 0 && "release of an object nobody holds");
        if ((--refs_ & kCountMask) == 0) destroy();
    }
    int referenceCount() const { return int(refs_ & kCountMask); }

    // Objects alive right now, all types together; tests use it to prove nothing leaks.
    static long liveObjects();

    // Engine objects live in the object pool (see ObjectPool.h).
    static void* operator new(size_t bytes);
    static void operator delete(void* p, size_t bytes) noexcept;

protected:
    Ref();
    virtual ~Ref();

    // Two bits of the count's word that a subclass may use for flags of its own (an
    // action's marks), so that small objects spend no padding on them. i is 0 or 1.
    bool spareFlag(int i) const { return refs_ & (kSpare << i); }
    void setSpareFlag(int i, bool on) {
        if (on) refs_ |= kSpare << i;
        else refs_ &= ~(kSpare << i);
    }

private:
    void destroy();  // out of line: the rare path

    friend struct WeakLinks;
    // The top bit says that weak links (WeakPtr.h) point here; the two below it are the
    // spare flags; the count has the rest (over 500 million references).
    static constexpr uint32_t kWeaklyLinked = 0x80000000u;
    static constexpr uint32_t kSpare = 0x20000000u;
    static constexpr uint32_t kCountMask = kSpare - 1;
    uint32_t refs_ = 0;
};

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    template <class U>
    RefPtr(RefPtr<U>&& o) noexcept : p_(o.detach()) {}
    ~RefPtr() { if (p_) p_->release(); }

    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // Explicit, so that `Node* n = Node::create();` (freed at the end of the line) does
    // not compile: write .get() where a raw pointer is meant.
    explicit operator T*() const { return p_; }

    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }
    // Gives up ownership without releasing (used by converting moves).
    T* detach() { T* p = p_; p_ = nullptr; return p; }

private:
    T* p_ = nullptr;
};

template <class T, class U>
bool operator==(const RefPtr<T>& a, const RefPtr<U>& b) { return a.get() == b.get(); }
template <class T, class U>
bool operator==(const RefPtr<T>& a, const U* b) { return a.get() == b; }
template <class T>
bool operator==(const RefPtr<T>& a, std::nullptr_t) { return a.get() == nullptr; }

// Allocates T, runs its init(args...) and returns it, or null when init fails.
template <class T, class... Args>
RefPtr<T> makeInit(Args&&... args) {
    RefPtr<T> p(new T());
    if (!p->init(std::forward<Args>(args)...)) return nullptr;
    return p;
}

}  // namespace engine
