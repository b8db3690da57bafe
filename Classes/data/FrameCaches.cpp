/*
 * Builds lists of sprite frames on first request and keeps them in one shared object until they
 * are released. A request is turned into a slot number through the constant tables, and cachedList
 * fills that slot if it is empty. An unknown tower, level, unit key or bullet kind gives null, so
 * callers must check the result.
 */
#include "data/FrameCaches.h"

#include <cstdio>
#include <string>

#include "resources/SpriteFrameCache.h"

using engine::RefPtr;

namespace {

// Formats that use fewer than four numbers ignore the rest; a name over 63 characters would be
// cut.
std::string formatted(const char* format, int a, int b = 0, int c = 0, int d = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a, b, c, d);
    return buf;
}

// Which frames a cached list holds: key, first and last running number.
struct FrameRange {
    int key, first, last;
};

// A type's position here, not its number, selects its slots, so the order and the loop bound in
// getTFrame belong together.
constexpr int kAnimatedTowers[6] = {1, 2, 3, 5, 6, 9};

constexpr FrameRange kUnitFrames[23] = {
    {1, 1, 9},   {2, 1, 9},   {3, 1, 12},  {4, 1, 12},  {5, 1, 9},   {6, 1, 12},
    {7, 1, 12},  {8, 1, 12},  {9, 1, 12},  {10, 1, 12}, {11, 1, 12}, {12, 1, 9},
    {24, 1, 9},  {25, 1, 9},  {26, 1, 9},  {27, 1, 12}, {28, 1, 12}, {29, 1, 9},
    {30, 1, 12}, {31, 1, 12}, {32, 1, 12}, {98, 1, 3},  {99, 1, 11},
};

// The first number need not be 1: kind 3 holds pictures 2 to 6, so its list index 0 is picture 2.
constexpr FrameRange kBulletFrames[7] = {
    {1, 1, 4}, {2, 1, 21}, {3, 2, 6}, {4, 1, 18}, {6, 1, 24}, {8, 1, 7}, {10, 1, 12},
};

template <size_t N>
int slotOf(const FrameRange (&table)[N], int key) {
    for (size_t i = 0; i < N; ++i)
        if (table[i].key == key) return int(i);
    return -1;
}

std::string unitFrameName(int key, int n) {
    if (key == 98) return formatted("Object/jizhong%d.png", n);
    if (key == 99) return formatted("Object/Gdead/Gd_%d.png", n);
    return formatted("Object/G%d/G%d_%d.png", key, key, n);
}

// Level 1 names carry no level: type 2, picture 5 is T2_5.png at level 1 and T2_3_5.png at level
// 3.
std::string towerFrameName(int type, int level, int n) {
    if (level == 1) return formatted("Object/T%d/T%d_%d.png", type, type, n);
    return formatted("Object/T%d/T%d_%d_%d.png", type, type, level, n);
}

// `name` is called only while the list is built, so the callers' lambdas may capture by reference.
template <class NameFn>
FrameList* cachedList(RefPtr<FrameList>& slot, int first, int last, NameFn name) {
    if (!slot) {
        slot = FrameList::create();
        auto& cache = engine::SpriteFrameCache::instance();
        for (int n = first; n <= last; ++n) slot->frames.emplace_back(cache.spriteFrameByName(name(n)));
    }
    // The slot keeps its reference; the caller gets a plain pointer.
    return slot.get();
}

template <size_t N>
void releaseAll(RefPtr<FrameList> (&slots)[N]) {
    for (auto& s : slots) s.reset();
}

}  // namespace

FrameCaches& FrameCaches::shared() {
    static FrameCaches caches;
    return caches;
}

void FrameCaches::reset() { shared().releaseALLFrame(); }

FrameList* FrameCaches::getTFrame(int type, int level) {
    int t = -1;
    for (int i = 0; i < 6; ++i)
        if (kAnimatedTowers[i] == type) t = i;
    if (t < 0 || level < 1 || level > 3) return nullptr;
    const int last = (type == 6 || type == 9) ? 9 : 12;
    // Three slots per type: type 5 at level 2 has t = 3 and uses slot 3 * 3 + 1 = 10.
    return cachedList(towerFrames_[t * 3 + level - 1], 1, last,
                      [&](int n) { return towerFrameName(type, level, n); });
}

FrameList* FrameCaches::getGFrame(int key) {
    const int slot = slotOf(kUnitFrames, key);
    if (slot < 0) return nullptr;
    const FrameRange& r = kUnitFrames[slot];
    return cachedList(unitFrames_[slot], r.first, r.last, [&](int n) { return unitFrameName(key, n); });
}

FrameList* FrameCaches::getBFrame(int kind) {
    const int slot = slotOf(kBulletFrames, kind);
    if (slot < 0) return nullptr;
    const FrameRange& r = kBulletFrames[slot];
    return cachedList(bulletFrames_[slot], r.first, r.last,
                      [&](int n) { return formatted("Object/B%d/B%d_%d.png", kind, kind, n); });
}

void FrameCaches::releaseALLTFrame() { releaseAll(towerFrames_); }
void FrameCaches::releaseALLGFrame() { releaseAll(unitFrames_); }
void FrameCaches::releaseALLBFrame() { releaseAll(bulletFrames_); }

// Empties the slots only; the next request builds its list again.
void FrameCaches::releaseALLFrame() {
    releaseALLTFrame();
    releaseALLGFrame();
    releaseALLBFrame();
}
