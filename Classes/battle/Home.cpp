/*
 * Shows the base's remaining points as a bar of ten pips and, outside attack levels, as a picture
 * that changes with them. initHome must come first: it sets the scene the other methods read and
 * starts the tick. While the battle runs, the tick has react pass hp to removehp, and GameEnd
 * applies what is left.
 */
#include "battle/Home.h"

#include "data/GameData.h"
#include "battle/GameScene.h"
#include "data/Names.h"
#include "audio/Audio.h"
#include "base/Log.h"

using namespace engine;

RefPtr<Home> Home::create() { return RefPtr<Home>(new Home()); }

void Home::initHome(GameScene* owner, int kind, int points, Vec2 at) {
    scene = owner;
    maxHp = hp = points;
    if (kind != 1) log("Error! home kind %d (only kind 1 has a picture); showing kind 1", kind);
    const float s = scene->mapScale();
    if (scene->isAttackLevel()) {
        // The opposing base: the start sign, facing the way the units come in.
        image = Sprite::createWithSpriteFrameName("Game/Ga_start.png");
        const auto& route = scene->waypointsA;
        if (route.size() >= 2 && route[1]->position.x < route[0]->position.x) image->setFlipX(true);
    } else {
        image = Sprite::createWithSpriteFrameName("Game/Ga_home1.png");
    }
    hpBar = Sprite::createWithSpriteFrameName("Game/Ga_homeHp.png");
    hpBar->setPosition(at + Vec2{0, 60 * s});
    hpBar->setScale(s);
    addChild(hpBar.get(), 1);
    for (int i = 0; i < 10; ++i) {
        RefPtr<Sprite> pip = Sprite::createWithSpriteFrameName("Game/Ga_homeHpc.png");
        // In the bar's own units, since the bar's scale carries over to its pips; the tag is what
        // removehp finds a pip by.
        pip->setPosition(7.0f * i + 6.7f, 7.5f);
        hpBar->addChild(pip.get(), 1, i);
    }
    image->setPosition(at);
    image->setScale(s);
    addChild(image.get(), 0);
    scene->addChild(this, 5);
    for (bool& shown : stageShown) shown = false;
    scheduleUpdate();
}

// A drop of several points is caught up stage by stage: from 10 to 7 it takes pips 9, 8 and 7,
// leaving seven, and ends on picture 4. Stages already shown are skipped, so the same k can come
// every tick.
void Home::removehp(int k) {
    for (int j = 9; j >= k && j >= 0; --j) {
        if (stageShown[j]) continue;
        stageShown[j] = true;
        hpBar->removeChildByTag(j);
        Audio::instance().playEffect("Music/home.mp3", false);
        // Stage j shows picture 11 - j: "Game/Ga_home2.png" at 9 points ... 10 at 1.
        if (j >= 1 && !scene->isAttackLevel()) image->setSpriteFrame(formatName("Game/Ga_home%d.png", 11 - j));
    }
}

void Home::update(float) {
    if (scene->battleOver() || scene->menuOpen) return;
    react();
}

void Home::react() {
    if (!scene->isAttackLevel() && hp <= 2 && !scene->alarmPlaying) {
        scene->alarmSoundId = int(Audio::instance().playEffect("Music/palpitation.mp3", true));
        scene->alarmPlaying = true;
    }
    if (hp >= 1 && hp <= 9) removehp(hp);
}

void Home::GameEnd() {
    react();
    // react passes on only 1 to 9 points, so stage 0, the last pip, goes here.
    removehp(0);
    unscheduleUpdate();
}

int Home::stagesApplied() const {
    int n = 0;
    for (bool shown : stageShown) n += shown;
    return n;
}
