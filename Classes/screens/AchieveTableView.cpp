/*
 * Lists the achievements and pays out their rewards. The table view asks this object for the row
 * count, the size and the cells, and buildRow draws each row from the saved isAchieve state: 0 not
 * reached, 1 claimable, 2 taken. A claim goes from the button's tag to ACTableCallback, which
 * changes the state and the material stock, saves both and shows a prompt.
 */
#include "screens/AchieveTableView.h"

#include "data/GameData.h"
#include "data/Names.h"
#include "widgets/Picture.h"
#include "widgets/PromptBox.h"
#include "widgets/ScreenFrame.h"
#include "widgets/VisibleRect.h"
#include "director/Director.h"
#include "scene/Scene.h"

using namespace engine;

namespace {

// rewardKind and rewardAmount are declared with 24 entries, so a larger count here would make
// initAc write past their ends.
constexpr int kRows = 24;

// What each achievement pays: material kind and amount.
constexpr int kRewards[kRows][2] = {
    {3, 1}, {1, 1}, {2, 3},  {2, 1},  {3, 1}, {2, 1}, {3, 1}, {3, 1}, {2, 3},  {3, 5}, {2, 5}, {2, 5},
    {2, 5}, {5, 1}, {2, 10}, {1, 1},  {1, 5}, {5, 1}, {5, 1}, {3, 10}, {5, 1}, {1, 5}, {1, 10}, {4, 10},
};

// Indexed by material kind minus 1: the first achievement has kind 3 and takes entry 2,
// Ac_kuangshi.
constexpr const char* kMaterialPictures[5] = {"Check/AC/Ac_huoyao.png", "Check/AC/Ac_jingtie.png",
                                              "Check/AC/Ac_kuangshi.png", "Check/AC/Ac_mutou.png",
                                              "Check/AC/Ac_tuzhi.png"};

// The table pays 1, 3, 5 or 10; a new amount needs its own case, or its row would show the picture
// for 10.
const char* amountPicture(int n) {
    switch (n) {
    case 1: return "Check/AC/Ac_x1.png";
    case 3: return "Check/AC/Ac_x3.png";
    case 5: return "Check/AC/Ac_x5.png";
    default: return "Check/AC/Ac_x10.png";
    }
}

// A row's part with its lower-left corner at `at` (in row units).
void cornerAt(Node* row, const std::string& picture, Vec2 at, int depth) {
    const float S = ScreenFrame::scale();
    Picture::place(row, picture, at * S, depth, S)->setAnchorPoint({0, 0});
}

}  // namespace

RefPtr<AchieveTableView> AchieveTableView::create() { return makeInit<AchieveTableView>(); }

void AchieveTableView::initAc() {
    for (int k = 0; k < kRows; ++k) {
        rewardKind[k] = kRewards[k][0];
        rewardAmount[k] = kRewards[k][1];
    }
}

bool AchieveTableView::init() {
    // The rewards come first because buildRow reads them whenever the table asks for a cell.
    initAc();
    if (!Layer::init()) return false;
    const float S = ScreenFrame::scale();
    // At 112 per row, a height of 448 shows exactly four rows at a time.
    RefPtr<TableView> view = TableView::create(this, Size(892 * S, 448 * S));
    if (!view) return false;
    table = view.get();
    table->setPosition(VisibleRect::center() - Vec2(435, 246) * S);
    addChild(table);
    return true;
}

size_t AchieveTableView::numberOfCellsInTableView(TableView*) { return kRows; }

Size AchieveTableView::cellSizeForTable(TableView*) {
    const float S = ScreenFrame::scale();
    return {892 * S, 112 * S};
}

RefPtr<TableViewCell> AchieveTableView::tableCellAtIndex(TableView* t, size_t index) {
    RefPtr<TableViewCell> cell = t->dequeueCell();
    if (!cell) cell = TableViewCell::create();
    // A dequeued cell still holds the pictures of the row it showed before; they would lie under
    // the new ones.
    cell->removeAllChildren();
    buildRow(cell.get(), int(index));
    return cell;
}

void AchieveTableView::buildRow(TableViewCell* row, int k) {
    const float S = ScreenFrame::scale();
    const int state = GameData::sharedDate()->isAchieve[k];
    cornerAt(row, "Check/Ac_diban.png", {0, 0}, 0);
    if (state == 0) {
        cornerAt(row, "Check/AC/Ac_tubiaoNO.png", {26, 11}, 1);
    } else {
        cornerAt(row, "Check/AC/Ac_tubiao.png", {26, 11}, 1);
        // The achievement's own picture in the middle of its frame (90 x 90).
        Picture::place(row, formatName("Check/AC/Ac_%d.png", k + 1), Vec2(26 + 45, 11 + 45) * S, 2, S);
    }
    cornerAt(row, formatName("Check/AC/Ac_c%d.png", k + 1), {166, 11}, 1);
    Picture::place(row, "Check/AC/Ac_jiangli.png", Vec2(500, 70) * S, 1, S);
    Picture::place(row, kMaterialPictures[rewardKind[k] - 1], Vec2(580, 60) * S, 1, S);
    Picture::place(row, amountPicture(rewardAmount[k]), Vec2(660, 70) * S, 1, S);
    if (state == 0) {
        Picture::place(row, "Check/Ac_lingquNO.png", Vec2(788, 46) * S, 1, S);
    } else if (state == 2) {
        Picture::place(row, "Check/Ac_yilingqu.png", Vec2(788, 46) * S, 1, S);
    } else {
        RefPtr<Node> menu = Node::create();
        // The menu's 781 plus the button's own 7 gives 788, the spot where the other two states
        // put their picture.
        menu->setPosition(Vec2(781, 46) * S);
        row->addChild(menu.get(), 1);
        RefPtr<MenuItem> claim = MenuItem::create("Check/Ac_lingqu.png", "Check/Ac_lingquF.png", "Check/Ac_yilingqu.png",
                                                  [this](MenuItem* item) { ACTableCallback(item); });
        Picture::button(claim.get());
        // The tag counts from 0, while the picture names count from 1.
        claim->setTag(k);
        claim->setScale(S);
        claim->setPosition(Vec2(7, 0) * S);
        menu->addChild(claim.get());
    }
}

void AchieveTableView::ACTableCallback(MenuItem* item) {
    if (!item) return;
    const int k = item->tag();
    GameData* data = GameData::sharedDate();
    // Only a reached reward not yet taken can be claimed.
    if (k < 0 || k >= kRows || data->isAchieve[k] != 1) return;
    Picture::click();
    item->setEnabled(false);
    // The mark and the payment change together before the one save, so the stored data never has
    // one without the other. Row 14 pays kind 2, amount 10, so Material[1] grows by 10.
    data->isAchieve[k] = 2;
    data->Material[rewardKind[k] - 1] += rewardAmount[k];
    data->saveData();
    PromptBox::slideIn(Director::instance().runningScene(),
                       {{"Check/AC/Ac_cglq.png", {330, 45}},
                        {kMaterialPictures[rewardKind[k] - 1], {500, 35}},
                        {amountPicture(rewardAmount[k]), {630, 45}}},
                       &AchieveTableView::removehaving);
}

void AchieveTableView::removehaving(Node* node) {
    if (node) node->removeFromParent();
}
