/*
 * Awards an achievement once and announces it on the running scene. grant() marks and saves it in
 * the shared GameData before showPrompt() draws the box, so the award is kept even when no scene
 * is running.
 */
#include "Achievement.h"

#include "Engine.h"
#include "GameData.h"
#include "Names.h"
#include "VisibleRect.h"

using namespace engine;

void Achievement::grant(int k) {
    if (k < 0 || k >= 24) {
        log("Error! achievement %d does not exist (0 ... 23)", k);
        return;
    }
    GameData* data = GameData::sharedDate();
    if (data->isAchieve[k] != 0) return;
    data->isAchieve[k] = 1;
    data->saveData();
    // The pictures count from 1: k = 0 shows Ac_d1.png and k = 23 shows Ac_d24.png.
    showPrompt(k + 1);
}

void Achievement::showPrompt(int number) {
    Scene* scene = Director::instance().runningScene();
    if (!scene) return;
    const float S = VisibleRect::screenScale();
    const Vec2 bottom = VisibleRect::bottom();
    RefPtr<Sprite> box = Sprite::createWithSpriteFrameName("Game/Ga_Promptbox.png");
    box->setScale(S);
    // Held by its top edge, the box starts below the screen at -82 * S, rises to 97 * S, settles
    // at 92 * S, waits and removes itself.
    box->setAnchorPoint({0.5f, 1});
    box->setPosition(bottom + Vec2{0, -82 * S});
    RefPtr<Sprite> picture = Sprite::create(formatName("Check/AC/Ac_d%d.png", number));
    picture->setPosition(200, 45);
    box->addChild(picture.get());
    RefPtr<Sprite> label = Sprite::createWithSpriteFrameName("Check/AC/Ac_d.png");
    label->setPosition(550, 45);
    box->addChild(label.get());
    scene->addChild(box.get(), 25);
    box->runAction(Sequence::create({MoveTo::create(0.7f, bottom + Vec2{0, 97 * S}),
                                     MoveTo::create(0.1f, bottom + Vec2{0, 92 * S}),
                                     DelayTime::create(3), RemoveSelf::create()}).get());
}
