// Home: the base at the end of route A. In defence levels the player's base (0 points
// lose the battle); in attack levels the opposing base the player's units march on (0
// points win it). Units lower `hp`; the base reacts in its tick. It owns its pictures;
// `scene` is not owned.
#pragma once

#include "Engine.h"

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
    void GameEnd();
    // Stages applied so far, 0 ... 10.
    int stagesApplied() const;

protected:
    Home() = default;
};
