#include "scene/Node.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <typeinfo>

#include "base/Log.h"
#include "base/Prefetch.h"
#include "scene/ColorLayer.h"
#include "scene/EngineContext.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/MenuItem.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/TableViewCell.h"
#include "scene/TmxMap.h"
#include "schedule/Action.h"
#include "schedule/ActionManager.h"
#include "schedule/Scheduler.h"

namespace engine {

namespace {

Scheduler& scheduler() { return EngineContext::current().scheduler(); }
ActionManager& actions() { return EngineContext::current().actionManager(); }

}  // namespace

Node::Node() = default;

Node::~Node() {
    // Only the bookkeeping: a node being destroyed is past running callbacks into it.
    actions().forgetTarget(this);
    scheduler().forgetTarget(this);
    if (children_)
        for (auto& c : children_->slots)
            if (c) c->parent_ = nullptr;
}

RefPtr<Node> Node::create() {
    RefPtr<Node> n(new Node());
    return n->init() ? n : nullptr;
}

// --- tree ---------------------------------------------------------------------------

void Node::attachChild(Node* child, int zOrder, int tag) {
    if (!child) {
        log("Node::addChild: null child ignored");
        return;
    }
    if (child->parent_) {
        log("Node::addChild: child already has a parent; ignored");
        return;
    }
    for (const Node* p = this; p; p = p->parent_) {
        if (p == child) {
            log("Node::addChild: a node cannot be its own descendant; ignored");
            return;
        }
    }
    child->tag_ = tag;
    child->zOrder_ = zOrder;
    appendChild(child);
    child->parent_ = this;
    if (running_) child->onEnter();
}

// A new arrival goes last; the list is sorted when next drawn or walked.
void Node::appendChild(Node* child) {
    Kids& k = kids();
    if (!k.unsorted && !k.slots.empty() && (!k.slots.back() || k.slots.back()->zOrder_ > child->zOrder_)) {
        k.unsorted = true;
        k.sortedCount = uint32_t(k.slots.size());
    }
    child->slot_ = uint32_t(k.slots.size());
    k.slots.emplace_back(child);
}

// Empties the child's slot. During a walk the child is kept alive until the walk ends.
void Node::unlinkChild(Node* child) {
    Kids& k = *children_;
    RefPtr<Node>& slot = k.slots[child->slot_];
    if (k.walks) {
        k.leaving.push_back(std::move(slot));
        k.waiting = true;
    }
    slot.reset();
    addHole(child->slot_);
}

// Enough holes are worth a pass of their own, for a list that is never drawn.
void Node::addHole(uint32_t at) {
    Kids& k = *children_;
    if (k.holes == 0 || at < k.firstHole) k.firstHole = at;
    ++k.holes;
    if (k.holes > 32 && k.holes * 2 > k.slots.size()) settleChildren();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    RefPtr<Node> hold(child);  // exit callbacks may drop the last other reference
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    if (child->parent_ != this) return;  // the callbacks removed it already
    child->parent_ = nullptr;
    unlinkChild(child);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    for (Node* c : children()) removeChild(c, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (!parent_) return;
    RefPtr<Node> self(this);
    parent_->removeChild(this, cleanup);
}

// The first in drawing order, found without sorting: game code asks every frame, while
// depths change.
Node* Node::getChildByTag(int tag) const {
    if (!children_) return nullptr;
    const Kids& k = *children_;
    Node* best = nullptr;
    for (const RefPtr<Node>& c : k.slots) {
        if (!c || c->tag_ != tag) continue;
        if (!k.unsorted) return c.get();
        if (!best || c->zOrder_ < best->zOrder_) best = c.get();
    }
    return best;
}

Node::ChildView Node::children() const { return ChildView(*this); }

Node::Kids& Node::kids() {
    if (!children_) children_ = std::make_unique<Kids>();
    return *children_;
}

void Node::setZOrder(int z) {
    zOrder_ = z;
    if (!parent_) return;
    Kids& k = *parent_->children_;
    if (k.walks) {
        k.moving.emplace_back(this);
        k.waiting = true;
    } else {
        parent_->moveChildToEnd(this);
    }
}

// A child whose depth changed arrives anew: after the others of its depth once sorted.
void Node::moveChildToEnd(Node* child) {
    Kids& k = *children_;
    if (!k.unsorted) {
        k.unsorted = true;
        k.sortedCount = uint32_t(k.slots.size());
    }
    if (child->slot_ + 1 == k.slots.size()) {
        k.sortedCount = std::min(k.sortedCount, child->slot_);
        return;
    }
    RefPtr<Node> keep = std::move(k.slots[child->slot_]);
    const uint32_t left = child->slot_;
    child->slot_ = uint32_t(k.slots.size());
    k.slots.push_back(std::move(keep));
    addHole(left);
}

// A frame of a battle adds and re-sorts a few children of a layer of thousands: the
// settled ones are neither compared nor sorted again, only moved up to make room, and only
// the slots from the first change on learn their new place. No callbacks run in here:
// moving handles neither retains nor frees anything.
void Node::settleChildren() const {
    if (!children_) return;
    Kids& k = *children_;
    if (k.walks || (k.holes == 0 && !k.unsorted)) return;
    const size_t size = k.slots.size();
    const size_t sorted = k.unsorted ? k.sortedCount : size;
    // Slots before the first hole stay where they are; with no hole, all of them.
    const size_t from = k.holes ? std::min<size_t>(k.firstHole, size) : size;
    size_t kept = from, settled = std::min(sorted, from), firstChange = size;
    for (size_t i = from; i < size; ++i) {
        if (i == sorted) settled = kept;
        if (!k.slots[i]) {
            firstChange = std::min(firstChange, kept);
            continue;
        }
        if (kept != i) k.slots[kept].swap(k.slots[i]);  // into a hole or a slot moved from
        ++kept;
    }
    if (sorted >= k.slots.size()) settled = kept;
    k.slots.resize(kept);
    if (k.unsorted && settled < kept) firstChange = std::min(firstChange, mergeArrivals(k.slots, settled));
    for (size_t i = firstChange; i < k.slots.size(); ++i) k.slots[i]->slot_ = uint32_t(i);
    k.holes = 0;
    k.unsorted = false;
}

size_t Node::mergeArrivals(Slots& slots, size_t first) {
    // Kept between calls (its room only), so that settling allocates nothing once warm.
    thread_local std::vector<RefPtr<Node>> arrivals;
    arrivals.assign(std::make_move_iterator(slots.begin() + long(first)), std::make_move_iterator(slots.end()));
    // Children only ever join at the end, so slot numbers rise along the list: ordering equal
    // depths by them keeps arrival order without a stable sort's buffer.
    std::sort(arrivals.begin(), arrivals.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->slot_ < b->slot_;
    });
    // From the back: each arrival goes after every settled child of its depth or less.
    size_t settled = first, to = slots.size();
    for (size_t j = arrivals.size(); j-- > 0;) {
        const int z = arrivals[j]->zOrder_;
        const size_t at = size_t(std::upper_bound(slots.begin(), slots.begin() + long(settled), z,
                                                  [](int depth, const RefPtr<Node>& c) { return depth < c->zOrder_; }) -
                                 slots.begin());
        // Every slot written is empty: an arrival's, or one moved from already.
        while (settled > at) slots[--to].swap(slots[--settled]);
        slots[--to].swap(arrivals[j]);
    }
    arrivals.clear();
    return to;
}

// The last walk is over: what waited for it happens now. Releasing the children that left
// may run their destructors, which may change this list again; they find it settled.
void Node::endWalk() const {
    Kids& k = *children_;
    if (--k.walks > 0 || !k.waiting) return;
    k.waiting = false;
    Slots moved, left;
    moved.swap(k.moving);
    left.swap(k.leaving);
    auto* self = const_cast<Node*>(this);
    for (RefPtr<Node>& c : moved)
        if (c->parent_ == this) self->moveChildToEnd(c.get());
    moved.clear();
    left.clear();
    // The emptied lists go back, so that a walk's removals allocate nothing once warm.
    if (k.moving.empty()) k.moving.swap(moved);
    if (k.leaving.empty()) k.leaving.swap(left);
}

Node::ChildView::ChildView(const Node& node)
    : node_(node), kids_(node.children_.get()), end_(0) {
    if (!kids_) return;
    if (kids_->holes || kids_->unsorted) node.settleChildren();
    // A node still being made or already being destroyed has no owner to share.
    if (node.referenceCount() > 0) hold_ = RefPtr<Node>(const_cast<Node*>(&node));
    ++kids_->walks;
    end_ = kids_->slots.size();
}

Node::ChildView::~ChildView() {
    if (!kids_) return;
    if (kids_->walks > 1 || !kids_->waiting) --kids_->walks;
    else node_.endWalk();
}

size_t Node::ChildView::size() const {
    if (untouched()) return end_;
    size_t n = 0;
    for (auto it = begin(); it != end(); ++it) ++n;
    return n;
}

Node* Node::ChildView::operator[](size_t i) const {
    if (untouched()) return i < end_ ? kids_->slots[i].get() : nullptr;
    for (Node* c : *this)
        if (i-- == 0) return c;
    return nullptr;
}

// --- transform ----------------------------------------------------------------------

// Most nodes never turn: the scale alone, pivoting on the anchor (the same figures as the
// turned form with a cosine of 1). Inline, for the drawing walk.
inline const AffineTransform& Node::placeUnturned() const {
    const Vec2 anchorPx{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    const Vec2 pos = anchorCounts_ ? position_ : position_ + anchorPx;
    toParent_ = {scaleX_, 0, 0, scaleY_, pos.x - scaleX_ * anchorPx.x, pos.y - scaleY_ * anchorPx.y};
    dirty_ = false;
    turned_ = false;
    return toParent_;
}

inline const AffineTransform& Node::localTransform() const {
    if (!dirty_) return toParent_;
    return rotation_ == 0 ? placeUnturned() : computeNodeToParent();
}

const AffineTransform& Node::computeNodeToParent() const {
    if (rotation_ == 0) return placeUnturned();
    Vec2 anchorPx{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    Vec2 pos = anchorCounts_ ? position_ : position_ + anchorPx;
    if (rotation_ != trigFor_) {
        float r = degToRad(rotation_);
        cos_ = std::cos(r);
        sin_ = std::sin(r);
        trigFor_ = rotation_;
    }
    float c = cos_, s = sin_;
    // Clockwise rotation in a y-up space, after the scale, pivoting on the anchor.
    AffineTransform t{c * scaleX_, -s * scaleX_, s * scaleY_, c * scaleY_, 0, 0};
    Vec2 pivot = t.apply(anchorPx);
    t.tx = pos.x - pivot.x;
    t.ty = pos.y - pivot.y;
    toParent_ = t;
    dirty_ = false;
    turned_ = true;
    return toParent_;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect(Rect({0, 0}, contentSize_));
}

bool Node::hitTest(Vec2 screenPoint) const {
    if (!running_ || !(contentSize_.width > 0 && contentSize_.height > 0)) return false;
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return Rect({0, 0}, contentSize_).containsPoint(convertToNodeSpace(screenPoint));
}

// --- life ---------------------------------------------------------------------------

void Node::onEnter() {
    running_ = true;
    resumeSchedulerAndActions();
    for (Node* c : children())
        if (!c->running_) c->onEnter();
}

void Node::onExit() {
    // Only what there is: timers and actions made while off the stage start paused.
    scheduler().suspendTarget(this);
    running_ = false;
    for (Node* c : children())
        if (c->running_) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* c : children()) c->cleanup();
}

// --- actions ------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    actions().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actions().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    if (action && action->target() == this) actions().removeAction(action);
}

void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actions().getActionByTag(tag, this); }

size_t Node::numberOfRunningActions() const { return actions().numberOfRunningActionsInTarget(this); }

// --- timers -------------------------------------------------------------------------

void Node::scheduleUpdate() {
    scheduler().scheduleUpdate(this);
    if (!running_) scheduler().pauseTarget(this);
}

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::schedule(const std::string& key, std::function<void(float)> callback, float interval,
                    unsigned repeat, float delay) {
    scheduler().schedule(this, key, std::move(callback), interval, repeat, delay);
    if (!running_) scheduler().pauseTarget(this);
}

// Straight to the scheduler: a unit's hit timers restart with every hit.
void Node::scheduleOnce(const std::string& key, std::function<void(float)> callback, float delay) {
    scheduler().schedule(this, key, std::move(callback), 0, 0, delay);
    if (!running_) scheduler().pauseTarget(this);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(this, key); }

void Node::unscheduleAllCallbacks() { scheduler().unscheduleAll(this); }

void Node::pauseSchedulerAndActions() { scheduler().pauseTarget(this); }

void Node::resumeSchedulerAndActions() { scheduler().resumeTarget(this); }

// --- drawing ------------------------------------------------------------------------

namespace {

// Stamps of the transforms the walks worked out, one apiece (Shown::stamp). Only the main
// thread draws.
uint64_t walkStamps = 0;

bool sameFigures(const AffineTransform& a, const AffineTransform& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A quad's corners' colour when either tint is not opaque white.
[[gnu::noinline]] Color4B quadColour(uint32_t own, uint32_t parent) {
    return colorOfTint(premultipliedTint(mulTint(own, parent)));
}

// Engine types whose visit is Node's: the walk draws them inline. Only the exact type counts,
// so a subclass of any of them gets its own visit called, overridden or not.
template <class T>
constexpr bool keepsNodeVisit = std::is_same_v<decltype(&T::visit), decltype(&Node::visit)>;
template <class T>
constexpr bool keepsNodeDraw = std::is_same_v<decltype(&T::draw), decltype(&Node::draw)>;
template <class T>
constexpr bool keepsSpriteDraw = std::is_same_v<decltype(&T::draw), decltype(&Sprite::draw)>;
static_assert(keepsNodeVisit<Node> && keepsNodeVisit<Scene> && keepsNodeVisit<Layer> &&
              keepsNodeVisit<TableViewCell> && keepsNodeVisit<TmxMap> && keepsNodeVisit<ColorLayer> &&
              keepsNodeVisit<Sprite> && keepsNodeVisit<Label> && keepsNodeVisit<MenuItem>);
static_assert(keepsNodeDraw<Node> && keepsNodeDraw<Scene> && keepsNodeDraw<Layer> &&
              keepsNodeDraw<TableViewCell> && keepsNodeDraw<TmxMap>);
static_assert(keepsSpriteDraw<Label> && keepsSpriteDraw<MenuItem>);

// Bytes a walk's mask sets in the tint handed to children that take no opacity, or no colour.
const uint32_t kAlphaOfTint = tintOf(Color4B{0, 0, 0, 255});
const uint32_t kColorOfTint = tintOf(Color4B{255, 255, 255, 0});

}  // namespace

namespace {

struct TypeDrawing {
    const std::type_info* type;
    uint8_t drawing;
};

// The types addChild was given, as their members say they draw (Node::drawingOfType). Only
// the main thread builds the scene.
std::vector<TypeDrawing>& notedTypes() {
    static std::vector<TypeDrawing> types;
    return types;
}

}  // namespace

void Node::noteDrawing(const std::type_info& type, uint8_t drawing) {
    for (const TypeDrawing& t : notedTypes())
        if (t.type == &type) return;
    notedTypes().push_back({&type, drawing});
}

// By the node's own type: what it is, not what it was added as, so that a subclass is never
// taken for the type it derives from. The type_info objects themselves are compared: a type
// seen through another library's copy would only take the called path.
uint8_t Node::drawingOf(const Node& node) {
    const std::type_info* t = &typeid(node);
    if (t == &typeid(Sprite) || t == &typeid(Label) || t == &typeid(MenuItem)) return kDrawSprite;
    if (t == &typeid(Node) || t == &typeid(Scene) || t == &typeid(Layer) || t == &typeid(TableViewCell) ||
        t == &typeid(TmxMap))
        return kDrawNothing;
    if (t == &typeid(ColorLayer)) return kDrawOwnDraw;
    for (const TypeDrawing& noted : notedTypes())
        if (noted.type == t) return noted.drawing;
    return kDrawOwnVisit;
}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                 Color3B parentColor) {
    if (!visible_) return;
    // Reached through a type's own visit, or from outside a walk: this type's kind of draw.
    // Inside a walk the lists above hold this node; from outside, nothing else may.
    const RefPtr<Node> hold(referenceCount() > 0 ? this : nullptr);
    if (drawing_ == kDrawUnknown) drawing_ = drawingOf(*this);
    const Shown parent{parentToWorld, tintOf(parentColor, parentOpacity), parentToWorld.b == 0 && parentToWorld.c == 0};
    visitAsNode(renderer, parent);
}

// The parent's transform after this node's. Unturned, the terms of b and c are zeros and are
// left out: the same figures, bar the sign of a zero.
inline void Node::placeIn(const Shown& parent, Shown& self) const {
    const AffineTransform& p = parent.toWorld;
    const AffineTransform& l = localTransform();
    if (turned_) {
        self.toWorld = p.concat(l);
        self.unturned = false;
    } else if (parent.unturned) {
        self.toWorld = {p.a * l.a, 0, 0, p.d * l.d, p.a * l.tx + p.tx, p.d * l.ty + p.ty};
        self.unturned = true;
    } else {
        self.toWorld = {p.a * l.a, p.b * l.a, p.c * l.d, p.d * l.d, p.a * l.tx + p.c * l.ty + p.tx,
                        p.b * l.tx + p.d * l.ty + p.ty};
        self.unturned = false;
    }
    self.tint = mulTint(tintOf(look_), parent.tint);
}

inline void Node::drawAs(Renderer& renderer, const AffineTransform& toWorld, bool unturned, uint32_t tint) {
    if (drawing_ == kDrawSprite) {
        static_cast<Sprite*>(this)->handQuad(renderer, toWorld, unturned, tint);
    } else if (drawing_ != kDrawNothing) {
        const Color4B c = colorOfTint(tint);
        draw(renderer, toWorld, c.a, {c.r, c.g, c.b});
    }
}

// A visible child, of any kind: its own visit (known now), or Node's.
void Node::visitChild(Node* child, Renderer& renderer, const Shown& kids) {
    if (child->drawing_ == kDrawUnknown) child->drawing_ = drawingOf(*child);
    if (child->drawing_ != kDrawOwnVisit) return child->visitAsNode(renderer, kids);
    const Color4B t = colorOfTint(kids.tint);
    child->visit(renderer, kids.toWorld, t.a, {t.r, t.g, t.b});
}

void Node::visitAsNode(Renderer& renderer, const Shown& parent) {
    Kids* k = children_.get();
    if (!k || k->slots.empty()) {
        Shown self;
        placeIn(parent, self);
        return drawAs(renderer, self.toWorld, self.unturned, self.tint);
    }
    // A parent's transform to the screen is worked out again only when it moved or what it
    // is drawn under is not what it was: most parents stand still.
    if (moved_ || parent.stamp != k->worldUnder || (!parent.stamp && !sameFigures(parent.toWorld, k->outside))) {
        placeIn(parent, k->world);
        k->world.stamp = ++walkStamps;
        k->worldUnder = parent.stamp;
        if (!parent.stamp) k->outside = parent.toWorld;
        moved_ = false;
    }
    Shown kids = k->world;  // its own copy: a child's own visit may draw this node again
    kids.tint = mulTint(tintOf(look_), parent.tint);
    const uint32_t tint = kids.tint;
    if (!cascadeOpacity_ || !cascadeColor_)
        kids.tint |= (cascadeOpacity_ ? 0 : kAlphaOfTint) | (cascadeColor_ ? 0 : kColorOfTint);
    // Walked like any list (ChildView): it holds still while the children draw, whatever
    // their own visits do, and has holes only when this draw runs inside another walk of it.
    if (k->holes || k->unsorted) settleChildren();
    struct Walk {
        const Node& node;
        Kids& kids;
        Walk(const Node& n, Kids& k) : node(n), kids(k) { ++kids.walks; }
        ~Walk() {
            if (kids.walks > 1 || !kids.waiting) --kids.walks;
            else node.endWalk();
        }
    } walk(*this, *k);
    const Slots& slots = k->slots;
    const size_t n = slots.size();
    // This node draws after its children below depth 0, before the first of the others
    // (past the end: nothing to draw).
    size_t own = drawing_ == kDrawNothing ? n + 1 : 0;
    while (own < n && (!slots[own] || slots[own]->zOrder_ < 0)) ++own;
    for (size_t i = 0; i < n; ++i) {
        if (i == own) drawAs(renderer, kids.toWorld, kids.unturned, tint);
        Node* c = slots[i].get();
        // A hidden child draws nothing of its subtree (every visit keeps to that), so the
        // walk passes it by without a call: a battle hides most of its effects most of the time.
        if (!c || !c->visible_) continue;
        // Siblings lie scattered in memory; ask for the ones a few steps ahead early.
        if (i + 4 < n) prefetchBytes(slots[i + 4].get(), sizeof(Node) + 64);
        // Most of a frame's nodes are sprites without children, and most turn nowhere: drawn
        // here, without a call.
        if (c->drawing_ != kDrawSprite || (c->children_ && !c->children_->slots.empty())) {
            // An empty plain node draws nothing at all: a holder waiting for its effects.
            if (c->drawing_ == kDrawNothing && (!c->children_ || c->children_->slots.empty())) continue;
            if (c->drawing_ > kDrawOwnVisit) c->visitAsNode(renderer, kids);
            else visitChild(c, renderer, kids);
            continue;
        }
        Sprite* s = static_cast<Sprite*>(c);
        // What may call out first, so that no figures wait across the calls: the colour, the
        // quad (placed anew when its picture changed), the transform (when it turns).
        const uint32_t own = tintOf(c->look_);
        const Color4B colour = (own & kids.tint) == kWhiteTint ? colorOfTint(kWhiteTint) : quadColour(own, kids.tint);
        const Texture2D* tex = s->quadTexture();
        if (!tex) continue;
        const AffineTransform& l = c->localTransform();
        if (!kids.unturned || c->turned_) {
            Shown shown;
            c->placeIn(kids, shown);
            s->handQuad(renderer, shown.toWorld, shown.unturned, shown.tint);
            continue;
        }
        // Sprite::handQuad's figures for a transform that only scales and moves.
        const AffineTransform& p = kids.toWorld;
        const float a = p.a * l.a, d = p.d * l.d, tx = p.a * l.tx + p.tx, ty = p.d * l.ty + p.ty;
        const float x0 = a * s->quadX_ + tx, y0 = d * s->quadY_ + ty;
        renderer.drawRect(tex, x0, y0, x0 + a * s->quadW_, y0 + d * s->quadH_, s->quadUv_, colour);
    }
    if (own == n) drawAs(renderer, kids.toWorld, kids.unturned, tint);
}

void Node::draw(Renderer&, const AffineTransform&, uint8_t, Color3B) {}

Rect Node::clipOnScreen(const AffineTransform& parentToWorld) const {
    return parentToWorld.concat(nodeToParentTransform()).applyToRect(Rect({0, 0}, contentSize()));
}

}  // namespace engine
