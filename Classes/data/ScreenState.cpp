/*
 * Keeps one process-wide state, reset in place; the carousel holds capture its address and read
 * current values.
 */
#include "data/ScreenState.h"

#include "data/GameData.h"

ScreenState& ScreenState::shared() {
    static ScreenState state;
    return state;
}

void ScreenState::reset() { shared() = ScreenState(); }

ScrollHolds ScreenState::carouselHolds() {
    return {[this] { return pageButtonHeld; },
            [this] { return GameData::sharedDate()->needNovice && !guideSwipePending; }};
}
