// ScreenState: the front end's run-time state that more than one screen reads: which screen
// runs, where the workshop and the shop were entered from, which dialog has the input, and
// the workshop guide's steps. Never saved.
#pragma once

#include "widgets/ScrollView.h"

struct ScreenState {
    static ScreenState& shared();
    static void reset();

    int currentScreen = 1;  // 1 main menu, 2 level map, 3 battle
    bool factoryFromBattle = false;
    bool shopFromFactory = false;
    // Which of the main menu and its options dialog has the input; a confirmation dialog of
    // the options or the workshop is open.
    bool mainMenuFront = false, optionsOpen = false, confirmDialogOpen = false;
    // A carousel page's own button is held (the carousel does not scroll meanwhile); the
    // workshop guide waits for a swipe, or shows step 1, 2 or 3.
    bool pageButtonHeld = false;
    bool guideSwipePending = false, guideStep1 = false, guideStep2 = false, guideStep3 = false;

    // The workshop's and the shop's holds on their carousel.
    ScrollHolds carouselHolds();
};
