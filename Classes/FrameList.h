// FrameList: an ordered list of sprite frames, shared by reference; GameData caches one per
// tower type and level, unit type and shot kind.
#pragma once

#include <vector>

#include "Engine.h"

class FrameList : public engine::Ref {
public:
    static engine::RefPtr<FrameList> create() { return engine::RefPtr<FrameList>(new FrameList()); }

    std::vector<engine::RefPtr<engine::SpriteFrame>> frames;

    size_t size() const { return frames.size(); }
    engine::SpriteFrame* at(size_t i) const { return i < frames.size() ? frames[i].get() : nullptr; }

private:
    FrameList() = default;
};
