// The material shop and the achievements list through touches on the headless host: packs
// per page, the purchase counters and their achievements, a press that slides off the buy
// button, the rows by state and the claim of a reward.
#include "screens/AchieveScene.h"
#include "data/ScreenState.h"
#include "data/LoadedResources.h"
#include "screens/AchieveTableView.h"
#include "FrontEndFixture.h"
#include "widgets/Picture.h"
#include "widgets/ScrollView.h"
#include "screens/ShopLayer.h"
#include "screens/ShopScene.h"
#include "widgets/VisibleRect.h"
#include "director/Director.h"
#include "input/TouchDispatcher.h"
#include "scene/MenuItem.h"
#include "scene/TableViewCell.h"
#include "store/Settings.h"

using namespace engine;

namespace {

// SetUp enters through the map's own shop button, so each test begins on the shop's first page. A
// fatal failure in SetUp keeps the test body from running.
class Shop : public FrontEnd {
protected:
    void SetUp() override {
        FrontEnd::SetUp();
        toLevelMap();
        tapOn("Check/Ch_shop.png");
        ASSERT_TRUE(waitForScreen("ShopScene", 0.1));
        effects();
    }
    // Looked up again at each call, so no pointer is kept across a change of screen.
    ScrollView* carousel() const { return layer<ShopScene>()->carousel; }
    // Swipes left from the centre by a quarter of the right edge's x, then runs 15 frames so that
    // the carousel has settled before currentPage is read.
    void nextPage() {
        const Vec2 c = VisibleRect::center();
        drag(c, c - Vec2(VisibleRect::right().x / 4, 0), 10);
        frames(15);
    }
    void buy() { tapOn("Check/Sh_buy.png"); }
};

TEST_F(Shop, EachPageSellsItsPackAndEveryPurchaseIsSaved) {
    EXPECT_TRUE(data->mapNovice1);
    ASSERT_EQ(carousel()->pageCount, 5);
    // Page k adds to Material[k]: with an empty stock, one purchase on page 2 makes Material[2] 3.
    const int packs[5] = {5, 5, 3, 3, 2};
    for (int page = 0; page < 5; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(ShopLayer::packSize(page), packs[page]);
        ASSERT_EQ(carousel()->currentPage, page);
        const int before = data->Material[page];
        buy();
        EXPECT_EQ(data->Material[page], before + packs[page]);
        // buyshop counts purchases over all pages, not per page; with one purchase on each, it is
        // 3 after page 2.
        EXPECT_EQ(data->buyshop, page + 1);
        // Reloading first makes the checks read what was stored, not values still in memory. The
        // default -1 cannot pass for a real count.
        Settings::instance().reload();
        EXPECT_EQ(Settings::instance().getInt("Material" + std::to_string(page), -1), before + packs[page]);
        EXPECT_EQ(Settings::instance().getInt("buyshop", -1), page + 1);
        if (page < 4) nextPage();
    }
    // Checked again after the last purchase, to show that no page added to another page's
    // material.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(data->Material[k], packs[k]);
}

TEST_F(Shop, TheFirstPurchaseGrantsAchievementNineAndTheTenthAchievementEighteen) {
    // Going on to 12 covers both sides of the threshold: achievement 18 is still 0 at n = 9, turns
    // 1 at n = 10 and stays 1 at 11 and 12.
    for (int n = 1; n <= 12; ++n) {
        buy();
        EXPECT_EQ(data->isAchieve[9], 1) << n;
        EXPECT_EQ(data->isAchieve[18], n >= 10 ? 1 : 0) << n;
    }
    // Twelve packs of 5 from page 0.
    EXPECT_EQ(data->Material[0], 60);
    frames(50);
    EXPECT_EQ(find("Check/Sh_gmcg.png").empty(), false);  // the purchase's prompt
}

TEST_F(Shop, APressThatSlidesOffTheBuyButtonBuysNothingAndFreesTheCarousel) {
    const Vec2 button = centreOf("Check/Sh_buy.png");
    down(button);
    EXPECT_TRUE(ScreenState::shared().pageButtonHeld);
    EXPECT_EQ(find("Check/Sh_buyF.png").size(), 1u);
    // The finger leaves the button before it lifts, so the release lands 150 above it and must not
    // count as a purchase.
    move(button + Vec2(0, 150));
    up(button + Vec2(0, 150));
    frames(15);
    EXPECT_EQ(data->Material[0], 0);
    EXPECT_EQ(data->buyshop, 0);
    EXPECT_FALSE(ScreenState::shared().pageButtonHeld);
    EXPECT_EQ(find("Check/Sh_buyF.png").size(), 0u);
    // The swipe proves that the carousel really moves again, beyond the flag being cleared.
    nextPage();
    EXPECT_EQ(carousel()->currentPage, 1);
}

TEST_F(Shop, ACancelledPressBuysNothingAndFreesTheCarousel) {
    down(centreOf("Check/Sh_buy.png"));
    ASSERT_TRUE(ScreenState::shared().pageButtonHeld);
    // No touch up follows here, so the cancel alone has to release the button and the flag.
    Director::instance().touchDispatcher().touchCancelled();
    frames(15);
    EXPECT_EQ(data->buyshop, 0);
    EXPECT_FALSE(ScreenState::shared().pageButtonHeld);
    EXPECT_TRUE(find("Check/Sh_buyF.png").empty());
    nextPage();
    EXPECT_EQ(carousel()->currentPage, 1);
}

TEST_F(Shop, CloseGoesBackToTheLevelMap) {
    tapOn("Check/Fa_exit.png");
    ASSERT_TRUE(waitForScreen("CheckMapScene", 0.1));
    EXPECT_TRUE(LoadedResources::shared().mapMusicOn);  // the map's music plays on
}

// SetUp stops at the level map, so that a test can set isAchieve and Material before open() builds
// the rows from them.
class Achievements : public FrontEnd {
protected:
    void SetUp() override {
        FrontEnd::SetUp();
        toLevelMap();
    }
    // Goes straight to the scene without a tap on the map. The ASSERT leaves only this function,
    // not the calling test.
    void open() {
        Director::instance().replaceScene(AchieveScene::Achieve().get());
        frames(1);
        ASSERT_NE(list(), nullptr);
        // The result is dropped here; later checks expect effects() to hold only sounds made after
        // opening.
        effects();
    }
    AchieveTableView* list() const { return layer<AchieveScene>() ? layer<AchieveScene>()->list : nullptr; }
    // Scrolls the list so that row k is in view.
    void show(int k) {
        // Each row counts 112 scaled units and the row before k stays in view: row 23 gives 22 *
        // 112 = 2464 times the scale. Row 0 would give a negative offset, which max turns into 0.
        const float S = VisibleRect::screenScale();
        list()->table->setScrollOffset(std::max(0.0f, float(k - 1) * 112 * S));
    }
    // The button sits two levels below the cell, so the search goes through the children's
    // children. Null means either that the table has no cell for the row or that the row has no
    // button.
    MenuItem* claimButton(int k) const {
        TableViewCell* row = list()->table->cellAtIndex(size_t(k));
        if (!row) return nullptr;
        for (const auto& part : row->children())
            for (const auto& inner : part->children())
                if (auto* item = dynamic_cast<MenuItem*>(inner)) return item;
        return nullptr;
    }
};

TEST_F(Achievements, RowsShowTheirStateAndOnlyReachedOnesCanBeClaimed) {
    // The three states side by side: 0 is not reached, 1 is reached and can be claimed, 2 is
    // already claimed.
    data->isAchieve[0] = 0;
    data->isAchieve[1] = 1;
    data->isAchieve[2] = 2;
    open();
    EXPECT_TRUE(data->mapNovice2);
    EXPECT_EQ(claimButton(0), nullptr);
    ASSERT_NE(claimButton(1), nullptr);
    EXPECT_EQ(claimButton(1)->tag(), 1);
    EXPECT_EQ(claimButton(2), nullptr);
    EXPECT_EQ(find("Check/Ac_lingqu.png").size(), 1u);
    EXPECT_EQ(find("Check/Ac_yilingqu.png").size(), 1u);
    EXPECT_GE(find("Check/Ac_lingquNO.png").size(), 1u);
    // A touch on a row that is not reached does nothing.
    const int before = data->Material[2];
    tap(centreOf("Check/Ac_lingquNO.png"));
    EXPECT_EQ(data->Material[2], before);
    EXPECT_EQ(data->isAchieve[0], 0);
}

TEST_F(Achievements, ClaimingAchievementTwentyThreePaysTenOfKindFourOnce) {
    data->isAchieve[23] = 1;
    // Starting from 4 instead of 0 shows that the reward is added to the stock: 4 + 10 = 14.
    data->Material[3] = 4;
    open();
    show(23);
    MenuItem* claim = claimButton(23);
    ASSERT_NE(claim, nullptr);
    // The point is worked out once, so the second tap below hits the same spot after the claim.
    const Vec2 at = claim->convertToWorldSpace(Vec2(claim->contentSize().width / 2, claim->contentSize().height / 2));
    tap(at);
    EXPECT_EQ(data->isAchieve[23], 2);
    EXPECT_EQ(data->Material[3], 14);
    EXPECT_EQ(effects(), std::vector<std::string>{"Music/click.mp3"});
    // The claimed row keeps its button, disabled and with the other picture; only a newly built
    // list leaves it out.
    EXPECT_FALSE(claim->isEnabled());
    EXPECT_EQ(Picture::nameOf(claim), "Check/Ac_yilingqu.png");
    Settings::instance().reload();
    EXPECT_EQ(Settings::instance().getInt("isAchieve23", -1), 2);
    EXPECT_EQ(Settings::instance().getInt("Material3", -1), 14);
    tap(at);
    claim->activate();  // even the callback itself pays once only
    EXPECT_EQ(data->Material[3], 14);
    frames(50);
    EXPECT_EQ(find("Check/AC/Ac_cglq.png").size(), 1u);
    // Opened again, the row shows the reward as taken.
    open();
    show(23);
    // Looked up afresh, because claim points into the list that open() has replaced.
    EXPECT_EQ(claimButton(23), nullptr);
}

// A drag that starts on a claim button scrolls the list and claims nothing.
TEST_F(Achievements, ADragFromAClaimButtonScrollsTheListAndClaimsNothing) {
    data->isAchieve[1] = 1;
    open();
    MenuItem* claim = claimButton(1);
    ASSERT_NE(claim, nullptr);
    const Vec2 at = claim->convertToWorldSpace(Vec2(claim->contentSize().width / 2, claim->contentSize().height / 2));
    drag(at, at + Vec2(0, 150), 10);
    // The drag covers 150; asking for more than 100 leaves room for the part that does not scroll.
    EXPECT_GT(list()->table->scrollOffset(), 100);
    EXPECT_EQ(data->isAchieve[1], 1);
    EXPECT_TRUE(effects().empty());
    // Every row can be reached; the last one shows at the bottom.
    list()->table->setScrollOffset(1e6f);
    frames(1);
    EXPECT_NE(list()->table->cellAtIndex(23), nullptr);
}

TEST_F(Achievements, CloseGoesBackToTheLevelMap) {
    open();
    tapOn("Check/Fa_exit.png");
    ASSERT_TRUE(waitForScreen("CheckMapScene", 0.1));
}

}  // namespace
