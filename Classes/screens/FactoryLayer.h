// FactoryLayer: one page of the workshop's carousel. Page 0 lists the material stock; pages
// 1 ... 10 show one tower type each (in the order 5, 2, 3, 4, 1, 6 ... 10) with its three
// requirements and the manufacture button, and open the not-enough dialog when the stock
// falls short. The carousel owns the page and passes it its touches; the page owns its
// sprites and the dialog's (added to the running scene while it is open).
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"
#include "input/Touch.h"
#include "scene/ColorLayer.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

class FactoryScene;
class RectNumber;

class FactoryLayer : public engine::Layer {
public:
    // What the current touch pressed: 1 manufacture, 2 OK, 4 close, -1 nothing.
    static int buttonid4;

    static engine::RefPtr<FactoryLayer> FactoryScroll();
    bool init() override;
    // Builds the page for its tag (0 ... 10) on `screen`.
    void initfactory(FactoryScene* screen);

    // The tower type (1 ... 10) a page shows: tag 1 type 5, tag 5 type 1, others the tag.
    static int typeOfPage(int tag);
    // What tower type t (1 ... 10) needs: three kinds (1 ... 5) and their amounts.
    static const int* kindsOf(int type);
    static const int* amountsOf(int type);

    void initMaterialwithtype(int kind, engine::Vec2 point);
    void factoryRcallback();
    static void removebuilding(engine::Node* node);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void update(float dt) override;
    // The Back key with the not-enough dialog open: the dialog closes, as its close button
    // closes it. False when no dialog is open.
    bool closeDialogByBack();

    int towerType = -1;  // 0 ... 9 on tower pages, -1 on page 0
    int kinds[10][3] = {};
    int amounts[10][3] = {};
    engine::Sprite* manufactureButton = nullptr;
    RectNumber* stockNumbers[5] = {};  // five on page 0, three on a tower page
    engine::RefPtr<engine::ColorLayer> dialogDim;
    engine::RefPtr<engine::Sprite> dialogFrame, dialogOk, dialogClose;

protected:
    FactoryLayer() = default;
    friend engine::RefPtr<FactoryLayer> engine::makeInit<FactoryLayer>();

private:
    void buildStockPage();
    void buildTowerPage();
    RectNumber* addNumber(int value, engine::Vec2 at);
    bool manufactured() const;
    void openDialog();
    void closeDialog();
    bool dialogTouchBegan(engine::Vec2 p);
    void dialogTouchEnded(engine::Vec2 p);

    FactoryScene* screen_ = nullptr;  // the workshop that holds the carousel holding this page
};
