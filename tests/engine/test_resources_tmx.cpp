// TMX reading: the layer encodings agree, flips are kept apart, tilesets embedded and
// external, objects as the game sees them, and bad maps.
#include <gtest/gtest.h>

#include <limits>

#include "base/Log.h"
#include "resources/TmxMapInfo.h"
#include "test_resources_util.h"

using namespace engine;

namespace {

using TmxTest = restest::ResourceTest;

// Cells run row by row, 12 for the 4 by 3 map, and 0 is a cell with no tile. Flip bits sit in
// kGroundFlips at the same index and never in the gid: cell 3 reads as gid 1 with kTmxFlipH, cell
// 6 as gid 2 with all three flags.
const std::vector<uint32_t> kGround = {1, 2, 0, 1, 2, 1, 2, 0, 1, 1, 2, 2};
const std::vector<uint8_t> kGroundFlips = {0, 0, 0, kTmxFlipH, kTmxFlipV, kTmxFlipD,
                                           kTmxFlipH | kTmxFlipV | kTmxFlipD, 0, 0, 0, 0, 0};

// One expected map is held against five files that differ in how they store their cells, so a
// decoder that drifts from the rest fails under its own trace name. The paths are relative to the
// resource root that ResourceTest sets to the fixtures folder.
TEST_F(TmxTest, EveryLayerEncodingGivesTheSameMap) {
    for (const char* enc : {"csv", "base64", "zlib", "gzip", "xml"}) {
        SCOPED_TRACE(enc);
        auto m = readTmxFile(std::string("tmx/map_") + enc + ".tmx");
        ASSERT_TRUE(m);
        EXPECT_EQ(m->orientation, "orthogonal");
        EXPECT_EQ(m->width, 4);
        EXPECT_EQ(m->height, 3);
        EXPECT_EQ(m->tileWidth, 32);
        ASSERT_EQ(m->layers.size(), 2u);
        EXPECT_EQ(m->layers[0].gids, kGround);
        EXPECT_EQ(m->layers[0].flips, kGroundFlips);
        // Gids 3 to 6 fall to the second tileset, so this layer also needs that tileset to be read
        // before its gids can be accepted.
        EXPECT_EQ(m->layers[1].gids, (std::vector<uint32_t>{0, 3, 4, 0, 5, 0, 0, 6, 0, 0, 0, 0}));
        EXPECT_FLOAT_EQ(m->layers[1].opacity, 0.5f);
        EXPECT_EQ(m->properties.at("theme"), "2");
    }
}

TEST_F(TmxTest, TilesetsEmbeddedAndExternalWithMarginAndSpacing) {
    for (const char* file : {"tmx/map_csv.tmx", "tmx/map_zlib.tmx"}) {
        SCOPED_TRACE(file);
        auto m = readTmxFile(file);
        ASSERT_TRUE(m);
        ASSERT_EQ(m->tilesets.size(), 2u);
        const TmxTileset& a = m->tilesets[0];
        EXPECT_EQ(a.name, "tiles");
        EXPECT_EQ(a.firstGid, 1u);
        EXPECT_EQ(a.tileCount, 2);
        EXPECT_EQ(a.image, "tmx/tiles.png");
        const TmxTileset& b = m->tilesets[1];
        EXPECT_EQ(b.firstGid, 3u);
        EXPECT_EQ(b.margin, 1);
        EXPECT_EQ(b.spacing, 2);
        // The 2 taken off is the margin of 1 on both sides, the 2 added is the spacing that the
        // last column lacks, and 22 is one tile with its spacing. 64 / 22 rounds down to 2
        // columns.
        EXPECT_EQ(b.columns, 2);    // (64 - 2 + 2) / 22, as the editor counts
        EXPECT_EQ(b.tileCount, 4);
        EXPECT_EQ(b.image, "tmx/tiles.png");
        // The range of a tileset is firstGid to firstGid + tileCount - 1: 1 to 2 for the first, 3
        // to 6 for the second. The gids tried are the last of each range and the first past both.
        // The result points into the map's own tileset list, so it lives no longer than the map.
        EXPECT_EQ(m->tilesetForGid(2), &a);
        EXPECT_EQ(m->tilesetForGid(6), &b);
        EXPECT_EQ(m->tilesetForGid(7), nullptr);
    }
    // The source stays relative to the map, without the "tmx/" folder that the image path above
    // carries.
    EXPECT_EQ(readTmxFile("tmx/map_zlib.tmx")->tilesets[0].source, "tiles.tsx");
}

TEST_F(TmxTest, ObjectsAreStringDictionariesWithYCountedUpFromTheBottom) {
    auto m = readTmxFile("tmx/map_csv.tmx");
    ASSERT_TRUE(m);
    const TmxObjectGroup* g = m->objectGroup("object");
    ASSERT_TRUE(g);
    ASSERT_EQ(g->objects.size(), 4u);  // the tileset's collision shapes are not among them
    // The whole dictionary is compared, so a missing key and an extra one both fail. Built-in
    // attributes and custom properties such as waypointA share one level, each value is a string,
    // and an object without a name still has the key "name" with an empty value.
    const TmxProperties want0 = {{"x", "85"},      {"y", "66"},    {"width", "30"},    {"height", "20"},
                                 {"name", ""},     {"type", "1"},  {"waypointA", "3"}};
    EXPECT_EQ(g->objects[0], want0);
    const TmxProperties want1 = {{"x", "0"},        {"y", "0"},       {"width", "32"},  {"height", "32"},
                                 {"name", "gate"},  {"type", "door"}, {"flag", "true"},
                                 {"note", "two\nlines"}, {"obstacleY", "2"}};
    EXPECT_EQ(g->objects[1], want1);
    EXPECT_EQ(g->objects[2].at("y"), "0");  // a tile object hangs from its bottom edge
    // Fractions survive the turn into strings, while whole numbers such as "85" above carry no
    // decimal point.
    EXPECT_EQ(g->objects[3].at("x"), "40.5");
    EXPECT_EQ(g->objects[3].at("y"), "45.75");
    // A group with no objects is found and empty; a name the map lacks gives null. Callers can
    // tell the two apart.
    ASSERT_TRUE(m->objectGroup("empty"));
    EXPECT_TRUE(m->objectGroup("empty")->objects.empty());
    EXPECT_FALSE(m->objectGroup("none"));
}

TEST_F(TmxTest, BadMapsGiveOneLineNamingTheFileAndTheReason) {
    struct Case {
        const char* file;
        const char* reason;
    };
    // Each reason is a fragment looked for in the single log line, next to the file name. "line "
    // accepts any line number from the XML parser, and empty.png serves because the reader judges
    // a file by its content, not its extension.
    const Case cases[] = {
        {"tmx/bad_encoding.tmx", "unknown encoding \"hex\""},
        {"tmx/bad_compression.tmx", "unknown compression \"zstd\""},
        {"tmx/bad_gid.tmx", "gid 7 is beyond the tilesets"},
        {"tmx/bad_image.tmx", "image \"tmx/gone.png\" not found"},
        {"tmx/bad_tsx.tmx", "tmx/absent.tsx"},
        {"tmx/bad_count.tmx", "11 values for 12 cells"},
        {"tmx/bad_truncated.tmx", "line "},
        {"tmx/bad_zlib.tmx", "damaged"},
        {"tmx/none.tmx", "not found"},
        {"png/empty.png", "empty"},
    };
    for (const Case& c : cases) {
        LogCapture logs;
        EXPECT_FALSE(readTmxFile(c.file)) << c.file;
        // This has to stop the test on a mismatch, since the messages below read lines()[0].
        ASSERT_EQ(logs.lines().size(), 1u) << c.file;
        EXPECT_TRUE(logs.contains(c.file)) << logs.lines()[0];
        EXPECT_TRUE(logs.contains(c.reason)) << logs.lines()[0];
    }
}

TEST_F(TmxTest, MalformedHeadersAndDataAreRefused) {
    // The map element is left open here, so each case appends its content and the closing tag. At
    // 2 by 1 a layer holds exactly two cells.
    const std::string head = "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">";
    // The header cases come first: no cells across, a size of 100000 * 100000 = 10,000,000,000
    // cells, which overflows 32 bits, and an infinite map. Among the layer cases, three csv values
    // or three tile elements are too many for two cells. The last case is well-formed XML whose
    // root is a tileset instead of a map.
    const std::string cases[] = {
        "<map width=\"0\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"/>",
        "<map width=\"100000\" height=\"100000\" tilewidth=\"8\" tileheight=\"8\"/>",
        "<map width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\" infinite=\"1\"/>",
        head + "<layer name=\"l\"><data encoding=\"base64\">@@@@</data></layer></map>",
        head + "<layer name=\"l\"><data encoding=\"base64\">AQAAAA==</data></layer></map>",
        head + "<layer name=\"l\"><data encoding=\"csv\">1,-2</data></layer></map>",
        head + "<layer name=\"l\"><data encoding=\"csv\">0,0,0</data></layer></map>",
        head + "<layer name=\"l\"><data><tile/><tile/><tile/></data></layer></map>",
        head + "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"0\" tileheight=\"8\"/></map>",
        "<tileset name=\"t\"/>",
    };
    for (const std::string& c : cases) {
        LogCapture logs;
        EXPECT_FALSE(readTmxData(c.data(), c.size(), "inline.tmx")) << c;
        EXPECT_EQ(logs.lines().size(), 1u) << c;
        EXPECT_TRUE(logs.contains("inline.tmx")) << c;
    }
}

// A number past what its field holds reads the same on every processor: never as its low
// 32 bits (x86-64's 64-bit long did that), never as where a 32-bit long stops (ARM32's).
TEST(TmxWidths, NumbersPastTheirFieldAreRefusedOrHeldAtItsLimit) {
    restest::resetResources();
    const std::string head =
        "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
        "<tileset firstgid=\"1\" name=\"pics\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"1\" columns=\"0\">"
        "<tile id=\"0\"><image source=\"a.png\" width=\"8\" height=\"8\"/></tile></tileset>";
    const std::string refused[] = {
        // 2^32 + 2 cells wide: the low bits say 2, which the data would fill
        head + "<layer name=\"l\" width=\"4294967298\"><data encoding=\"csv\">0,0</data></layer></map>",
        head + "<layer name=\"l\" height=\"4294967297\"><data encoding=\"csv\">0,0</data></layer></map>",
        // gid 2^32 + 1: the low bits say 1, a tile of the tileset
        head + "<layer name=\"l\"><data><tile gid=\"4294967297\"/><tile/></data></layer></map>",
        head + "<layer name=\"l\"><data><tile gid=\"18446744073709551617\"/><tile/></data></layer></map>",
        head + "<layer name=\"l\"><data><tile gid=\"-1\"/><tile/></data></layer></map>",
        // -(2^32 - 1): the low bits say 1
        head + "<tileset firstgid=\"2\" name=\"t\" tilewidth=\"8\" tileheight=\"8\" spacing=\"-4294967295\"/></map>",
    };
    for (const std::string& c : refused) {
        LogCapture logs;
        EXPECT_FALSE(readTmxData(c.data(), c.size(), "wide.tmx")) << c.substr(head.size());
        EXPECT_EQ(logs.lines().size(), 1u) << c.substr(head.size());
    }
    const std::string held = head + "<tileset firstgid=\"2\" name=\"big\" tilewidth=\"4294967304\" "
                                    "tileheight=\"8\"/>"
                                    "<layer name=\"l\"><data><tile gid=\"1\"/><tile/></data></layer></map>";
    LogCapture logs;
    auto m = readTmxData(held.data(), held.size(), "held.tmx");
    ASSERT_TRUE(m) << (logs.lines().empty() ? "" : logs.lines()[0]);
    ASSERT_EQ(m->tilesets.size(), 2u);
    EXPECT_EQ(m->tilesets[1].tileWidth, std::numeric_limits<int>::max());
    EXPECT_EQ(m->layers[0].gids, (std::vector<uint32_t>{1, 0}));
}

}  // namespace

namespace {

// Elements in places the editor never puts them are ignored, and never confuse what is open.
TEST(TmxStray, ElementsOutOfPlaceAreIgnored) {
    // These tests use plain TEST without the fixture, so they clear the shared resource services
    // themselves.
    restest::resetResources();
    // Only the two tile elements directly inside data count, which fills the 2 by 1 layer exactly.
    // The stray layer and object group must open nothing, and property p must not reach the layer,
    // while q, read after data closes, must. The second layer shows that the reader is back at map
    // level afterwards.
    const std::string xml =
        "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
        "<layer name=\"l\"><data><layer name=\"inner\"/><objectgroup name=\"g\"/><tile/>"
        "<properties><property name=\"p\" value=\"1\"/></properties><tile/></data>"
        "<properties><property name=\"q\" value=\"2\"/></properties></layer>"
        "<layer name=\"m\"><data encoding=\"csv\">0,0</data></layer></map>";
    auto m = readTmxData(xml.data(), xml.size(), "stray.tmx");
    ASSERT_TRUE(m);
    ASSERT_EQ(m->layers.size(), 2u);
    EXPECT_EQ(m->layers[0].name, "l");
    EXPECT_EQ(m->layers[0].gids.size(), 2u);
    EXPECT_EQ(m->layers[0].properties, (TmxProperties{{"q", "2"}}));
    EXPECT_TRUE(m->objectGroups.empty());
}

}  // namespace

namespace {

// A layer with no data element gets width * height zeros, here 3 * 2 = 6, in gids and flips alike.
// That differs from data holding too few values, which is refused, as with 11 values for 12 cells.
TEST(TmxStray, ALayerWithoutDataIsEmptyNotShort) {
    restest::resetResources();
    const std::string xml =
        "<map orientation=\"orthogonal\" width=\"3\" height=\"2\" tilewidth=\"8\" tileheight=\"8\">"
        "<layer name=\"blank\"/></map>";
    auto m = readTmxData(xml.data(), xml.size(), "blank.tmx");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->layers[0].gids, std::vector<uint32_t>(6, 0));
    EXPECT_EQ(m->layers[0].flips.size(), 6u);
}

}  // namespace

namespace {

// A tileset of single images (no tileset image) keeps tile ids past its count after
// deletions in the editor; such gids are still its own.
TEST(TmxStray, ImageCollectionTilesetsOwnSparseIds) {
    restest::resetResources();
    const std::string xml =
        "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
        "<tileset firstgid=\"1\" name=\"pics\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"2\" columns=\"0\">"
        "<tile id=\"0\"><image source=\"a.png\" width=\"8\" height=\"8\"/></tile>"
        "<tile id=\"7\"><image source=\"b.png\" width=\"8\" height=\"8\"/></tile></tileset>"
        "<layer name=\"l\"><data encoding=\"csv\">1,8</data></layer></map>";
    auto m = readTmxData(xml.data(), xml.size(), "pics.tmx");
    ASSERT_TRUE(m);
    // Tile id 7 plus firstgid 1 makes gid 8, though a tilecount of 2 would end the range at gid 2.
    // Applying the count here would refuse the map as having a gid beyond its tilesets.
    EXPECT_EQ(m->tilesetForGid(8), &m->tilesets[0]);
    EXPECT_TRUE(m->tilesets[0].image.empty());
}

}  // namespace
