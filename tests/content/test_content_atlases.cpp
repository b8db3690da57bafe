// Atlas composition against the load and release rules: pictures that the workshop and the
// shop show must be there both from the level map and over a battle, and dropping the
// workshop's atlas after a visit from a battle must not take a battle picture with it.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "content_util.h"
#include "resources/AtlasPlist.h"

using namespace engine;

namespace {

bool startsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }

class ContentAtlases : public ::testing::Test {
protected:
    void SetUp() override {
        content::useGameResources();
        for (const auto& e : content::readManifest()) {
            if (e.home == "file") files.insert(e.name);
            if (e.home != "atlas") continue;
            std::string atlas = e.name.substr(0, e.name.size() - 6);
            auto p = readAtlasPlist(e.name);
            ASSERT_TRUE(p) << e.name;
            for (const auto& f : p->frames) homes[f.name].insert(atlas);
        }
    }

    bool isBattleAtlas(const std::string& a) const { return startsWith(a, "Game/") || a == "MapGame"; }

    // Shown when one of `atlases` is loaded, or from its own file.
    bool available(const std::string& name, const std::set<std::string>& atlases) const {
        if (files.count(name)) return true;
        auto it = homes.find(name);
        if (it == homes.end()) return false;
        for (const auto& a : it->second)
            if (atlases.count(a) || (atlases.count("Game/*") && isBattleAtlas(a))) return true;
        return false;
    }

    std::map<std::string, std::set<std::string>> homes;  // frame name -> atlases holding it
    std::set<std::string> files;
};

// The workshop's and the shop's pictures, by name prefix.
const char* kWorkshopAndShop[] = {"Check/Fa_", "Check/FA/", "Check/Sh_", "Check/shop.png",
                                  "Check/AC/Ac_x", "Check/AC/Ac_huoyao", "Check/AC/Ac_jingtie",
                                  "Check/AC/Ac_kuangshi", "Check/AC/Ac_mutou", "Check/AC/Ac_tuzhi",
                                  "Game/Ga_Promptbox.png", "Check/AC/Ac_d.png"};

TEST_F(ContentAtlases, WorkshopAndShopPicturesAreThereFromTheMapAndOverABattle) {
    const std::set<std::string> fromMap = {"Check/Check1", "Check/Check2", "MapGame"};
    const std::set<std::string> overBattle = {"Check/Check2", "Game/*"};
    int checked = 0;
    for (const auto& [name, where] : homes)
        for (const char* p : kWorkshopAndShop)
            if (startsWith(name, p)) {
                ++checked;
                EXPECT_TRUE(available(name, fromMap)) << name;
                EXPECT_TRUE(available(name, overBattle)) << name;
            }
    EXPECT_GT(checked, 30);
}

TEST_F(ContentAtlases, DroppingTheWorkshopAtlasLeavesEveryBattlePicture) {
    for (const auto& [name, where] : homes) {
        if (!where.count("Check/Check2")) continue;
        for (const auto& a : where) EXPECT_FALSE(isBattleAtlas(a)) << name << " is also in " << a;
    }
}

// Pictures of the map-side screens that the battle shows too (material drops, the
// achievement prompt) must come from an atlas the battle keeps loaded.
TEST_F(ContentAtlases, BattlePicturesNamedUnderCheckComeFromTheSharedAtlas) {
    for (const char* name : {"Check/Sh_huoyao2.png", "Check/Sh_jingtie2.png", "Check/Sh_kuangshi2.png",
                             "Check/Sh_mutou2.png", "Check/Sh_tuzhi2.png", "Check/AC/Ac_d.png",
                             "Game/Ga_Promptbox.png"})
        EXPECT_TRUE(available(name, {"Game/*"})) << name;
}

// The main menu, its options and help run with only the main atlas loaded.
TEST_F(ContentAtlases, MainMenuPicturesAreInTheMainAtlas) {
    int checked = 0;
    for (const auto& [name, where] : homes)
        if (startsWith(name, "Main/") || startsWith(name, "Check/Fa_exit")) {
            ++checked;
            EXPECT_TRUE(available(name, {"Main/Main"})) << name;
        }
    EXPECT_GT(checked, 20);
}

}  // namespace
