/*
 * Builds animations from ranges of a frame list or from frame names, wrapped as one-shot or
 * endless actions; the list versions share the animations cached in made_, while animateNames
 * builds a new one on each call.
 */
#include "data/FrameList.h"
#include "resources/SpriteFrameCache.h"

using namespace engine;

Animation* FrameList::animation(size_t first, size_t last, float delay) const {
    for (const Made& m : made_)
        if (m.first == first && m.last == last && m.delay == delay) return m.animation.get();
    std::vector<RefPtr<SpriteFrame>> shown;
    // A range past the end is cut: with 4 frames, 2 ... 9 shows frames 2 and 3.
    for (size_t i = first; i <= last && i < size(); ++i) shown.push_back(frames[i]);
    made_.push_back({first, last, delay, Animation::create(std::move(shown), delay)});
    // The reference in made_ keeps the animation alive after the raw pointer is returned.
    return made_.back().animation.get();
}

RefPtr<Animate> animateFrames(const FrameList* list, size_t first, size_t last, float delay) {
    if (!list) return Animate::create(Animation::create({}, delay).get());
    return Animate::create(list->animation(first, last, delay));
}

RefPtr<RepeatForever> loopFrames(const FrameList* list, size_t first, size_t last, float delay) {
    return RepeatForever::create(animateFrames(list, first, last, delay));
}

RefPtr<Animate> animateNames(const std::vector<std::string>& names, float delay) {
    std::vector<RefPtr<SpriteFrame>> shown;
    for (const std::string& name : names) shown.emplace_back(SpriteFrameCache::instance().spriteFrameByName(name));
    return Animate::create(Animation::create(std::move(shown), delay).get());
}
