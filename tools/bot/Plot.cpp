/*
 * Draws a chart of one value per mark into memory and saves it as a PNG. The shapes of `Canvas`
 * all end in `dot`, which clips to the picture, so none of them checks its own bounds. `xOf` and
 * `yOf` turn a mark's place and value into pixels. `write` paints from back to front, bands, grid,
 * axes, curves, then marks, and since later paint replaces earlier paint, that order decides what
 * stays visible.
 */
#include "Plot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "resources/Image.h"

namespace {

constexpr int kWidth = 960, kHeight = 420;
// The margins leave a plot area of 876 x 352 pixels; labels are drawn in the left and bottom ones.
constexpr int kLeft = 64, kRight = 20, kTop = 20, kBottom = 48;

struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb kWhite{255, 255, 255}, kBand{238, 241, 246}, kGrid{205, 210, 218}, kAxis{90, 95, 105},
    kNow{34, 82, 160}, kBefore{165, 168, 175}, kDefence{34, 82, 160}, kBoss{196, 52, 44}, kAttack{44, 140, 72};

// 5 x 7 glyphs, one row a byte (bit 4 the left column).
struct Glyph {
    char c;
    uint8_t rows[7];
};
// In 'T' the first row, 31, sets all five columns and the other rows, 4, only the middle one. A
// character used in a label needs an entry here, or its place stays blank.
constexpr Glyph kFont[] = {
    {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},     {'2', {14, 17, 1, 2, 4, 8, 31}},
    {'3', {30, 1, 1, 14, 1, 1, 30}},     {'4', {2, 6, 10, 18, 31, 2, 2}},    {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},      {'8', {14, 17, 17, 14, 17, 17, 14}},
    {'9', {14, 17, 17, 15, 1, 2, 12}},   {'.', {0, 0, 0, 0, 0, 12, 12}},     {'-', {0, 0, 0, 31, 0, 0, 0}},
    {'T', {31, 4, 4, 4, 4, 4, 4}},
};

class Canvas {
public:
    // Four bytes a pixel, all 255: the picture starts opaque white.
    Canvas() : px_(size_t(kWidth) * kHeight * 4, 255) {}

    void dot(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
        uint8_t* p = &px_[(size_t(y) * kWidth + size_t(x)) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    }
    // `x1` and `y1` are exclusive, so equal bounds paint nothing.
    void fill(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) dot(x, y, c);
    }
    // A line `width` pixels thick; every `dash` pixels it skips as many (0: solid).
    void line(double x0, double y0, double x1, double y1, double width, Rgb c, double dash = 0) {
        const double length = std::hypot(x1 - x0, y1 - y0);
        // Two discs for each pixel of length leave no gaps. At least one step avoids dividing by
        // zero when both ends coincide.
        const int steps = std::max(1, int(length * 2));
        for (int i = 0; i <= steps; ++i) {
            const double t = double(i) / steps;
            // With a dash of 5, pixels 0 to 5 along the line are drawn and 5 to 10 skipped. The
            // pattern starts afresh with every call, so at each mark of a curve.
            if (dash > 0 && std::fmod(t * length, 2 * dash) > dash) continue;
            disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, c);
        }
    }
    void disc(double cx, double cy, double r, Rgb c) {
        // The box scanned is a pixel larger than the radius, so that cutting to whole numbers
        // loses no edge; the distance test makes it round.
        for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
            for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) dot(x, y, c);
    }
    void triangle(double cx, double cy, double r, Rgb c) {
        for (int y = int(cy - r); y <= int(cy + r); ++y) {
            // The tip is at the top and the half width grows to `r` at the bottom: with `r` 7 it
            // is 3.5 at the middle. `r` must not be 0.
            const double half = r * (y - (cy - r)) / (2 * r);
            for (int x = int(cx - half); x <= int(cx + half); ++x) dot(x, y, c);
        }
    }
    void text(int x, int y, const std::string& s, Rgb c, int scale = 2) {
        for (char ch : s) {
            for (const Glyph& g : kFont) {
                if (g.c != ch) continue;
                for (int row = 0; row < 7; ++row)
                    for (int col = 0; col < 5; ++col)
                        if (g.rows[row] & (16 >> col)) fill(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, c);
            }
            // Five columns and one blank make a step of 6 units, 12 pixels at scale 2.
            x += 6 * scale;
        }
    }
    bool save(const std::string& path) const { return engine::writePng(path, kWidth, kHeight, px_.data()); }

private:
    std::vector<uint8_t> px_;
};

// Each mark sits in the middle of its own slot: the first of 40 is at 64 + 0.5 * 876 / 40, about
// 75.
double xOf(size_t i, size_t n) { return kLeft + (double(i) + 0.5) * (kWidth - kLeft - kRight) / double(n); }
double yOf(double v) {
    const double top = std::min(v, 1.06);  // "not won" sits just over the top line
    // Pixel rows count downwards, so higher values get a smaller y: 0 lands at 372 and 1 at about
    // 46. Dividing by 1.08 keeps the cap of 1.06 inside the plot area, at about 26.5.
    return kHeight - kBottom - top * (kHeight - kTop - kBottom) / 1.08;
}

void curve(Canvas& c, const std::vector<Plot::Mark>& marks, Rgb colour, bool dashed) {
    // Starting from the second mark, a list of one or none draws nothing. Each list is spread over
    // the full width by its own length, so two curves line up only with equal counts.
    for (size_t i = 1; i < marks.size(); ++i)
        c.line(xOf(i - 1, marks.size()), yOf(marks[i - 1].value), xOf(i, marks.size()), yOf(marks[i].value),
               dashed ? 2 : 2.5, colour, dashed ? 5 : 0);
}

}  // namespace

bool Plot::write(const std::string& path, const std::vector<Mark>& now, const std::vector<Mark>& before) {
    Canvas c;
    // At least 1, so that an empty `now` does not divide by zero below.
    const size_t n = std::max<size_t>(1, now.size());
    // A band covers ten marks: with 40 marks it is 219 pixels wide.
    const double band = double(kWidth - kLeft - kRight) / double(n) * 10;
    for (size_t t = 0; t * 10 < n; ++t) {
        // 35 marks give four bands, the last of them cut off at the right edge by the `min` below.
        const int x0 = int(kLeft + double(t) * band), x1 = int(kLeft + double(t + 1) * band);
        if (t % 2 == 0) c.fill(x0, kTop, std::min(x1, kWidth - kRight), kHeight - kBottom, kBand);
        std::string name(1, 'T');
        name += std::to_string(t + 1);
        // 12 is half the width of a two-character label, which centres it under its band.
        c.text((x0 + std::min(x1, kWidth - kRight)) / 2 - 12, kHeight - kBottom + 16, name, kAxis);
    }
    for (int k = 0; k <= 5; ++k) {
        const double v = k / 5.0;
        const int y = int(yOf(v));
        c.fill(kLeft, y, kWidth - kRight, y + 1, kGrid);
        const char* ticks[6] = {"0", "0.2", "0.4", "0.6", "0.8", "1"};
        // The text is 14 pixels high, so 7 up centres it on its grid line.
        c.text(kLeft - 44, y - 7, ticks[k], kAxis);
    }
    c.fill(kLeft - 1, kTop, kLeft + 1, kHeight - kBottom, kAxis);
    c.fill(kLeft - 1, kHeight - kBottom, kWidth - kRight, kHeight - kBottom + 2, kAxis);
    // The earlier curve goes first, so the current one covers it where they cross.
    if (!before.empty()) curve(c, before, kBefore, true);
    curve(c, now, kNow, false);
    for (size_t i = 0; i < now.size(); ++i) {
        const double x = xOf(i, n), y = yOf(now[i].value);
        switch (now[i].kind) {
        case 'b': c.fill(int(x - 5), int(y - 5), int(x + 6), int(y + 6), kBoss); break;
        case 'a': c.triangle(x, y - 1, 7, kAttack); break;
        default: c.disc(x, y, 5, kDefence); break;
        }
        // A value above 1, such as the 2 for a level not won at skill 1, gets a red cross over its
        // mark, because its height is capped and no longer shows the value.
        if (now[i].value > 1) c.line(x - 6, y - 6, x + 6, y + 6, 2, kBoss), c.line(x - 6, y + 6, x + 6, y - 6, 2, kBoss);
    }
    return c.save(path);
}
