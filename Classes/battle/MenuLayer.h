// MenuLayer: the pause menu over a battle (resume, restart, workshop, return to the level
// map). A child of the battle layer (depth 30, tag 9999) with a black veil (`dimLayer`) that
// it puts on the battle layer at depth 19 and takes away when it goes; it owns its frames,
// not `scene`. While it is open the battle stands still.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"
#include "input/Touch.h"
#include "scene/ColorLayer.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

class GameScene;

class MenuLayer : public engine::Layer {
public:
    static constexpr int kTag = 9999;

    static engine::RefPtr<MenuLayer> create();
    bool init() override;

    GameScene* scene = nullptr;
    engine::RefPtr<engine::Sprite> resumeFrame;
    engine::RefPtr<engine::Sprite> againFrame;
    engine::RefPtr<engine::Sprite> workshopFrame;
    engine::RefPtr<engine::Sprite> returnFrame;
    engine::RefPtr<engine::ColorLayer> dimLayer;

    // The item a touch began on: 1 resume, 2 restart, 3 workshop, 4 return; -1 none.
    static int buttonid2;

    void initMenu(GameScene* scene);
    void menuResumeCallback();
    void menuAgainCallback();
    void menuOptionCallback();
    void menuReturnCallback();

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    // A cancelled touch lets go of its item without acting.
    void onTouchCancelled(engine::Touch* touch) override;
    // Back from the workshop pushed over the battle: the menu takes touches again.
    void onEnter() override;

protected:
    MenuLayer() = default;
    friend engine::RefPtr<MenuLayer> engine::makeInit<MenuLayer>();

private:
    // The item (1 ... 4) under a screen point, or -1.
    int itemAt(engine::Vec2 screen) const;
    // The frames in item order 1 ... 4.
    engine::Sprite* frame(int item) const;
    bool guided() const;
    void restoreFrames();
    bool workshopShown_ = false;
};
