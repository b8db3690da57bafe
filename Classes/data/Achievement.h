// Achievement: granting an achievement and its prompt, shared by every screen that grants
// one (battle units and obstacles, drops, the build and upgrade menus, the result).
#pragma once

class Achievement {
public:
    // Achievement k (0 ... 23): if not yet reached, marks it reached (1), saves the progress
    // and shows the prompt with picture k + 1. Other k are logged and ignored.
    static void grant(int k);
    // Marks achievement k reached without saving or showing anything: for a caller that
    // writes a whole outcome in one save. True when it was not reached before.
    static bool reach(int k);
    // The prompt box with "Check/AC/Ac_d%d.png" rising from the bottom of the running scene.
    static void showPrompt(int number);
};
