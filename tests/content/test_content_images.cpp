// The generated art as the engine reads it: every manifest name exists with its size,
// every atlas frame lies inside its texture, every atlas registers in the sprite-frame
// cache, digit strips split into ten cells, pressed pictures are darker, the logos' titles
// stand out from their panel, the loading bar's stripes fill its frame, the title frame
// leaves the buttons clear, the workshop's frame its pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "content_util.h"
#include "render/SpriteFrame.h"
#include "resources/AtlasPlist.h"
#include "resources/Image.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"

using namespace engine;
using content::ManifestEntry;

namespace {

class ContentImages : public ::testing::Test {
protected:
    void SetUp() override {
        content::useGameResources();
        manifest = content::readManifest();
        ASSERT_FALSE(manifest.empty()) << "Resources/manifest.txt is missing";
        for (const auto& e : manifest)
            if (e.home == "atlas") atlasNames.push_back(e.name.substr(0, e.name.size() - 6));
    }

    std::optional<Image> png(const std::string& name) {
        auto data = FileUtils::instance().readFile(name);
        if (!data) return std::nullopt;
        return decodePng(data->data(), data->size(), name);
    }

    std::vector<ManifestEntry> manifest;
    std::vector<std::string> atlasNames;
};

// Frames by atlas, from the plists, with the texture each plist names decoded.
struct Atlas {
    AtlasPlist plist;
    Image texture;
};

std::map<std::string, Atlas> loadAtlases(const std::vector<std::string>& names) {
    std::map<std::string, Atlas> out;
    for (const auto& a : names) {
        auto plist = readAtlasPlist(a + ".plist");
        if (!plist) {
            ADD_FAILURE() << a << ".plist does not parse";
            continue;
        }
        auto data = FileUtils::instance().readFile(plist->textureName);
        if (!data) {
            ADD_FAILURE() << a << ": texture " << plist->textureName << " missing";
            continue;
        }
        auto img = decodePng(data->data(), data->size(), plist->textureName);
        if (!img) {
            ADD_FAILURE() << plist->textureName << " does not decode";
            continue;
        }
        out[a] = {*plist, *img};
    }
    return out;
}

TEST_F(ContentImages, EveryStandaloneImageDecodesAtItsSize) {
    int files = 0;
    for (const auto& e : manifest) {
        if (e.home != "file") continue;
        ++files;
        auto img = png(e.name);
        ASSERT_TRUE(img) << e.name;
        EXPECT_EQ(img->width, e.width) << e.name;
        EXPECT_EQ(img->height, e.height) << e.name;
    }
    EXPECT_GT(files, 0);
}

TEST_F(ContentImages, EveryAtlasFrameLiesInsideItsTextureAndMatchesTheManifest) {
    auto atlases = loadAtlases(atlasNames);
    ASSERT_EQ(atlases.size(), atlasNames.size());
    std::map<std::pair<std::string, std::string>, const AtlasFrame*> frames;
    for (const auto& [name, atlas] : atlases) {
        std::set<std::string> seen;
        for (const auto& f : atlas.plist.frames) {
            EXPECT_TRUE(seen.insert(f.name).second) << name << ": " << f.name << " twice";
            EXPECT_FALSE(f.rotated) << f.name;
            EXPECT_GE(f.rect.origin.x, 0) << f.name;
            EXPECT_GE(f.rect.origin.y, 0) << f.name;
            EXPECT_LE(f.rect.origin.x + f.rect.size.width, atlas.texture.width) << name << ": " << f.name;
            EXPECT_LE(f.rect.origin.y + f.rect.size.height, atlas.texture.height) << name << ": " << f.name;
            // Trimmed to what is not transparent: the part lies inside the picture's box.
            const float left = (f.sourceSize.width - f.rect.size.width) / 2 + f.offset.x;
            const float top = (f.sourceSize.height - f.rect.size.height) / 2 - f.offset.y;
            EXPECT_GE(left, 0) << f.name;
            EXPECT_GE(top, 0) << f.name;
            EXPECT_LE(left + f.rect.size.width, f.sourceSize.width) << f.name;
            EXPECT_LE(top + f.rect.size.height, f.sourceSize.height) << f.name;
            EXPECT_EQ(left, std::floor(left)) << f.name << ": whole pixels";
            EXPECT_EQ(top, std::floor(top)) << f.name << ": whole pixels";
            frames[{name, f.name}] = &f;
        }
        EXPECT_LE(atlas.texture.width, 2048) << name;
        EXPECT_LE(atlas.texture.height, 2048) << name;
    }
    for (const auto& e : manifest) {
        if (e.home == "file" || e.home == "atlas" || e.home == "sound") continue;
        auto it = frames.find({e.home, e.name});
        ASSERT_NE(it, frames.end()) << e.name << " is not in " << e.home;
        EXPECT_EQ(int(it->second->sourceSize.width), e.width) << e.name;
        EXPECT_EQ(int(it->second->sourceSize.height), e.height) << e.name;
    }
}

TEST_F(ContentImages, EveryAtlasRegistersItsFramesInTheSpriteFrameCache) {
    SpriteFrameCache::reset();
    TextureCache::reset();
    auto& cache = SpriteFrameCache::instance();
    for (const auto& a : atlasNames) {
        ASSERT_TRUE(cache.addSpriteFramesWithFile(a + ".plist")) << a;
        auto plist = readAtlasPlist(a + ".plist");
        ASSERT_TRUE(plist);
        for (const auto& f : plist->frames) {
            SpriteFrame* frame = cache.findFrame(f.name);
            ASSERT_NE(frame, nullptr) << f.name;
            EXPECT_EQ(frame->originalSize().width, f.sourceSize.width) << f.name;
        }
        cache.removeSpriteFramesFromFile(a + ".plist");
    }
    SpriteFrameCache::reset();
    TextureCache::reset();
}

// Digit strips: ten equal cells, each with ink (a digit) in it.
TEST_F(ContentImages, DigitStripsHaveTenInkedCells) {
    for (const char* name : {"Game/Ga_num.png", "Game/Ga_Upnum.png", "Game/End_checknum.png",
                             "Game/End_scorenum.png", "Game/Ga_beginning_gknum.png", "Check/Fa_num.png",
                             "Check/Sh_num.png"}) {
        SCOPED_TRACE(name);
        auto img = png(name);
        ASSERT_TRUE(img);
        ASSERT_EQ(img->width % 10, 0);
        int cell = img->width / 10;
        for (int k = 0; k < 10; ++k) {
            int inked = 0;
            for (int y = 0; y < img->height; ++y)
                for (int x = k * cell; x < (k + 1) * cell; ++x)
                    inked += img->rgba[size_t(y * img->width + x) * 4 + 3] > 128;
            EXPECT_GT(inked, cell * img->height / 20) << "cell " << k;
        }
    }
}

double meanLuma(const Image& img, const Rect& r) {
    double sum = 0, weight = 0;
    for (int y = int(r.origin.y); y < int(r.origin.y + r.size.height); ++y)
        for (int x = int(r.origin.x); x < int(r.origin.x + r.size.width); ++x) {
            const uint8_t* p = &img.rgba[size_t(y * img.width + x) * 4];
            double a = p[3] / 255.0;
            sum += a * (0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]);
            weight += a;
        }
    return weight > 0 ? sum / weight : 0;
}

// A pressed picture is the same name with "F" before ".png" and must look pressed. The
// help tabs and the page dot use the "F" form for the selected look, which stands out.
const std::set<std::string> kSelectedForms = {"Main/He_putongF.png", "Main/He_tujiF.png",
                                              "Main/He_boosF.png", "Check/Fa_yemaF.png"};

TEST_F(ContentImages, PressedPicturesAreDarkerThanTheirNormalForm) {
    auto atlases = loadAtlases(atlasNames);
    std::map<std::string, std::pair<const Image*, Rect>> where;
    for (const auto& [name, atlas] : atlases)
        for (const auto& f : atlas.plist.frames) where[f.name] = {&atlas.texture, f.rect};
    std::map<std::string, Image> files;
    for (const auto& e : manifest)
        if (e.home == "file" && e.name.size() > 5 && e.name.compare(e.name.size() - 5, 5, "F.png") == 0)
            for (const auto& n : {e.name, e.name.substr(0, e.name.size() - 5) + ".png"})
                if (auto img = png(n)) files[n] = *img;
    for (const auto& [n, img] : files) where[n] = {&img, Rect(0, 0, img.width, img.height)};
    int pairs = 0;
    for (const auto& [name, spot] : where) {
        if (name.size() < 6 || name.compare(name.size() - 5, 5, "F.png") != 0) continue;
        auto normal = where.find(name.substr(0, name.size() - 5) + ".png");
        if (normal == where.end() || kSelectedForms.count(name)) continue;
        ++pairs;
        EXPECT_LT(meanLuma(*spot.first, spot.second), meanLuma(*normal->second.first, normal->second.second) - 5)
            << name;
    }
    EXPECT_GE(pairs, 20);
}

double luminance(const uint8_t* p) {
    auto lin = [](double c) {
        c /= 255;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(p[0]) + 0.7152 * lin(p[1]) + 0.0722 * lin(p[2]);
}

// The title's letters against their panel: over the picture's middle (where the title
// lies, the stars stay outside), the brightest twentieth of the opaque pixels is the
// letters and the median the panel. Their contrast ratio must reach 4.5 : 1 either way.
TEST_F(ContentImages, TheLogosTitlesStandOutFromTheirPanel) {
    content::Pictures pics;
    for (const char* name : {"Ex/logo.png", "Ex/Ex_logo.png", "Main/Ma_logo.png"}) {
        SCOPED_TRACE(name);
        auto img = pics.get(name);
        ASSERT_TRUE(img);
        std::vector<double> lum;
        for (int y = img->height * 3 / 10; y < img->height * 7 / 10; ++y)
            for (int x = img->width * 2 / 10; x < img->width * 8 / 10; ++x) {
                const uint8_t* p = &img->rgba[size_t(y * img->width + x) * 4];
                if (p[3] > 200) lum.push_back(luminance(p));
            }
        ASSERT_GT(lum.size(), 100u);
        std::sort(lum.begin(), lum.end());
        double panel = lum[lum.size() / 2], letters = lum[lum.size() * 95 / 100];
        double ratio = std::max(letters, panel) + 0.05;
        ratio /= std::min(letters, panel) + 0.05;
        EXPECT_GE(ratio, 4.5) << "letters " << letters << ", panel " << panel;
    }
}

// The loading bar: the frame's two halves meet at the screen's middle (the right one
// mirrored), the stripe and its 19 copies 38.9 apart start 443 left of the middle and 5.9
// above it and move on by 38.9 before they jump back, and black masks hide what lies
// beyond 376 on either side (all in units of the screen scale). At both ends of the
// stripes' run, every point of the frame's opening must show a stripe.
TEST_F(ContentImages, TheLoadingBarsStripesFillItsFrame) {
    content::Pictures pics;
    auto frame = pics.get("Ex/Loading1.png"), stripe = pics.get("Ex/Loading3.png");
    ASSERT_TRUE(frame && stripe);
    auto alpha = [](const Image& img, int x, int y) { return img.rgba[size_t(y * img.width + x) * 4 + 3]; };
    // the opening: the rows clear at the frame's inner edge (the middle of the bar), and
    // from there leftwards the columns clear in the opening's middle row
    int fw = frame->width, fh = frame->height, top = 0, bottom = fh - 1;
    auto opaque = [&](int x, int y) { return alpha(*frame, x, y) >= 128; };
    while (top < fh && !opaque(fw - 1, top)) ++top;         // above the frame
    while (top < fh && opaque(fw - 1, top)) ++top;          // its upper rim
    while (bottom > top && !opaque(fw - 1, bottom)) --bottom;
    while (bottom > top && opaque(fw - 1, bottom)) --bottom;  // its lower rim
    ASSERT_LT(top, bottom) << "the frame is open at its inner edge";
    int left = fw - 1;
    while (left > 0 && alpha(*frame, left - 1, (top + bottom) / 2) < 128) --left;
    // in screen units from the bar's middle, y up: the opening, and what the stripes cover
    double openLeft = left - fw, openTop = fh / 2.0 - top, openBottom = fh / 2.0 - (bottom + 1);
    EXPECT_GE(openLeft, -376) << "the side masks would show in the opening";
    auto box = content::opaqueBox(*stripe, 250);
    double sTop = 5.9 + stripe->height / 2.0 - box.y0, sBottom = 5.9 + stripe->height / 2.0 - box.y1;
    EXPECT_GE(sTop, openTop);
    EXPECT_LE(sBottom, openBottom);
    EXPECT_EQ(box.x0, 0);
    EXPECT_EQ(box.x1, stripe->width);
    for (double run : {0.0, 38.9}) {
        double first = -443 + run, last = -443 + run + 19 * 38.9 + stripe->width;
        EXPECT_LE(first, openLeft) << "at run " << run;
        EXPECT_GE(last, -openLeft) << "at run " << run << ": the right half's opening is not reached";
        EXPECT_GE(stripe->width, 38.9) << "gaps between the copies";
    }
}

// The title frame (anchor at its top middle, 25 left of the top point and 20 below it)
// and the three buttons centred 256, 378 and 498 right of the top point, 40 below it, all
// at the map scale: the frame's opaque part must stay clear of every button form.
TEST_F(ContentImages, TheTitleFrameLeavesTheButtonsClear) {
    content::Pictures pics;
    for (const char* frameName : {"Game/Ga_titleframe.png", "Game/Ga_titleframet.png"}) {
        auto frame = pics.get(frameName);
        ASSERT_TRUE(frame) << frameName;
        auto fb = content::opaqueBox(*frame);
        double fx0 = -25 - frame->width / 2.0 + fb.x0, fx1 = -25 - frame->width / 2.0 + fb.x1;
        double fy0 = -20 - fb.y1, fy1 = -20 - fb.y0;
        for (auto [x, name] : std::vector<std::pair<double, const char*>>{
                 {256, "Game/Ga_quickly.png"}, {256, "Game/Ga_quicklyF.png"}, {378, "Game/Ga_pause.png"},
                 {378, "Game/Ga_pauseF.png"}, {378, "Game/Ga_bofang.png"}, {378, "Game/Ga_bofangF.png"},
                 {498, "Game/Ga_menu.png"}, {498, "Game/Ga_menuF.png"}}) {
            auto b = pics.get(name);
            ASSERT_TRUE(b) << name;
            auto bb = content::opaqueBox(*b);
            double bx0 = x - b->width / 2.0 + bb.x0, bx1 = x - b->width / 2.0 + bb.x1;
            double by0 = -40 + b->height / 2.0 - bb.y1, by1 = -40 + b->height / 2.0 - bb.y0;
            bool overlap = fx0 < bx1 && bx0 < fx1 && fy0 < by1 && by0 < fy1;
            EXPECT_FALSE(overlap) << frameName << " covers " << name;
        }
    }
}

// The workshop, the shop and the achievements lay their pages under "Check/Fa_frame.png"
// (the pages at depth -3, the frame at 0): the frame must leave its middle open.
TEST_F(ContentImages, TheWorkshopFrameLeavesItsPagesInSight) {
    content::Pictures pics;
    auto frame = pics.get("Check/Fa_frame.png");
    ASSERT_TRUE(frame);
    int covered = 0, total = 0;
    for (int y = frame->height / 5; y < frame->height * 4 / 5; ++y)
        for (int x = frame->width / 5; x < frame->width * 4 / 5; ++x, ++total)
            covered += frame->rgba[size_t(y * frame->width + x) * 4 + 3] > 16;
    EXPECT_EQ(covered, 0) << "of " << total << " pixels in the middle";
}

// The confirmation dialogs lay their question at the frame's middle and their buttons rise
// to about a fifth of the question's picture from its bottom (the result's advice, scaled
// up 1.15, the most): the words must stay above them.
TEST_F(ContentImages, DialogQuestionsLeaveTheButtonsClear) {
    content::Pictures pics;
    for (const char* name : {"TS_framec.png", "TS_framec2.png", "TS_framec3.png", "TS_framec4.png"}) {
        SCOPED_TRACE(name);
        auto text = pics.get(name);
        ASSERT_TRUE(text);
        int covered = 0;
        for (int y = text->height - text->height * 22 / 100; y < text->height; ++y)
            for (int x = 0; x < text->width; ++x) covered += text->rgba[size_t(y * text->width + x) * 4 + 3] > 16;
        EXPECT_EQ(covered, 0) << "pixels of words in the lowest fifth";
    }
}

TEST_F(ContentImages, EverySoundIsAnMp3File) {
    int sounds = 0;
    for (const auto& e : manifest) {
        if (e.home != "sound") continue;
        ++sounds;
        auto data = FileUtils::instance().readFile(e.name);
        ASSERT_TRUE(data && data->size() > 200) << e.name;
        const auto& d = *data;
        bool id3 = d[0] == 'I' && d[1] == 'D' && d[2] == '3';
        size_t at = 0;
        if (id3) at = 10 + ((size_t(d[6]) << 21) | (size_t(d[7]) << 14) | (size_t(d[8]) << 7) | d[9]);
        ASSERT_LT(at + 1, d.size()) << e.name;
        EXPECT_EQ(d[at], 0xFF) << e.name << ": no MPEG frame sync";
        EXPECT_EQ(d[at + 1] & 0xE0, 0xE0) << e.name;
    }
    EXPECT_GT(sounds, 0);
}

}  // namespace
