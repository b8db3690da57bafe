// FactoryScene: the tower workshop. A frame, a close button, the page dots and a carousel
// of eleven FactoryLayer pages (the material stock, then one tower type each). Entered from
// the level map (closing goes back there) or pushed over a battle (closing pops back to it,
// the battle's tower atlases following what has been made). During the guided first play it
// hosts the guide's workshop steps.
#pragma once

#include <memory>

#include "base/Ref.h"
#include "input/Touch.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

class FactoryGuide;
class ScrollView;

class FactoryScene : public engine::Layer {
public:
    // 1 while the close button is pressed, -1 otherwise.
    static int buttonid2;

    static engine::RefPtr<engine::Scene> Factory();
    static engine::RefPtr<FactoryScene> create();
    bool init() override;

    void factoryCloseCallback();
    // The guided first play's step after the guided manufacture.
    void guideManufactured();
    // The screen and its carousel take no more touches (it is being left).
    void stopTouches();

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    // Back: the dialog's close, else the screen's (not while the guided first play runs).
    void onBackKey() override;

    engine::Sprite* closeButton = nullptr;
    ScrollView* carousel = nullptr;
    engine::Sprite* pageDot = nullptr;
    std::unique_ptr<FactoryGuide> guide;

protected:
    FactoryScene();
    ~FactoryScene() override;
    friend engine::RefPtr<FactoryScene> engine::makeInit<FactoryScene>();

private:
    // Back over a battle: its tower atlases load or go as the workshop has changed them.
    void followTowerSheets();
};
