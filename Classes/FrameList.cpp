/*
 * Turns cached frame lists or frame names into animations that play once or loop for ever.
 */
#include "FrameList.h"

using namespace engine;

RefPtr<Animate> animateFrames(const FrameList* list, size_t first, size_t last, float delay) {
    std::vector<RefPtr<SpriteFrame>> shown;
    // Both ends count, and the range is cut at the list's end: 4 to 7 on a list of six frames
    // takes frames 4 and 5. A null list gives no frames.
    for (size_t i = first; list && i <= last && i < list->size(); ++i) shown.push_back(list->frames[i]);
    return Animate::create(Animation::create(std::move(shown), delay).get());
}

RefPtr<RepeatForever> loopFrames(const FrameList* list, size_t first, size_t last, float delay) {
    return RepeatForever::create(animateFrames(list, first, last, delay));
}

RefPtr<Animate> animateNames(const std::vector<std::string>& names, float delay) {
    std::vector<RefPtr<SpriteFrame>> shown;
    for (const std::string& name : names) shown.emplace_back(SpriteFrameCache::instance().spriteFrameByName(name));
    return Animate::create(Animation::create(std::move(shown), delay).get());
}
