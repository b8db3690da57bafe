#include "LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include "JsonWriter.h"
#include "PictureAreas.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "scene/ColorLayer.h"
#include "scene/Label.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "scene/SpriteFinder.h"
#include "scene/TouchArea.h"

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

// Less than this of overlap either way is two edges meeting, not a collision.
constexpr float kTouching = 2;
// A box may pass an edge by this much (rounding, anti-aliased rims).
constexpr float kSlack = 1;
// Pixels of the screen the coverage counts in a cell.
constexpr int kCell = 4;
// A colour layer at least this opaque over the whole screen veils what lies below it.
constexpr int kVeilOpacity = 128;

struct Item {
    Node* node = nullptr;
    std::string name;           // the picture, or a label's text
    bool label = false;
    bool button = false;
    bool veiled = false;
    bool backed = false;        // its letters stand on its own opaque ground
    Rect box;                   // as seen: cut to its windows
    std::vector<Rect> text;     // where it holds letters, as seen
    std::optional<Rect> window; // a frame's open middle
    Rect touch;                 // a button's touch area as seen
    int parent = -1;            // the nearest listed ancestor
};

bool isAncestor(const Node* maybe, const Node* of) {
    for (const Node* n = of->parent(); n; n = n->parent())
        if (n == maybe) return true;
    return false;
}

bool overlaps(const Rect& a, const Rect& b, Rect* both = nullptr) {
    const Rect r = a.intersection(b);
    if (both) *both = r;
    return r.size.width >= kTouching && r.size.height >= kTouching;
}

bool inside(const Rect& r, const Rect& outer) {
    return r.minX() >= outer.minX() - kSlack && r.maxX() <= outer.maxX() + kSlack &&
           r.minY() >= outer.minY() - kSlack && r.maxY() <= outer.maxY() + kSlack;
}

std::optional<Rect> seen(const Rect& r, const std::optional<Rect>& clip) {
    const Rect cut = clip ? r.intersection(*clip) : r;
    if (cut.isEmpty()) return std::nullopt;
    return cut;
}

// The part of a picture a sprite shows, in the picture's pixels from the bottom-left: all of
// it for an atlas frame, the rectangle for a cell cut out of an image file (a digit).
Rect shownPart(const engine::Sprite& sprite, const PictureInfo& info) {
    const engine::SpriteFrame* frame = sprite.spriteFrame();
    const engine::Texture2D* texture = frame->texture();
    const Rect whole({0, 0}, info.size);
    if (!texture || float(texture->width()) != info.size.width || float(texture->height()) != info.size.height)
        return whole;
    const Rect r = frame->rect();  // texture rows run down
    return Rect(r.minX(), info.size.height - r.maxY(), r.size.width, r.size.height);
}

// A box of the picture's pixels in the sprite's own space: shifted by the shown part and
// mirrored with the sprite.
Rect toSprite(const Rect& r, const Rect& part, const engine::Sprite& sprite) {
    Rect local(r.minX() - part.minX(), r.minY() - part.minY(), r.size.width, r.size.height);
    const Size cs = sprite.contentSize();
    if (sprite.isFlipX()) local.origin.x = cs.width - local.maxX();
    if (sprite.isFlipY()) local.origin.y = cs.height - local.maxY();
    return local;
}

class Check {
public:
    Check(Size frame, const PictureAreas& areas) : frame_(frame), screen_({0, 0}, frame), areas_(areas) {}

    void see(const engine::SeenNode& n) {
        Node* node = n.node;
        if (dynamic_cast<engine::TouchArea*>(node)) return;
        if (dynamic_cast<engine::ColorLayer*>(node)) {
            if (n.opacity == 0) return;
            cover(n.box, n.clip, n.opacity);
            if (n.opacity >= kVeilOpacity && inside(screen_, n.box)) veil_ = items_.size();
            return;
        }
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        const bool button = engine::TouchArea::of(node) || dynamic_cast<engine::MenuItem*>(node);
        const bool picture = sprite && sprite->spriteFrame();
        if (!picture && !button) return;
        // Faded out for good: not there. Fading, blinking or about to fade in: there.
        if (n.opacity == 0 && node->numberOfRunningActions() == 0) return;
        std::optional<Rect> box = seen(n.box, n.clip);
        if (!box || box->intersection(screen_).isEmpty()) return;  // out of sight

        Item it;
        it.node = node;
        it.box = *box;
        it.button = button;
        if (auto* label = dynamic_cast<engine::Label*>(node)) {
            it.label = true;
            it.name = label->string();
            it.text.push_back(*box);
        } else if (picture) {
            it.name = sprite->spriteFrame()->name();
            if (const PictureInfo* info = areas_.find(it.name)) {
                const Rect part = shownPart(*sprite, *info);
                float backing = 0, letters = 0;
                for (const PictureInfo::Text& t : info->text) {
                    const Rect inPart = t.box.intersection(part);
                    if (inPart.isEmpty()) continue;
                    if (auto s = seen(n.toWorld.applyToRect(toSprite(inPart, part, *sprite)), n.clip)) it.text.push_back(*s);
                    const float area = inPart.size.width * inPart.size.height;
                    backing += area * t.opaque;
                    letters += area;
                }
                // Letters on a ground of their own (a button, a badge) need nothing under them.
                it.backed = letters > 0 && backing >= 0.9f * letters;
                if (info->window) it.window = n.toWorld.applyToRect(toSprite(*info->window, part, *sprite));
                // A picture covers what lies under it when nearly all of it is opaque (a panel,
                // the map; not letters, a frame's open middle or a round button's corners).
                if (info->opaque >= 0.9f) cover(n.box, n.clip, n.opacity);
            } else {
                cover(n.box, n.clip, n.opacity);  // a picture the game cuts itself: the map's tiles
            }
        }
        if (button) {
            if (const engine::TouchArea* mark = engine::TouchArea::of(node); mark && it.name.empty())
                it.name = mark->name().empty() ? "(a button without a picture)" : mark->name();
            const Rect area = engine::TouchArea::onScreen(node);
            it.touch = seen(area, n.clip).value_or(Rect()).intersection(screen_);
        }
        for (const Node* up = node->parent(); up && it.parent < 0; up = up->parent())
            for (int k = int(items_.size()) - 1; k >= 0; --k)
                if (items_[size_t(k)].node == up) {
                    it.parent = k;
                    break;
                }
        items_.push_back(std::move(it));
    }

    std::string json(const std::string& screenName, const std::string& state) {
        for (size_t i = 0; i < veil_ && i < items_.size(); ++i) items_[i].veiled = true;
        findOverlaps();
        findCuts();
        findOutside();
        findSmallTouches();
        findBare();

        JsonWriter w;
        w.beginObject().key("layout").value(screenName);
        if (!state.empty()) w.key("state").value(state);
        w.key("width").value(frame_.width).key("height").value(frame_.height);
        w.key("finger").value(std::round(LayoutCheck::fingerSide(frame_) * 10) / 10);
        if (!areas_.loaded()) w.key("note").value("no manifest.txt: no picture is known to hold text");
        w.key("nodes").beginArray();
        for (const Item& it : items_) {
            w.beginObject();
            w.key(it.label ? "label" : "picture").value(it.name);
            w.key("rect");
            rect(w, it.box);
            if (it.parent >= 0) w.key("on").value(it.parent);
            if (!it.text.empty()) {
                w.key("text").beginArray();
                for (const Rect& t : it.text) rect(w, t);
                w.endArray();
            }
            if (it.window) {
                w.key("window");
                rect(w, *it.window);
            }
            if (it.button) {
                w.key("touch");
                rect(w, it.touch);
            }
            if (it.veiled) w.key("veiled").value(true);
            w.endObject();
        }
        w.endArray();
        w.key("findings").beginArray();
        for (const Finding& f : findings_) {
            w.beginObject().key("kind").value(f.kind);
            if (f.node >= 0) w.key("node").value(f.node).key("what").value(items_[size_t(f.node)].name);
            if (f.other >= 0) w.key("other").value(f.other).key("with").value(items_[size_t(f.other)].name);
            w.key("rect");
            rect(w, f.where);
            if (!f.note.empty()) w.key("note").value(f.note);
            w.endObject();
        }
        w.endArray().endObject();
        return w.str();
    }

private:
    struct Finding {
        const char* kind;
        int node = -1, other = -1;
        Rect where;
        std::string note;
    };

    static void rect(JsonWriter& w, const Rect& r) {
        auto round1 = [](float v) { return std::round(v * 10) / 10; };
        w.beginArray().value(round1(r.minX())).value(round1(r.minY())).value(round1(r.size.width))
            .value(round1(r.size.height)).endArray();
    }

    bool live(size_t i) const { return !items_[i].veiled; }

    // For every pair, the one drawn first (a) and the one drawn over it (b), unless one is
    // drawn on the other: letters of both that meet; letters of a that b covers (b's window
    // aside, where a frame is open); letters of b, standing on a without a picture of their
    // own, that a does not hold all of.
    void findOverlaps() {
        for (size_t a = 0; a < items_.size(); ++a) {
            for (size_t b = a + 1; b < items_.size(); ++b) {
                const Item& A = items_[a];
                const Item& B = items_[b];
                if (!live(a) || !live(b) || (A.text.empty() && B.text.empty())) continue;
                if (isAncestor(A.node, B.node) || isAncestor(B.node, A.node)) continue;
                if (auto where = meeting(A.text, B.text)) {
                    findings_.push_back({"overlap", int(a), int(b), *where, "text on text"});
                    continue;
                }
                if (!B.label) {
                    if (auto where = covered(A.text, B)) {
                        findings_.push_back({"overlap", int(a), int(b), *where, "text covered by a picture"});
                        continue;
                    }
                }
                if (A.label || B.text.empty() || B.backed) continue;
                const bool holds = std::all_of(B.text.begin(), B.text.end(), [&](const Rect& r) { return inside(r, A.box); });
                if (holds) continue;
                for (const Rect& r : B.text) {
                    Rect both;
                    if (!overlaps(r, A.box, &both)) continue;
                    findings_.push_back({"overlap", int(b), int(a), both, "text runs off the picture under it"});
                    break;
                }
            }
        }
    }

    // Where picture p covers some of `text`: its box, but for the open middle of a frame.
    static std::optional<Rect> covered(const std::vector<Rect>& text, const Item& p) {
        for (const Rect& r : text) {
            Rect both;
            if (!overlaps(r, p.box, &both)) continue;
            if (p.window && inside(r, *p.window)) continue;
            return both;
        }
        return std::nullopt;
    }

    static std::optional<Rect> meeting(const std::vector<Rect>& a, const std::vector<Rect>& b) {
        for (const Rect& x : a)
            for (const Rect& y : b) {
                Rect both;
                if (overlaps(x, y, &both)) return both;
            }
        return std::nullopt;
    }

    void findCuts() {
        for (size_t i = 0; i < items_.size(); ++i) {
            const Item& it = items_[i];
            if (!live(i)) continue;
            std::vector<Rect> boxes = it.text;
            if (it.button) boxes.push_back(it.box);
            for (const Rect& r : boxes) {
                if (inside(r, screen_)) continue;
                const Rect on = r.intersection(screen_);
                const float shown = r.size.width * r.size.height > 0
                                        ? on.size.width * on.size.height / (r.size.width * r.size.height) : 0;
                findings_.push_back({"cut", int(i), -1, r,
                                     std::to_string(int(std::round(shown * 100))) + "% on the screen"});
                break;
            }
        }
    }

    // Whatever shows through a frame's window belongs in the frame.
    void findOutside() {
        for (size_t f = 0; f < items_.size(); ++f) {
            const Item& F = items_[f];
            if (!F.window || !live(f)) continue;
            for (size_t p = 0; p < items_.size(); ++p) {
                const Item& P = items_[p];
                if (p == f || !live(p) || isAncestor(P.node, F.node) || isAncestor(F.node, P.node)) continue;
                if (!overlaps(P.box, *F.window) || inside(P.box, F.box)) continue;
                findings_.push_back({"outside", int(p), int(f), P.box, "shows through the window and runs past the frame"});
            }
        }
    }

    void findSmallTouches() {
        const float finger = LayoutCheck::fingerSide(frame_);
        for (size_t i = 0; i < items_.size(); ++i) {
            const Item& it = items_[i];
            if (!it.button || !live(i)) continue;
            if (it.touch.size.width >= finger - 0.5f && it.touch.size.height >= finger - 0.5f) continue;
            char note[96];
            std::snprintf(note, sizeof note, "touch area %.0f x %.0f, a finger is %.0f", it.touch.size.width,
                          it.touch.size.height, finger);
            findings_.push_back({"touch", int(i), -1, it.touch, note});
        }
    }

    // The coverage grid: a cell counts as drawn on when some picture or colour layer covers all of it.
    void cover(const Rect& box, const std::optional<Rect>& clip, uint8_t opacity) {
        if (opacity < kVeilOpacity) return;
        const Rect r = (clip ? box.intersection(*clip) : box).intersection(screen_);
        if (r.isEmpty()) return;
        ensureGrid();
        const int x0 = int(std::ceil((r.minX() - kSlack) / kCell)), x1 = int(std::floor((r.maxX() + kSlack) / kCell));
        const int y0 = int(std::ceil((r.minY() - kSlack) / kCell)), y1 = int(std::floor((r.maxY() + kSlack) / kCell));
        for (int y = std::max(0, y0); y < std::min(rows_, y1); ++y)
            std::fill(grid_.begin() + y * cols_ + std::max(0, x0), grid_.begin() + y * cols_ + std::min(cols_, x1), true);
    }

    void ensureGrid() {
        if (!grid_.empty()) return;
        cols_ = int(std::ceil(frame_.width / kCell)), rows_ = int(std::ceil(frame_.height / kCell));
        grid_.assign(size_t(cols_ * rows_), false);
    }

    // Bare cells, gathered into the rectangles of runs that share their rows.
    void findBare() {
        ensureGrid();
        struct Run { int x0, x1, y0, y1; };
        std::vector<Run> runs;
        for (int x = 0; x < cols_; ++x) {
            for (int y = 0; y < rows_;) {
                if (grid_[size_t(y * cols_ + x)]) { ++y; continue; }
                int end = y;
                while (end < rows_ && !grid_[size_t(end * cols_ + x)]) ++end;
                bool merged = false;
                for (Run& r : runs)
                    if (r.x1 == x && r.y0 == y && r.y1 == end) { r.x1 = x + 1; merged = true; break; }
                if (!merged) runs.push_back({x, x + 1, y, end});
                y = end;
            }
        }
        for (const Run& r : runs) {
            const Rect where(float(r.x0 * kCell), float(r.y0 * kCell), float((r.x1 - r.x0) * kCell),
                             float((r.y1 - r.y0) * kCell));
            findings_.push_back({"bare", -1, -1, where.intersection(screen_), "nothing is drawn here"});
        }
    }

    Size frame_;
    Rect screen_;
    const PictureAreas& areas_;
    std::vector<Item> items_;
    size_t veil_ = 0;  // items before this one lie under a veil
    std::vector<Finding> findings_;
    std::vector<bool> grid_;
    int cols_ = 0, rows_ = 0;
};

}  // namespace

float LayoutCheck::fingerSide(Size frame) {
    // 48 dp are 0.3 inch; a 6.4-inch screen of w x h pixels has hypot(w, h) / 6.4 a inch.
    return 0.3f * std::hypot(frame.width, frame.height) / 6.4f;
}

std::string LayoutCheck::json(Node* scene, Size frame, const PictureAreas& areas, const std::string& screenName,
                              const std::string& state) {
    Check check(frame, areas);
    engine::walkAsDrawn(scene, [&](const engine::SeenNode& n) { check.see(n); });
    return check.json(screenName, state);
}
