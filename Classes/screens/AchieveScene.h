// AchieveScene: the achievements screen: the common frame, the close button back to the
// level map and the list of the 24 achievements (AchieveTableView).
#pragma once

#include "base/Ref.h"
#include "input/Touch.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

class AchieveTableView;

class AchieveScene : public engine::Layer {
public:
    // 1 while the close button is pressed, -1 otherwise.
    static int buttonid3;

    static engine::RefPtr<engine::Scene> Achieve();
    static engine::RefPtr<AchieveScene> create();
    bool init() override;

    void achieveCloseCallback();

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    // Back does what the close button does.
    void onBackKey() override;

    engine::Sprite* closeButton = nullptr;
    AchieveTableView* list = nullptr;

protected:
    AchieveScene() = default;
    friend engine::RefPtr<AchieveScene> engine::makeInit<AchieveScene>();
};
