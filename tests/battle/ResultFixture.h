// Test support for the level result: the controls fixture with tables for all forty levels
// (defence and boss levels on "spots.tmx" with one wave of one unit, attack levels on
// "attack.tmx" with one unit to send) and ways to end a battle as the game ends it.
#pragma once

#include <optional>
#include <vector>

#include "ControlsFixture.h"
#include "battle/GameEndLayer.h"

class ResultFixture : public ControlsFixture {
protected:
    void SetUp() override;

    // Enters the level and gives the start touch; false when the battle did not open.
    bool play(int theme, int level);
    // Waits until the wave's unit is on the field.
    void waitForTheWave();
    // Destroys every unit on the field: the last one's death ends the battle (each kill pays
    // its 10 gold first).
    void killTheWave();
    // Plays the level to a win (its wave destroyed, or its base fallen in attack levels) or
    // a loss (the base falls; the boss clock runs out; in attack levels the one unit sent is
    // destroyed on its way).
    void win(int theme, int level);
    void lose(int theme, int level);
    // The same in the battle that runs now.
    void winNow();
    void loseNow();
    // The base falls (a defence level is lost, an attack level won).
    void baseFalls();
    // Lets the panel land and the stars come in.
    void land() { run(1.5); }
    // The result layer of the running battle, or null.
    GameEndLayer* result() const;
    engine::Vec2 leftButton() const { return middle(result()->leftButtonBase.get()); }
    engine::Vec2 rightButton() const { return middle(result()->rightButtonBase.get()); }
    bool loadingTowards(int target) const;
    // The values of the digit displays among `layer`'s children from left to right, all of
    // them or only those at height `y`.
    static std::vector<int> numbersIn(const engine::Node* layer, std::optional<float> y = std::nullopt);
};
