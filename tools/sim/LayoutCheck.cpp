#include "LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "JsonWriter.h"
#include "LayoutAllowed.h"
#include "PictureAreas.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "scene/ClippingNode.h"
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
// A colour layer at least this opaque over the whole screen veils what lies below it; one
// at least this opaque covers what it spans.
constexpr int kVeilOpacity = 128;
// A picture covers the screen under it when this much of it is opaque (a panel, the map);
// it covers letters when this much is (not a glow or a shadow).
constexpr float kSolid = 0.9f, kHiding = 0.1f;
// Letters without a ground of their own may stand this much on nothing (their outline's
// anti-aliased corners).
constexpr float kLooseLetters = 0.02f;

struct Item {
    Node* node = nullptr;
    std::string name;            // the picture, a label's text or a button's name
    bool label = false;
    bool picture = false;        // it shows a picture (a label's letters count as none)
    bool button = false;
    bool veiled = false;
    bool backed = false;         // its letters stand on its own opaque ground
    float opaque = 1;            // share of its picture that is opaque
    Rect box;                    // as seen: cut to its windows
    Rect drawn;                  // the part of the box anything is drawn in, as seen
    std::vector<Rect> text;      // where it holds letters, as seen
    std::optional<Rect> window;  // a frame's open middle
    Rect touch;                  // a button's touch area as seen
    int parent = -1;             // the nearest listed ancestor
    const Node* scroller = nullptr;  // the window it is dragged about in, if any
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

// Which pixels of the screen something is drawn on, filled in drawing order: a pixel counts
// once its centre lies in a covering rectangle.
class Coverage {
public:
    explicit Coverage(Size frame)
        : w_(std::max(1, int(std::lround(frame.width)))), h_(std::max(1, int(std::lround(frame.height)))),
          px_(size_t(w_) * size_t(h_), 0) {}

    void cover(const Rect& r) {
        int x0, x1, y0, y1;
        if (!span(r, x0, x1, y0, y1)) return;
        for (int y = y0; y < y1; ++y) std::memset(&px_[size_t(y) * size_t(w_) + size_t(x0)], 1, size_t(x1 - x0));
    }
    // Pixels of `r` nothing is drawn on yet, and all of its pixels.
    void count(const Rect& r, long& bare, long& all) const {
        bare = all = 0;
        int x0, x1, y0, y1;
        if (!span(r, x0, x1, y0, y1)) return;
        for (int y = y0; y < y1; ++y) {
            const uint8_t* row = &px_[size_t(y) * size_t(w_)];
            for (int x = x0; x < x1; ++x) bare += row[x] == 0;
        }
        all = long(x1 - x0) * long(y1 - y0);
    }
    // Rectangles of bare pixels: runs of columns that share their rows, the widest first.
    std::vector<Rect> bare() const {
        struct Run { int x0, x1, y0, y1; };
        std::vector<Run> runs, open;
        for (int x = 0; x < w_; ++x) {
            std::vector<Run> now;
            for (int y = 0; y < h_;) {
                if (px_[size_t(y) * size_t(w_) + size_t(x)]) { ++y; continue; }
                int end = y;
                while (end < h_ && !px_[size_t(end) * size_t(w_) + size_t(x)]) ++end;
                now.push_back({x, x + 1, y, end});
                y = end;
            }
            for (Run& r : now)
                for (Run& o : open)
                    if (o.y0 == r.y0 && o.y1 == r.y1) { r.x0 = o.x0; o.x0 = -1; break; }
            for (const Run& o : open)
                if (o.x0 >= 0) runs.push_back(o);
            open = now;
        }
        runs.insert(runs.end(), open.begin(), open.end());
        std::vector<Rect> out;
        for (const Run& r : runs) out.push_back(Rect(float(r.x0), float(r.y0), float(r.x1 - r.x0), float(r.y1 - r.y0)));
        std::sort(out.begin(), out.end(), [](const Rect& a, const Rect& b) {
            return a.size.width * a.size.height > b.size.width * b.size.height;
        });
        return out;
    }

private:
    bool span(const Rect& r, int& x0, int& x1, int& y0, int& y1) const {
        x0 = std::max(0, int(std::ceil(r.minX() - 0.5f))), x1 = std::min(w_, int(std::ceil(r.maxX() - 0.5f)));
        y0 = std::max(0, int(std::ceil(r.minY() - 0.5f))), y1 = std::min(h_, int(std::ceil(r.maxY() - 0.5f)));
        return x1 > x0 && y1 > y0;
    }
    int w_, h_;
    std::vector<uint8_t> px_;
};

class Check {
public:
    Check(Size frame, const PictureAreas& areas) : frame_(frame), screen_({0, 0}, frame), areas_(areas), ground_(frame) {}

    void see(const engine::SeenNode& n) {
        Node* node = n.node;
        if (dynamic_cast<engine::TouchArea*>(node)) return;
        if (dynamic_cast<engine::ColorLayer*>(node)) {
            if (n.opacity < kVeilOpacity) return;
            if (auto r = seen(n.box, n.clip)) ground_.cover(*r);
            if (inside(screen_, n.box)) veil_ = items_.size();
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
        it.box = it.drawn = *box;
        it.button = button;
        if (auto* label = dynamic_cast<engine::Label*>(node)) {
            it.label = true;
            it.name = label->string();
            it.text.push_back(*box);
        } else if (picture) {
            it.picture = true;
            it.name = sprite->spriteFrame()->name();
            readAreas(it, *sprite, n);
        }
        if (button) {
            if (const engine::TouchArea* mark = engine::TouchArea::of(node); mark && it.name.empty())
                it.name = mark->name().empty() ? "(a button without a picture)" : mark->name();
            // Measured whole but for the screen's edge: a window cuts what scrolls or slides in
            // it (a list's rows, the carousel's pages), and the player brings it out.
            it.touch = engine::TouchArea::onScreen(node);
        }
        // Letters without a ground of their own stand on what is drawn before them.
        if (!it.text.empty() && !it.backed) looseLetters(it);
        if (it.picture && n.opacity >= kVeilOpacity) coverWith(it);
        for (const Node* up = node->parent(); up && !it.scroller; up = up->parent())
            if (auto* clip = dynamic_cast<const engine::ClippingNode*>(up); clip && clip->scrolls()) it.scroller = up;
        // What is dragged about is brought out from beyond the screen's edge too.
        if (button && !it.scroller) it.touch = it.touch.intersection(screen_);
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
        findings_.erase(std::remove_if(findings_.begin(), findings_.end(),
                                       [&](const Finding& f) { return f.node >= 0 && !live(size_t(f.node)); }),
                        findings_.end());
        findOverlaps();
        findCuts();
        findOutside();
        findSmallTouches();
        for (const Rect& r : ground_.bare()) findings_.push_back({"bare", -1, -1, r, "nothing is drawn here"});
        std::stable_sort(findings_.begin(), findings_.end(),
                         [](const Finding& a, const Finding& b) { return std::strcmp(a.kind, b.kind) < 0; });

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

    // What the content generator says of the picture: its drawn part, its letters (and
    // whether they have a ground of their own), a frame's window, how opaque it is.
    void readAreas(Item& it, const engine::Sprite& sprite, const engine::SeenNode& n) {
        const PictureInfo* info = areas_.find(it.name);
        if (!info) return;  // a picture the game cuts itself (the map's tiles): solid
        const Rect part = shownPart(sprite, *info);
        auto onScreen = [&](const Rect& r) { return seen(n.toWorld.applyToRect(toSprite(r, part, sprite)), n.clip); };
        float backing = 0, letters = 0;
        for (const PictureInfo::Text& t : info->text) {
            const Rect inPart = t.box.intersection(part);
            if (inPart.isEmpty()) continue;
            if (auto s = onScreen(inPart)) it.text.push_back(*s);
            const float area = inPart.size.width * inPart.size.height;
            backing += area * t.opaque;
            letters += area;
        }
        it.backed = letters > 0 && backing >= kSolid * letters;
        if (info->drawn) {
            const Rect d = info->drawn->intersection(part);
            it.drawn = d.isEmpty() ? Rect() : onScreen(d).value_or(Rect());
        }
        if (info->window) it.window = n.toWorld.applyToRect(toSprite(*info->window, part, sprite));
        it.opaque = info->opaque;
    }

    // A solid picture covers the screen under it; a frame its rim.
    void coverWith(const Item& it) {
        if (it.window) {
            const Rect& b = it.drawn;
            const Rect& h = *it.window;
            ground_.cover(Rect(b.minX(), b.minY(), b.size.width, h.minY() - b.minY()));
            ground_.cover(Rect(b.minX(), h.maxY(), b.size.width, b.maxY() - h.maxY()));
            ground_.cover(Rect(b.minX(), h.minY(), h.minX() - b.minX(), h.size.height));
            ground_.cover(Rect(h.maxX(), h.minY(), b.maxX() - h.maxX(), h.size.height));
        } else if (it.opaque >= kSolid) {
            ground_.cover(it.drawn);
        }
    }

    void looseLetters(const Item& it) {
        long bare = 0, all = 0, b = 0, a = 0;
        Rect worst;
        for (const Rect& r : it.text) {
            ground_.count(r.intersection(screen_), b, a);
            bare += b, all += a;
            if (b > 0) worst = r;
        }
        if (all > 0 && float(bare) > kLooseLetters * float(all))
            findings_.push_back({"overlap", int(items_.size()), -1, worst, "letters stand on nothing"});
    }

    // For every pair, the one drawn first (a) and the one drawn over it (b), unless one is
    // drawn on the other: letters of both that meet, or letters of a that b's picture covers
    // (b's window aside, where a frame is open).
    void findOverlaps() {
        for (size_t a = 0; a < items_.size(); ++a) {
            for (size_t b = a + 1; b < items_.size(); ++b) {
                const Item& A = items_[a];
                const Item& B = items_[b];
                if (!live(a) || !live(b) || A.text.empty()) continue;
                if (isAncestor(A.node, B.node) || isAncestor(B.node, A.node)) continue;
                // What is dragged about under a window's overlay (the map under its buttons)
                // comes out from under it with a drag.
                if (A.scroller && !isAncestor(A.scroller, B.node)) continue;
                if (auto where = meeting(A.text, B.text)) {
                    findings_.push_back({"overlap", int(a), int(b), *where, "text on text"});
                    continue;
                }
                if (!B.picture || B.opaque < kHiding || layoutAllowsCover(B.name)) continue;
                for (const Rect& r : A.text) {
                    Rect both;
                    if (!overlaps(r, B.drawn, &both) || (B.window && inside(r, *B.window))) continue;
                    findings_.push_back({"overlap", int(a), int(b), both, "text covered by a picture"});
                    break;
                }
            }
        }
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
            if (it.button) boxes.push_back(it.drawn);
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

    // Whatever shows through a frame's window from under it belongs in the frame. (What is
    // drawn over the frame is the frame's own part, a child of it, or lies over the whole
    // screen: a dialog, a prompt.)
    void findOutside() {
        for (size_t f = 0; f < items_.size(); ++f) {
            const Item& F = items_[f];
            if (!F.window || !live(f)) continue;
            for (size_t p = 0; p < f; ++p) {
                const Item& P = items_[p];
                if (p == f || !live(p) || isAncestor(P.node, F.node) || isAncestor(F.node, P.node)) continue;
                if (!overlaps(P.drawn, *F.window) || inside(P.drawn, F.drawn)) continue;
                findings_.push_back({"outside", int(p), int(f), P.drawn, "shows through the window and runs past the frame"});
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

    Size frame_;
    Rect screen_;
    const PictureAreas& areas_;
    std::vector<Item> items_;
    size_t veil_ = 0;  // items before this one lie under a veil
    std::vector<Finding> findings_;
    Coverage ground_;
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
