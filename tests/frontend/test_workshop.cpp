// The tower workshop through touches on the headless host: its pages, manufacture with the
// stock to the unit, the achievements it grants, the not-enough dialog to the shop and back,
// the way back to a battle that pushed it, and the guided first play's steps.
#include "screens/CheckMapScene.h"
#include "data/ScreenState.h"
#include "data/LoadedResources.h"
#include "screens/FactoryGuide.h"
#include "screens/FactoryLayer.h"
#include "screens/FactoryScene.h"
#include "FrontEndFixture.h"
#include "battle/GameScene.h"
#include "screens/LoadingScene.h"
#include "widgets/Picture.h"
#include "widgets/RectNumber.h"
#include "widgets/ScrollView.h"
#include "widgets/VisibleRect.h"
#include "actions/Actions.h"
#include "director/Director.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Node.h"
#include "store/Settings.h"

using namespace engine;

namespace {

class Workshop : public FrontEnd {
protected:
    void SetUp() override {
        FrontEnd::SetUp();
        toLevelMap();
    }
    void open() {
        tapOn("Check/Ch_factory.png");
        ASSERT_TRUE(waitForScreen("FactoryScene", 0.1));
        effects();
    }
    FactoryScene* workshop() const { return layer<FactoryScene>(); }
    ScrollView* carousel() const { return workshop()->carousel; }
    FactoryLayer* front() const { return dynamic_cast<FactoryLayer*>(carousel()->page(carousel()->currentPage)); }
    // Swipes left page by page until page `n` is in front.
    void toPage(int n) {
        const Vec2 c = VisibleRect::center();
        while (carousel()->currentPage < n) {
            const int before = carousel()->currentPage;
            drag(c, c - Vec2(VisibleRect::right().x / 4, 0), 10);
            frames(15);
            ASSERT_EQ(carousel()->currentPage, before + 1);
        }
    }
    void stock(int a, int b, int c, int d, int e) {
        const int values[5] = {a, b, c, d, e};
        for (int k = 0; k < 5; ++k) data->Material[k] = values[k];
    }
    void make() { tapOn("Check/Fa_zhizao.png"); }
};

TEST(WorkshopTable, PagesShowTheTypesInTheirOrderAndTypesTwoAndFiveCostOneOfTheFirstThreeKinds) {
    const int order[11] = {0, 5, 2, 3, 4, 1, 6, 7, 8, 9, 10};
    for (int tag = 1; tag <= 10; ++tag) EXPECT_EQ(FactoryLayer::typeOfPage(tag), order[tag]) << tag;
    for (int type : {2, 5}) {
        EXPECT_EQ(std::vector<int>(FactoryLayer::kindsOf(type), FactoryLayer::kindsOf(type) + 3), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(std::vector<int>(FactoryLayer::amountsOf(type), FactoryLayer::amountsOf(type) + 3), (std::vector<int>{1, 1, 1}));
    }
    EXPECT_EQ(FactoryLayer::amountsOf(10)[2], 10);
    EXPECT_EQ(FactoryLayer::kindsOf(1)[2], 5);
}

TEST_F(Workshop, EntryRetiresTheMapHintAndTheCarouselHoldsTheStockThenTheTowers) {
    open();
    EXPECT_TRUE(data->mapNovice3);
    Settings::instance().reload();
    EXPECT_TRUE(Settings::instance().getBool("mapNovice3", false));
    ASSERT_EQ(carousel()->pageCount, 11);
    EXPECT_EQ(front()->towerType, -1);
    EXPECT_EQ(find("Check/Fa_yema.png").size(), 11u);
    for (int tag = 1; tag <= 10; ++tag)
        EXPECT_EQ(dynamic_cast<FactoryLayer*>(carousel()->page(tag))->towerType, FactoryLayer::typeOfPage(tag) - 1);
    // The stock numbers follow the store every frame.
    data->Material[2] = 17;
    frames(1);
    EXPECT_EQ(front()->stockNumbers[2]->value, 17);
}

// With exactly what a type needs it is made and the stock is left at 0; one unit short of
// any one kind opens the not-enough dialog and changes nothing.
TEST_F(Workshop, ManufactureTakesExactlyTheRequirementsOrOpensTheDialog) {
    open();
    toPage(2);  // type 2: one each of kinds 1, 2, 3
    for (int shortKind = 1; shortKind <= 3; ++shortKind) {
        SCOPED_TRACE(shortKind);
        stock(1, 1, 1, 4, 4);
        data->Material[shortKind - 1] = 0;
        make();
        EXPECT_TRUE(ScreenState::shared().confirmDialogOpen);
        EXPECT_EQ(find("TS_framec.png").size(), 1u);
        EXPECT_FALSE(data->isTower[1]);
        EXPECT_EQ(data->Material[shortKind - 1], 0);
        EXPECT_EQ(data->Material[3], 4);
        // While it is open, the close button of the workshop does nothing.
        tapOn("Check/Fa_exit.png", 1);
        EXPECT_EQ(screen(), "FactoryScene");
        tapOn("Check/Fa_exit.png", 0);  // the dialog's own close
        EXPECT_FALSE(ScreenState::shared().confirmDialogOpen);
        EXPECT_FALSE(ScreenState::shared().pageButtonHeld);
        EXPECT_TRUE(find("TS_framec.png").empty());
    }
    stock(1, 1, 1, 4, 4);
    make();
    EXPECT_TRUE(data->isTower[1]);
    EXPECT_EQ(std::vector<int>(data->Material, data->Material + 5), (std::vector<int>{0, 0, 0, 4, 4}));
    EXPECT_EQ(Picture::nameOf(front()->manufactureButton), "Check/Fa_nobuild.png");
    EXPECT_FALSE(ScreenState::shared().pageButtonHeld);
    Settings::instance().reload();
    EXPECT_TRUE(Settings::instance().getBool("isTower1", false));
    EXPECT_EQ(Settings::instance().getInt("Material0", -1), 0);
    frames(50);
    EXPECT_EQ(find("Check/Fa_build.png").size(), 1u);  // the prompt box has risen
    // A type made already does nothing, however much stock there is.
    stock(9, 9, 9, 9, 9);
    down(centreOf("Check/Fa_nobuild.png"));
    up(centreOf("Check/Fa_nobuild.png"));
    EXPECT_EQ(data->Material[0], 9);
    EXPECT_FALSE(ScreenState::shared().confirmDialogOpen);
}

TEST_F(Workshop, TheFirstTypeGrantsAchievementEightAndTheTenthAchievementNineteenOnce) {
    open();
    stock(200, 200, 200, 200, 200);
    for (int tag = 1; tag <= 10; ++tag) {
        toPage(tag);
        make();
        ASSERT_TRUE(data->isTower[FactoryLayer::typeOfPage(tag) - 1]) << tag;
        EXPECT_EQ(data->isAchieve[8], tag == 1 ? 1 : 2) << tag;
        EXPECT_EQ(data->isAchieve[19], tag == 10 ? 1 : 0) << tag;
        if (tag == 1) {
            // After the make's own prompt: one prompt shows at a time.
            EXPECT_TRUE(runUntil([&] { return find("Check/AC/Ac_d9.png").size() == 1; }, 10));
            data->isAchieve[8] = 2;  // claimed meanwhile: never reached again
        }
    }
    // Prompts show one at a time: the achievement's comes after the makes' prompts.
    EXPECT_TRUE(runUntil([&] { return find("Check/AC/Ac_d20.png").size() == 1; }, 60));
    Settings::instance().reload();
    EXPECT_EQ(Settings::instance().getInt("isAchieve19", -1), 1);
}

// OK in the not-enough dialog opens the shop, whose close comes back here; closing the
// workshop then goes to the level map.
TEST_F(Workshop, TheNotEnoughDialogLeadsToTheShopAndBack) {
    open();
    stock(0, 0, 0, 0, 0);
    toPage(1);
    make();
    ASSERT_TRUE(ScreenState::shared().confirmDialogOpen);
    tapOn("TS_ok.png");
    ASSERT_TRUE(waitForScreen("ShopScene", 0.1));
    EXPECT_TRUE(ScreenState::shared().shopFromFactory);
    EXPECT_FALSE(ScreenState::shared().confirmDialogOpen);
    EXPECT_FALSE(ScreenState::shared().pageButtonHeld);
    tapOn("Check/Fa_exit.png");
    ASSERT_TRUE(waitForScreen("FactoryScene", 0.1));
    EXPECT_FALSE(ScreenState::shared().shopFromFactory);
    tapOn("Check/Fa_exit.png");
    ASSERT_TRUE(waitForScreen("CheckMapScene", 0.1));
    EXPECT_EQ(ScreenState::shared().currentScreen, 2);
}

// Pushed over a battle (here a plain scene stands in for it), closing pops back to it: the
// level map never shows, the battle's clock runs on, and its tower atlases follow what was
// made.
TEST_F(Workshop, OpenedOverABattleItPopsBackAndTheTowerAtlasesFollow) {
    RefPtr<Scene> battle = Scene::create();
    RefPtr<Node> unit = Node::create();
    battle->addChild(unit.get());
    Director::instance().replaceScene(battle.get());
    frames(1);
    data->curTheme = 1;
    data->curLevel = 2;  // a defence level
    for (bool& t : data->isTower) t = false;
    data->isTower[4] = true;
    LoadedResources::shared().towerSheetLoaded[4] = true;  // type 5's atlas is in, as the battle loaded it
    LoadedResources::shared().towerSheetLoaded[6] = true;  // type 7 is loaded but not made: it goes
    SpriteFrameCache::instance().addSpriteFramesWithFile("Game/T7.plist");
    // The pause menu's way in.
    SpriteFrameCache::instance().addSpriteFramesWithFile("Check/Check2.plist");
    ScreenState::shared().factoryFromBattle = true;
    Director::instance().pushScene(FactoryScene::Factory().get());
    frames(1);
    ASSERT_EQ(screen(), "FactoryScene");

    stock(0, 200, 200, 0, 200);
    toPage(3);  // type 3: kinds 1, 2, 3 ... short of kind 1
    stock(5, 5, 5, 0, 0);
    make();
    ASSERT_TRUE(data->isTower[2]);
    unit->runAction(MoveTo::create(1.0f, {100, 0}).get());  // the battle's clock, paused under the workshop
    frames(10);
    EXPECT_EQ(unit->position(), Vec2(0, 0));
    tapOn("Check/Fa_exit.png");
    frames(1);
    EXPECT_EQ(Director::instance().runningScene(), battle.get());
    EXPECT_EQ(Director::instance().sceneStackDepth(), 1u);
    EXPECT_NE(screen(), "CheckMapScene");
    auto plists = SpriteFrameCache::instance().loadedPlists();
    auto has = [&](const char* p) { return std::find(plists.begin(), plists.end(), p) != plists.end(); };
    EXPECT_TRUE(has("Game/T3.plist"));
    EXPECT_TRUE(has("Game/B3.plist"));  // type 3 shoots with it
    EXPECT_FALSE(has("Game/T7.plist"));
    EXPECT_FALSE(has("Check/Check2.plist"));
    EXPECT_TRUE(LoadedResources::shared().towerSheetLoaded[2] && LoadedResources::shared().effectSheetLoaded);
    EXPECT_FALSE(LoadedResources::shared().towerSheetLoaded[6]);
    frames(30);
    EXPECT_GT(unit->position().x, 0);  // the battle goes on
}

// Over a real battle: the workshop pushed as its pause menu does, a tower made, and back
// to that same battle (its units where they were, its new tower type's atlas loaded).
TEST_F(Workshop, OverARealBattleClosingReturnsToThatBattle) {
    data->needNovice = false;
    for (bool& t : data->isTower) t = false;
    data->isTower[4] = true;
    data->curTheme = 1;
    data->curLevel = 1;
    Director::instance().replaceScene(LoadingScene::Loading(3).get());
    ASSERT_TRUE(waitForScreen("GameScene"));
    GameScene* battle = layer<GameScene>();
    tap(VisibleRect::center());  // the start touch: the waves begin
    ASSERT_TRUE(runUntil([&] { return !battle->enemies.empty(); }, 20));
    const size_t units = battle->enemies.size();
    ASSERT_GT(units, 0u);

    SpriteFrameCache::instance().addSpriteFramesWithFile("Check/Check2.plist");
    ScreenState::shared().factoryFromBattle = true;
    Director::instance().pushScene(FactoryScene::Factory().get());
    frames(1);
    ASSERT_EQ(screen(), "FactoryScene");
    stock(5, 5, 5, 0, 0);
    toPage(2);  // type 2
    make();
    ASSERT_TRUE(data->isTower[1]);
    tapOn("Check/Fa_exit.png");
    frames(1);
    ASSERT_EQ(layer<GameScene>(), battle);
    EXPECT_EQ(battle->enemies.size(), units);
    EXPECT_FALSE(ScreenState::shared().factoryFromBattle);  // the battle has taken its way back in
    EXPECT_TRUE(LoadedResources::shared().towerSheetLoaded[1]);
    auto plists = SpriteFrameCache::instance().loadedPlists();
    EXPECT_NE(std::find(plists.begin(), plists.end(), "Game/T2.plist"), plists.end());
    EXPECT_EQ(std::find(plists.begin(), plists.end(), "Check/Check2.plist"), plists.end());
    frames(60);
    EXPECT_EQ(screen(), "GameScene");  // and no level map ever
}

// The guided first play: the girl's three messages, the swipe to type 5, its manufacture,
// and only then the close button.
TEST_F(Workshop, GuidedFirstPlayLeadsFromTheSwipeToTheFirstTowerAndEndsTheGuide) {
    data->needNovice = true;
    stock(2, 2, 2, 0, 0);
    Director::instance().replaceScene(CheckMapScene::CheckMap().get());
    frames(1);
    tapOn("Check/Ch_factory.png");
    ASSERT_TRUE(waitForScreen("FactoryScene", 0.1));
    FactoryGuide& guide = *workshop()->guide;
    EXPECT_TRUE(ScreenState::shared().guideSwipePending && ScreenState::shared().guideStep1);
    EXPECT_EQ(Picture::nameOf(guide.message), "Novice/No_girl7.png");
    const Vec2 c = VisibleRect::center(), left = c - Vec2(VisibleRect::right().x / 4, 0);

    // Step 1 waits for a touch: it does not scroll.
    drag(c, left, 10);
    EXPECT_EQ(carousel()->currentPage, 0);
    EXPECT_FALSE(ScreenState::shared().guideStep1);
    EXPECT_FALSE(guide.guideLayer->isVisible());
    EXPECT_TRUE(guide.swipeHand->isVisible());
    // The close button does not react during the guided play.
    tapOn("Check/Fa_exit.png");
    EXPECT_EQ(screen(), "FactoryScene");

    frames(15);
    drag(c, left, 10);
    frames(15);
    ASSERT_EQ(carousel()->currentPage, 1);
    EXPECT_FALSE(ScreenState::shared().guideSwipePending);
    EXPECT_TRUE(ScreenState::shared().guideStep2);
    EXPECT_FALSE(guide.swipeHand->isVisible());
    EXPECT_EQ(Picture::nameOf(guide.message), "Novice/No_girl8.png");
    tap(c);
    EXPECT_FALSE(ScreenState::shared().guideStep2);
    ASSERT_NE(guide.buttonBlink, nullptr);
    // From now on the carousel stays on type 5.
    drag(c, left, 10);
    frames(15);
    EXPECT_EQ(carousel()->currentPage, 1);

    effects();
    make();
    EXPECT_TRUE(data->isTower[4]);
    EXPECT_EQ(std::vector<int>(data->Material, data->Material + 3), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(guide.buttonBlink, nullptr);
    EXPECT_TRUE(ScreenState::shared().guideStep3);
    EXPECT_EQ(Picture::nameOf(guide.message), "Novice/No_girl9.png");
    EXPECT_TRUE(data->needNovice);
    tap(c);
    EXPECT_FALSE(ScreenState::shared().guideStep3);
    EXPECT_FALSE(data->needNovice);
    Settings::instance().reload();
    EXPECT_FALSE(Settings::instance().getBool("needNovice", true));
    tapOn("Check/Fa_exit.png");
    ASSERT_TRUE(waitForScreen("CheckMapScene", 0.1));
}

}  // namespace
