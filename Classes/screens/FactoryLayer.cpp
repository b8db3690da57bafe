/*
 * Builds one carousel page, either the material stock or a single tower type, and carries out the
 * making of that tower. The page's tag picks which, so it must be set before initfactory. Each
 * frame update copies the saved stock into the numbers and tints them. A press is remembered in
 * buttonid4 and acts only if released on the same button; making then either pays and saves, or
 * opens the not-enough dialog. While that dialog is open it takes the page's touches, and the
 * flags in ScreenState tell the rest of the workshop about it.
 */
#include "screens/FactoryLayer.h"
#include "data/SceneBuilders.h"

#include "data/Achievement.h"
#include "screens/FactoryScene.h"
#include "data/GameData.h"
#include "data/ScreenState.h"
#include "data/Names.h"
#include "widgets/Picture.h"
#include "widgets/PromptBox.h"
#include "widgets/RectNumber.h"
#include "widgets/ScrollView.h"
#include "widgets/ScreenFrame.h"
#include "widgets/VisibleRect.h"
#include "base/Color.h"
#include "director/Director.h"
#include "scene/Scene.h"

using namespace engine;

// One value for all pages, so each end of a touch puts it back to -1; a leftover 1 would let a
// later release over a button make a tower.
int FactoryLayer::buttonid4 = -1;

namespace {

// What each tower type needs to be made: three material kinds and their amounts.
constexpr int kKinds[10][3] = {{2, 3, 5}, {1, 2, 3}, {1, 2, 3}, {1, 2, 5}, {1, 2, 3},
                               {1, 3, 5}, {3, 4, 5}, {3, 4, 5}, {3, 4, 5}, {3, 4, 5}};
// Read column by column with kKinds: type 1 takes 10 of kind 2, 10 of kind 3 and 4 of kind 5. The
// kinds within a row must differ, because each is checked against the stock on its own.
constexpr int kAmounts[10][3] = {{10, 10, 4}, {1, 1, 1}, {5, 5, 5},   {8, 8, 3},    {1, 1, 1},
                                 {10, 12, 5}, {14, 10, 6}, {16, 12, 7}, {18, 14, 8}, {20, 16, 10}};

// Indexed by kind - 1, in the same order as GameData's Material.
constexpr const char* kMaterialPictures[5] = {"Check/Sh_huoyao2.png", "Check/Sh_jingtie2.png",
                                              "Check/Sh_kuangshi2.png", "Check/Sh_mutou2.png",
                                              "Check/Sh_tuzhi2.png"};

// Page 0: the material row and the stock under it.
constexpr float kStockX[5] = {-234, -121, -2, 114, 231};
// Kept apart from kStockX because the numbers do not sit exactly under their pictures: the last is
// at 237, its picture at 231.
constexpr float kStockNumberX[5] = {-235, -121, 0, 117, 237};

// A tower page's parts around the tower picture.
constexpr Vec2 kTower{-163, 130}, kPlate{-163, 110}, kName{120, 175}, kText{120, 115};
// FactoryGuide.cpp repeats this offset in buttonPlace(); change both together, or the pointing
// hand misses the button.
constexpr Vec2 kButton{-163, -153};
constexpr float kRowY[3] = {40, -40, -120};
constexpr float kRowMaterialX = 0, kRowStockX = 90, kRowBarX = 150, kRowNeedX = 210;

constexpr Color3B kShort{255, 90, 70}, kUnpaid{140, 140, 140};

}  // namespace

RefPtr<FactoryLayer> FactoryLayer::FactoryScroll() { return makeInit<FactoryLayer>(); }

bool FactoryLayer::init() {
    if (!Layer::init()) return false;
    for (int t = 0; t < 10; ++t)
        for (int r = 0; r < 3; ++r) {
            kinds[t][r] = kKinds[t][r];
            amounts[t][r] = kAmounts[t][r];
        }
    return true;
}

// Swaps 1 and 5 so that the first tower page offers type 5, which costs just one each of kinds 1,
// 2 and 3. That is the page the guide leads to.
int FactoryLayer::typeOfPage(int tag) {
    if (tag == 1) return 5;
    if (tag == 5) return 1;
    return tag;
}

const int* FactoryLayer::kindsOf(int type) { return kKinds[type - 1]; }
const int* FactoryLayer::amountsOf(int type) { return kAmounts[type - 1]; }

void FactoryLayer::initfactory(FactoryScene* screen) {
    screen_ = screen;
    // Turns the type into an array index: tag 1 gives type 5 and so 4, tag 5 gives 0. A tag
    // outside 1 ... 10 falls back to the stock page.
    towerType = tag() >= 1 && tag() <= 10 ? typeOfPage(tag()) - 1 : -1;
    if (towerType < 0) buildStockPage();
    else buildTowerPage();
    scheduleUpdate();
}

void FactoryLayer::initMaterialwithtype(int kind, Vec2 point) {
    // A kind out of range draws nothing rather than reading past the picture table.
    if (kind < 1 || kind > 5) return;
    Picture::place(this, kMaterialPictures[kind - 1], point, 2, ScreenFrame::scale());
}

RectNumber* FactoryLayer::addNumber(int value, Vec2 at) {
    RefPtr<RectNumber> n = RectNumber::create();
    n->setNumber(value, "Check/Fa_num.png", 2, false);
    n->setScale(ScreenFrame::scale());
    n->setPosition(at);
    addChild(n.get(), 3);
    return n.get();
}

void FactoryLayer::buildStockPage() {
    const float S = ScreenFrame::scale();
    const Vec2 c = VisibleRect::center();
    const GameData& d = *GameData::sharedDate();
    Picture::place(this, "Check/Fa_tubiao2.png", c, 0, S);
    for (int k = 1; k <= 5; ++k) {
        initMaterialwithtype(k, c + Vec2(kStockX[k - 1], -117) * S);
        stockNumbers[k - 1] = addNumber(d.Material[k - 1], c + Vec2(kStockNumberX[k - 1], -158) * S);
    }
}

void FactoryLayer::buildTowerPage() {
    const float S = ScreenFrame::scale();
    const Vec2 c = VisibleRect::center();
    const GameData& d = *GameData::sharedDate();
    // File names count types from 1, the arrays from 0.
    const int t = towerType + 1;
    Picture::place(this, "Check/Fa_tubiao.png", c, 0, S);
    Picture::place(this, "Check/FA/Fa_diban.png", c + kPlate * S, 1, S);
    Picture::place(this, formatName("Check/FA/Fa_T%d.png", t), c + kTower * S, 2, S);
    Picture::place(this, formatName("Check/FA/Fa_Tc%d.png", t), c + kName * S, 1, S);
    Picture::place(this, formatName("Check/FA/Fa_Tt%d.png", t), c + kText * S, 1, S);
    for (int r = 0; r < 3; ++r) {
        const int kind = kinds[towerType][r];
        initMaterialwithtype(kind, c + Vec2(kRowMaterialX, kRowY[r]) * S);
        // Kept in stockNumbers for update() to refresh; the needed amount further right is not
        // kept, as it stays the same.
        stockNumbers[r] = addNumber(d.Material[kind - 1], c + Vec2(kRowStockX, kRowY[r]) * S);
        Picture::place(this, "Check/FA/Fa_mh.png", c + Vec2(kRowBarX, kRowY[r]) * S, 2, S);
        addNumber(amounts[towerType][r], c + Vec2(kRowNeedX, kRowY[r]) * S);
    }
    manufactureButton = Picture::button(Picture::place(
        this, manufactured() ? "Check/Fa_nobuild.png" : "Check/Fa_zhizao.png", c + kButton * S, 2, S));
}

bool FactoryLayer::manufactured() const {
    // The first test keeps page 0, whose towerType is -1, from indexing isTower.
    return towerType >= 0 && GameData::sharedDate()->isTower[towerType];
}

void FactoryLayer::update(float) {
    const GameData& d = *GameData::sharedDate();
    bool payable = true;
    for (int i = 0; i < 5; ++i) {
        // Also the bound for tower pages: they fill three of the five entries, and the null ones
        // keep i from running past the three columns of kinds.
        if (!stockNumbers[i]) continue;
        const int kind = towerType < 0 ? i + 1 : kinds[towerType][i];
        stockNumbers[i]->UpdateNumber(d.Material[kind - 1]);
        if (towerType < 0) continue;
        // A stock short of what the type needs shows in red.
        const bool short_ = d.Material[kind - 1] < amounts[towerType][i];
        stockNumbers[i]->setColor(short_ ? kShort : Color3B::white());
        // One short row is enough to make the whole tower unpayable.
        payable = payable && !short_;
    }
    // Make is greyed while the stock does not pay for it (a press still says why).
    if (manufactureButton) manufactureButton->setColor(payable || manufactured() ? Color3B::white() : kUnpaid);
}

// --- manufacture ----------------------------------------------------------------------

void FactoryLayer::factoryRcallback() {
    if (towerType < 0 || manufactured()) return;
    GameData* data = GameData::sharedDate();
    const int* need = amounts[towerType];
    const int* kind = kinds[towerType];
    // All three rows are checked before anything is taken. With 1, 0 and 3 in stock for type 5,
    // the second row opens the dialog and the stock stays whole.
    for (int r = 0; r < 3; ++r) {
        if (data->Material[kind[r] - 1] < need[r]) {
            openDialog();
            return;
        }
    }
    // The unlock and its price go into the store together.
    data->isTower[towerType] = true;
    for (int r = 0; r < 3; ++r) data->Material[kind[r] - 1] -= need[r];
    data->saveData();
    // The guide speaks first, so that the prompts rise above its words.
    if (data->needNovice) screen_->guideManufactured();
    PromptBox::slideIn(screen_ ? static_cast<Node*>(screen_) : this, {{"Check/Fa_build.png", {430, 45}}},
                       &FactoryLayer::removebuilding);
    Picture::show(manufactureButton, "Check/Fa_nobuild.png");
    Achievement::grant(8);
    bool all = true;
    // The second achievement waits until no entry of isTower is left unset.
    for (bool t : data->isTower) all = all && t;
    if (all) Achievement::grant(19);
    // onTouchEnded leaves this flag set when it acts, so it is let go here; on the short path the
    // dialog keeps it until it closes.
    ScreenState::shared().pageButtonHeld = false;
}

void FactoryLayer::removebuilding(Node* node) {
    if (node) node->removeFromParent();
}

// --- the not-enough dialog ------------------------------------------------------------

void FactoryLayer::openDialog() {
    const float S = VisibleRect::screenScale();
    const Vec2 c = VisibleRect::center();
    // Hung on the running scene, not the page, so that it lies above the whole workshop; the page
    // is the fallback host.
    Scene* scene = Director::instance().runningScene();
    Node* host = scene ? static_cast<Node*>(scene) : this;
    // While this is set, the workshop refuses presses on its close button and sends Back to the
    // dialog.
    ScreenState::shared().confirmDialogOpen = true;
    dialogDim = ColorLayer::create(Color4B{0, 0, 0, 200});
    host->addChild(dialogDim.get(), 30);
    dialogFrame = Picture::sprite("TS_frame.png");
    dialogFrame->setScale(S);
    dialogFrame->setPosition(c);
    host->addChild(dialogFrame.get(), 31);
    // Scale 1 in the frame's own coordinates, because the frame already carries S.
    Picture::place(dialogFrame.get(), "TS_framec.png", {299, 166}, 1, 1);
    dialogOk = Picture::sprite("TS_ok.png");
    Picture::button(dialogOk.get());
    dialogOk->setScale(S);
    dialogOk->setPosition(c + Vec2(110, -81) * S);
    host->addChild(dialogOk.get(), 32);
    dialogClose = Picture::sprite("Check/Fa_exit.png");
    Picture::button(dialogClose.get());
    dialogClose->setScale(0.7f * S);
    dialogClose->setPosition(c + Vec2(200, 98) * S);
    host->addChild(dialogClose.get(), 32);
}

// Takes the parts off their host and drops the references. A null dialogFrame is what marks the
// dialog as closed, so touches go to the page again. The ScreenState flags are left to the
// callers.
void FactoryLayer::closeDialog() {
    for (Node* n : {static_cast<Node*>(dialogDim.get()), static_cast<Node*>(dialogFrame.get()),
                    static_cast<Node*>(dialogOk.get()), static_cast<Node*>(dialogClose.get())})
        if (n) n->removeFromParent();
    dialogDim.reset();
    dialogFrame.reset();
    dialogOk.reset();
    dialogClose.reset();
}

bool FactoryLayer::closeDialogByBack() {
    if (!dialogFrame) return false;
    Picture::click();
    closeDialog();
    // Forgets a dialog button still under a finger, so that its release does nothing.
    buttonid4 = -1;
    ScreenState::shared().confirmDialogOpen = false;
    ScreenState::shared().pageButtonHeld = false;
    return true;
}

bool FactoryLayer::dialogTouchBegan(Vec2 p) {
    if (Picture::contains(dialogOk.get(), p)) {
        Picture::show(dialogOk.get(), "TS_okF.png");
        buttonid4 = 2;
        Picture::click();
    } else if (Picture::contains(dialogClose.get(), p)) {
        Picture::show(dialogClose.get(), "Check/Fa_exitF.png");
        buttonid4 = 4;
        Picture::click();
    }
    return true;
}

void FactoryLayer::dialogTouchEnded(Vec2 p) {
    Picture::show(dialogOk.get(), "TS_ok.png");
    Picture::show(dialogClose.get(), "Check/Fa_exit.png");
    // Taken before the reset, since the action needs the button where the press began as well as
    // the place of release.
    const int pressed = buttonid4;
    buttonid4 = -1;
    if (pressed == 2 && Picture::contains(dialogOk.get(), p)) {
        ScreenState::shared().confirmDialogOpen = false;
        ScreenState::shared().pageButtonHeld = false;
        // No more touches may reach the workshop while the shop takes its place.
        screen_->stopTouches();
        ScreenState::shared().shopFromFactory = true;
        SceneBuilders::show(Screen::shop);
    } else if (pressed == 4 && Picture::contains(dialogClose.get(), p)) {
        closeDialog();
        ScreenState::shared().confirmDialogOpen = false;
        ScreenState::shared().pageButtonHeld = false;
    }
}

// --- touches (passed on by the carousel) ----------------------------------------------

bool FactoryLayer::onTouchBegan(Touch* touch) {
    // The touch is accepted but presses nothing while the guide waits for the swipe.
    if (ScreenState::shared().guideSwipePending) return true;
    if (dialogFrame) return dialogTouchBegan(touch->location);
    if (towerType >= 0 && !manufactured() && Picture::contains(manufactureButton, touch->location)) {
        ScreenState::shared().pageButtonHeld = true;
        Picture::show(manufactureButton, "Check/Fa_zhizaoF.png");
        Picture::click();
        buttonid4 = 1;
    }
    return true;
}

void FactoryLayer::onTouchEnded(Touch* touch) {
    if (ScreenState::shared().guideSwipePending) return;
    if (dialogFrame) return dialogTouchEnded(touch->location);
    if (manufactureButton && !manufactured()) Picture::show(manufactureButton, "Check/Fa_zhizao.png");
    // Sliding off the button before letting go restores its look but makes nothing.
    const bool act = buttonid4 == 1 && Picture::contains(manufactureButton, touch->location);
    buttonid4 = -1;
    if (act) factoryRcallback();
    else ScreenState::shared().pageButtonHeld = false;
}

// A cancelled touch lets go of the pressed button and makes nothing; an open dialog stays.
void FactoryLayer::onTouchCancelled(Touch*) {
    buttonid4 = -1;
    // Returns before pageButtonHeld is cleared, as the open dialog still needs it.
    if (dialogFrame) {
        Picture::show(dialogOk.get(), "TS_ok.png");
        Picture::show(dialogClose.get(), "Check/Fa_exit.png");
        return;
    }
    if (manufactureButton && !manufactured()) Picture::show(manufactureButton, "Check/Fa_zhizao.png");
    ScreenState::shared().pageButtonHeld = false;
}
