// ShopLayer: one page of the material shop: one material kind, the size of its pack and the
// buy button; a purchase adds the pack to the stock at once and is announced. The carousel
// owns the page and passes it its touches.
#pragma once

#include "base/Ref.h"
#include "input/Touch.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

class ShopLayer : public engine::Layer {
public:
    // 1 while a buy button is pressed, -1 otherwise.
    static int buttonid7;

    static engine::RefPtr<ShopLayer> ShopScroll();
    // Builds the page for its tag (0 ... 4: material kinds 1 ... 5).
    void initshop();

    // The pack a page sells.
    static int packSize(int page);

    void shopBcallback();
    static void removehaving(engine::Node* node);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    engine::Sprite* buyButton = nullptr;

protected:
    ShopLayer() = default;
    friend engine::RefPtr<ShopLayer> engine::makeInit<ShopLayer>();
};
