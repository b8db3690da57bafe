// FrameCaches: the animation frame lists of towers, units and shots, built on first request
// from the sprite-frame cache and kept until released (the loading screens release them
// with the atlases they come from).
#pragma once

#include "base/Ref.h"
#include "data/FrameList.h"

class FrameCaches {
public:
    static FrameCaches& shared();
    static void reset();

    // Null for a type, level or kind without animation.
    FrameList* getTFrame(int type, int level);
    FrameList* getGFrame(int key);
    FrameList* getBFrame(int kind);
    void releaseALLTFrame();
    void releaseALLGFrame();
    void releaseALLBFrame();
    void releaseALLFrame();

private:
    engine::RefPtr<FrameList> towerFrames_[18];
    engine::RefPtr<FrameList> unitFrames_[23];
    engine::RefPtr<FrameList> bulletFrames_[7];
};
