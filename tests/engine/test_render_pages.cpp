// The packer behind the renderer's shared texture pages: places never overlap nor leave the
// page, freed room is found again, and a page emptied is whole again.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/PagePacker.h"

namespace engine {
namespace {

// Runs PagePacker through a long random mix of placing and freeing, then through sizes at the edge
// of what fits. A plain list of the boxes handed out serves as the model: new places are compared
// with it, and the packer's count and free area must agree with it at the end. The caller has to
// give free the same position and size that place gave out, which is why the list keeps all four
// numbers.
struct Placed {
    int x, y, w, h;
};

// Edges that only touch do not overlap: boxes 10 wide at x = 0 and x = 10 fail the second test, 10
// < 10.
bool overlap(const Placed& a, const Placed& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(PagePacker, PlacesNeverOverlapOrLeaveThePageAndFreedRoomIsFoundAgain) {
    PagePacker page(1024);
    std::vector<Placed> placed;
    uint32_t rng = 7;
    // Gives 0 to n - 1; n must not be 0. The fixed seed makes a failure repeat exactly, and the
    // shift drops the low bits, which vary least in a generator of this kind.
    auto roll = [&](int n) {
        rng = rng * 1664525u + 1013904223u;
        return int((rng >> 8) % uint32_t(n));
    };
    for (int round = 0; round < 2000; ++round) {
        // The empty check comes first because the pick below takes a remainder by the list's size.
        // With boxes on the page, about one round in three frees one.
        if (!placed.empty() && roll(3) == 0) {
            const size_t i = size_t(roll(int(placed.size())));
            page.free(placed[i].x, placed[i].y, placed[i].w, placed[i].h);
            placed.erase(placed.begin() + long(i));
            continue;
        }
        Placed p{0, 0, 1 + roll(200), 1 + roll(200)};
        // A refusal is normal on a crowded page and is not recorded; whatever is accepted is
        // checked below.
        if (!page.place(p.w, p.h, p.x, p.y)) continue;
        ASSERT_GE(p.x, 0);
        ASSERT_GE(p.y, 0);
        ASSERT_LE(p.x + p.w, 1024);
        ASSERT_LE(p.y + p.h, 1024);
        for (const Placed& q : placed) ASSERT_FALSE(overlap(p, q)) << "round " << round;
        placed.push_back(p);
    }
    EXPECT_EQ(page.placed(), int(placed.size()));
    long used = 0;
    for (const Placed& p : placed) used += long(p.w) * p.h;
    // Free and used area must add up to the whole page, 1024 * 1024 = 1048576, so no room was lost
    // or counted twice over the rounds.
    EXPECT_EQ(page.freeArea() + used, 1024L * 1024);
    for (const Placed& p : placed) page.free(p.x, p.y, p.w, p.h);
    // Starting at -1 shows that place really writes the position (0, 0).
    int x = -1, y = -1;
    EXPECT_TRUE(page.place(1024, 1024, x, y)) << "an emptied page is one free box again";
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(PagePacker, RefusesWhatDoesNotFit) {
    PagePacker page(256);
    int x = 0, y = 0;
    EXPECT_FALSE(page.place(257, 1, x, y));
    // A box with no width is refused, not placed as an empty one.
    EXPECT_FALSE(page.place(0, 10, x, y));
    EXPECT_TRUE(page.place(256, 200, x, y));
    // The box above fills rows 0 to 199 over the full width, leaving 256 - 200 = 56 rows: a height
    // of 57 is refused, 56 fits at y = 200.
    EXPECT_FALSE(page.place(10, 57, x, y));
    EXPECT_TRUE(page.place(10, 56, x, y));
    EXPECT_EQ(y, 200);
}

}  // namespace
}  // namespace engine
