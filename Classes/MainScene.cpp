/*
 * Puts up a plain background and note under screen code 1. Main() sets the code before create()
 * runs init(), which reads the saved progress before it places the pictures.
 */
#include "MainScene.h"

#include "GameData.h"
#include "SceneBuilders.h"
#include "VisibleRect.h"
#include "scene/Label.h"

using engine::RefPtr;

RefPtr<engine::Scene> MainScene::Main() {
    GameData::sharedDate()->currentScreen = 1;
    return SceneBuilders::sceneWith(create().get());
}

RefPtr<MainScene> MainScene::create() { return engine::makeInit<MainScene>(); }

bool MainScene::init() {
    if (!Layer::init()) return false;
    // The seed comes from the clock, so each new layer restarts the random sequence from the
    // current time.
    engine::seedRandom(static_cast<uint32_t>(engine::wallClockNow()));
    GameData::sharedDate()->readData();
    // The menu's own background, and a plain note so nobody takes this for the menu.
    const float S = VisibleRect::screenScale();
    RefPtr<engine::Sprite> background = engine::Sprite::create("Main/Ma_background.png");
    background->setScale(S);
    background->setPosition(VisibleRect::center());
    addChild(background.get(), 0);
    RefPtr<engine::Label> note = engine::Label::create("Main menu: not built yet", "Thonburi", 40 * S);
    note->setPosition(VisibleRect::center());
    // Depth 1 keeps the note above the background at depth 0.
    addChild(note.get(), 1);
    return true;
}
