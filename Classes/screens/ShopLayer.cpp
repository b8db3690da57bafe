/*
 * Builds one shop page from the table row chosen by the node's tag and runs its buy button. The
 * tag must be set before initshop, and it is also the index of the material that a purchase
 * raises. A press on the button sets buttonid7 and pageButtonHeld; the release clears both and
 * buys if the finger is still on the button. A purchase is saved first, then announced and counted
 * towards achievements.
 */
#include "screens/ShopLayer.h"

#include "data/Achievement.h"
#include "data/GameData.h"
#include "data/ScreenState.h"
#include "widgets/Picture.h"
#include "widgets/PromptBox.h"
#include "widgets/RectNumber.h"
#include "widgets/ScreenFrame.h"
#include "widgets/VisibleRect.h"
#include "base/Geometry.h"
#include "base/Log.h"
#include "director/Director.h"
#include "scene/Scene.h"

using namespace engine;

int ShopLayer::buttonid7 = -1;

namespace {

struct Pack {
    const char* picture;
    const char* small;
    // Units added to the stock and drawn on the page; amount is the prompt's picture of the same
    // count, so the two must change together.
    int size;
    const char* amount;  // in the prompt
    const char* promptPicture;
};
// The row index is both the page's tag and the index into Material, so swapping rows would sell
// one material under another's picture.
constexpr Pack kPacks[5] = {
    {"Check/Sh_huoyao.png", "Check/Sh_huoyao2.png", 5, "Check/AC/Ac_x5.png", "Check/AC/Ac_huoyao.png"},
    {"Check/Sh_jingtie.png", "Check/Sh_jingtie2.png", 5, "Check/AC/Ac_x5.png", "Check/AC/Ac_jingtie.png"},
    {"Check/Sh_kuangshi.png", "Check/Sh_kuangshi2.png", 3, "Check/AC/Ac_x3.png", "Check/AC/Ac_kuangshi.png"},
    {"Check/Sh_mutou.png", "Check/Sh_mutou2.png", 3, "Check/AC/Ac_x3.png", "Check/AC/Ac_mutou.png"},
    {"Check/Sh_tuzhi.png", "Check/Sh_tuzhi2.png", 2, "Check/AC/Ac_x2.png", "Check/AC/Ac_tuzhi.png"},
};

bool validPage(int page) { return page >= 0 && page < 5; }

}  // namespace

RefPtr<ShopLayer> ShopLayer::ShopScroll() { return makeInit<ShopLayer>(); }

// Page 2 gives 3; a page outside 0 to 4 gives 0 instead of reading past the table.
int ShopLayer::packSize(int page) { return validPage(page) ? kPacks[page].size : 0; }

void ShopLayer::initshop() {
    // With a tag outside the table the page stays empty and buyButton stays null.
    if (!validPage(tag())) {
        log("ShopLayer: no pack for page %d", tag());
        return;
    }
    const Pack& pack = kPacks[tag()];
    const float S = ScreenFrame::scale();
    const Vec2 c = VisibleRect::center();
    Picture::place(this, "Check/Sh_tubiao.png", c + Vec2(0, -10) * S, 0, S);
    Picture::place(this, pack.picture, c + Vec2(-90, 40) * S, 1, S);
    Picture::place(this, pack.small, c + Vec2(90, 40) * S, 1, S);
    RefPtr<RectNumber> size = RectNumber::create();
    size->setNumber(pack.size, "Check/Sh_num.png", 0, false);
    size->setScale(S);
    size->setPosition(c + Vec2(170, 40) * S);
    addChild(size.get(), 1);
    buyButton = Picture::button(Picture::place(this, "Check/Sh_buy.png", c + Vec2(0, -140) * S, 1, S));
}

void ShopLayer::shopBcallback() {
    if (!validPage(tag())) return;
    const Pack& pack = kPacks[tag()];
    GameData* data = GameData::sharedDate();
    // The pack and the count go into the store together.
    data->Material[tag()] += pack.size;
    data->buyshop += 1;
    data->saveData();
    // Goes on the running scene rather than on this page, so it does not scroll with the carousel;
    // the callback is static and needs no page.
    PromptBox::slideIn(Director::instance().runningScene(),
                       {{"Check/Sh_gmcg.png", {495, 45}}, {pack.promptPicture, {255, 35}}, {pack.amount, {335, 45}}},
                       &ShopLayer::removehaving);
    Achievement::grant(9);
    // The count was raised above, so the tenth purchase (9 becomes 10) is the first to pass.
    if (data->buyshop > 9) Achievement::grant(18);
}

void ShopLayer::removehaving(Node* node) {
    if (node) node->removeFromParent();
}

bool ShopLayer::onTouchBegan(Touch* touch) {
    if (!Picture::contains(buyButton, touch->location)) return true;
    // Both the release and the cancel must clear this again, or the carousel would stay held.
    ScreenState::shared().pageButtonHeld = true;
    Picture::show(buyButton, "Check/Sh_buyF.png");
    Picture::click();
    buttonid7 = 1;
    return true;
}

void ShopLayer::onTouchEnded(Touch* touch) {
    Picture::show(buyButton, "Check/Sh_buy.png");
    // Decided before the id is cleared, so that the purchase starts with the press state already
    // reset.
    const bool act = buttonid7 == 1 && Picture::contains(buyButton, touch->location);
    ScreenState::shared().pageButtonHeld = false;
    buttonid7 = -1;
    if (act) shopBcallback();
}

// A cancelled touch buys nothing and frees the carousel.
void ShopLayer::onTouchCancelled(Touch*) {
    Picture::show(buyButton, "Check/Sh_buy.png");
    ScreenState::shared().pageButtonHeld = false;
    buttonid7 = -1;
}
