// Home: the base at the end of route A. In defence levels the player's base (0 points
// lose the battle); in attack levels the opposing base the player's units march on (0
// points win it). Units lower `hp`; the base shows it in its tick, and the battle ends once
// the step that brought it down is over (GameScene::resolveStep). It owns its pictures;
// `scene` is not owned.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

class GameScene;

class Home : public engine::Node {
public:
    static engine::RefPtr<Home> create();

    engine::RefPtr<engine::Sprite> image;
    engine::RefPtr<engine::Sprite> hpBar;
    GameScene* scene = nullptr;
    int32_t hp = 0;
    bool stageShown[10] = {};
    int32_t maxHp = 0;

    void initHome(GameScene* scene, int kind, int hp, engine::Vec2 at);
    void update(float dt) override;
    // Applies every stage from 9 down to k that is not applied yet.
    void removehp(int k);
    // The alarm once the home is nearly down (defence levels), and the stages its points
    // call for.
    void react();
    // No points left (anything but 1 ... 10): the battle is over.
    bool fallen() const { return hp != 10 && (hp < 1 || hp > 9); }
    // The last look, every stage applied and the tick stopped: the battle ends with the home.
    void GameEnd();
    // Stages applied so far, 0 ... 10.
    int stagesApplied() const;

protected:
    Home() = default;
};
