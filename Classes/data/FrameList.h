// FrameList: an ordered list of sprite frames, shared by reference; GameData caches one per
// tower type and level, unit type and shot kind. Also the animations the game builds from
// such lists or from frame names. A list keeps the animations made of its ranges (they are
// never changed), so a unit turning a corner or falling builds no frame list of its own;
// its frames are fixed once an animation is made of them.
#pragma once

#include <string>
#include <vector>

#include "actions/Actions.h"
#include "actions/Animate.h"
#include "base/Ref.h"
#include "render/SpriteFrame.h"

class FrameList : public engine::Ref {
public:
    static engine::RefPtr<FrameList> create() { return engine::RefPtr<FrameList>(new FrameList()); }

    std::vector<engine::RefPtr<engine::SpriteFrame>> frames;

    size_t size() const { return frames.size(); }
    engine::SpriteFrame* at(size_t i) const { return i < frames.size() ? frames[i].get() : nullptr; }
    // Positions first ... last (as many as there are), `delay` s each; made once.
    engine::Animation* animation(size_t first, size_t last, float delay) const;

private:
    FrameList() = default;
    struct Made {
        size_t first, last;
        float delay;
        engine::RefPtr<engine::Animation> animation;
    };
    mutable std::vector<Made> made_;
};

// Positions first ... last of `list` (as many of them as it has; none for a null list),
// `delay` s each, once or round and round.
engine::RefPtr<engine::Animate> animateFrames(const FrameList* list, size_t first, size_t last, float delay);
engine::RefPtr<engine::RepeatForever> loopFrames(const FrameList* list, size_t first, size_t last, float delay);
// Frames of the sprite-frame cache by name, `delay` s each.
engine::RefPtr<engine::Animate> animateNames(const std::vector<std::string>& names, float delay);
