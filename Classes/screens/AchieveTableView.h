// AchieveTableView: the achievements list, 24 rows in a vertical table view: each row the
// achievement's icon, its description, its reward and, once reached, the claim button. The
// list owns its table view and is its data source; the table owns the rows.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/TableViewCell.h"
#include "scene/MenuItem.h"
#include "scene/TableView.h"

class AchieveTableView : public engine::Layer, public engine::TableViewDataSource {
public:
    static engine::RefPtr<AchieveTableView> create();
    bool init() override;
    // Fills the reward table.
    void initAc();

    size_t numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::RefPtr<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, size_t index) override;

    // The claim of the row whose button it is (the button's tag is the row).
    void ACTableCallback(engine::MenuItem* item);
    static void removehaving(engine::Node* node);

    // Reward of achievement k: material kind (1 ... 5) and amount.
    int rewardKind[24] = {};
    int rewardAmount[24] = {};
    engine::TableView* table = nullptr;

protected:
    AchieveTableView() = default;
    friend engine::RefPtr<AchieveTableView> engine::makeInit<AchieveTableView>();

private:
    void buildRow(engine::TableViewCell* cell, int k);
};
