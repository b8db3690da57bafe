#include "base/Ref.h"

#include <atomic>
#include <cassert>

namespace engine {

namespace {
std::atomic<long> g_live{0};
}

Ref::Ref() { g_live.fetch_add(1, std::memory_order_relaxed); }

Ref::~Ref() { g_live.fetch_sub(1, std::memory_order_relaxed); }

void Ref::release() {
    assert(refs_ > 0 && "release of an object nobody holds");
    if (--refs_ == 0) delete this;
}

long Ref::liveObjects() { return g_live.load(std::memory_order_relaxed); }

}  // namespace engine
