// The build menu's offer of every level of the real content: read as the game reads the
// level table, laid out in slots as the build menu lays it out, no level shows a tower type
// twice (the slot rule turns type 1 into 5 in the first slot and 5 into 1 in the fifth).
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "app/Controller.h"
#include "data/GameData.h"
#include "HeadlessHost.h"
#include "battle/TowerMenu.h"
#include "content_util.h"

using namespace engine;

TEST(ContentOffers, NoLevelOffersATowerTypeTwice) {
    HeadlessHost host;
    Controller::resetGame();
    content::useGameResources();
    const GameData* data = GameData::sharedDate();
    ASSERT_EQ(data->levels.size(), 41u);
    for (size_t k = 0; k < data->levels.size(); ++k) {
        const int level = int(k % 10) + 1;
        if (level == 5 || level == 9) continue;  // attack levels offer people, not towers
        const std::vector<int> slots = TowerMenu::offeredTypes(data->levels[k]);
        const std::set<int> distinct(slots.begin(), slots.end());
        EXPECT_EQ(distinct.size(), slots.size())
            << "xml/Level.xml, map " << data->levels[k].L_MID << ": the build menu would show "
            << testing::PrintToString(slots) << "; a level offering type 1 must offer types 2, 3 and 4 too";
        EXPECT_FALSE(slots.empty()) << "map " << data->levels[k].L_MID << " offers no tower";
    }
    Controller::resetGame();
}
