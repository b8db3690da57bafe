#include "scene/Node.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "base/Prefetch.h"
#include "scene/EngineContext.h"
#include "schedule/Action.h"
#include "schedule/ActionManager.h"
#include "schedule/Scheduler.h"

namespace engine {

namespace {

Scheduler& scheduler() { return EngineContext::current().scheduler(); }
ActionManager& actions() { return EngineContext::current().actionManager(); }

Color3B mulColor(Color3B a, Color3B b) {
    if (b == Color3B::white()) return a;
    return {mul8(a.r, b.r), mul8(a.g, b.g), mul8(a.b, b.b)};
}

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

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int zOrder, int tag) {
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
    if (k.walks) k.leaving.push_back(std::move(slot));
    slot.reset();
    addHole();
}

// Enough holes are worth a pass of their own, for a list that is never drawn.
void Node::addHole() {
    Kids& k = *children_;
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
    if (k.walks) k.moving.emplace_back(this);
    else parent_->moveChildToEnd(this);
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
    child->slot_ = uint32_t(k.slots.size());
    k.slots.push_back(std::move(keep));
    addHole();
}

// A frame of a battle adds and re-sorts a few children of a layer of thousands: the
// settled ones are neither compared nor sorted again, only moved up to make room, and only
// the slots from the first change on learn their new place. No callbacks run in here:
// moving handles neither retains nor frees anything.
void Node::settleChildren() const {
    if (!children_) return;
    Kids& k = *children_;
    if (k.walks || (k.holes == 0 && !k.unsorted)) return;
    const size_t sorted = k.unsorted ? k.sortedCount : k.slots.size();
    size_t kept = 0, settled = 0, firstChange = k.slots.size();
    for (size_t i = 0; i < k.slots.size(); ++i) {
        if (i == sorted) settled = kept;
        if (!k.slots[i]) {
            firstChange = std::min(firstChange, kept);
            continue;
        }
        if (kept != i) k.slots[kept] = std::move(k.slots[i]);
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
        while (settled > at) slots[--to] = std::move(slots[--settled]);
        slots[--to] = std::move(arrivals[j]);
    }
    arrivals.clear();
    return to;
}

// The last walk is over: what waited for it happens now. Releasing the children that left
// may run their destructors, which may change this list again; they find it settled.
void Node::endWalk() const {
    Kids& k = *children_;
    if (--k.walks > 0 || (k.leaving.empty() && k.moving.empty())) return;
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
    if (kids_->walks > 1 || (kids_->leaving.empty() && kids_->moving.empty())) --kids_->walks;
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

const AffineTransform& Node::computeNodeToParent() const {
    Vec2 anchorPx{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    Vec2 pos = anchorCounts_ ? position_ : position_ + anchorPx;
    if (rotation_ == 0) {
        // Most nodes never turn: the scale alone, pivoting on the anchor (the same figures
        // as the turned form with a cosine of 1).
        toParent_ = {scaleX_, 0, 0, scaleY_, pos.x - scaleX_ * anchorPx.x, pos.y - scaleY_ * anchorPx.y};
        dirty_ = false;
        return toParent_;
    }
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

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                 Color3B parentColor) {
    if (!visible_) return;
    AffineTransform toWorld = parentToWorld.concat(nodeToParentTransform());
    uint8_t shownOpacity = mul8(opacity_, parentOpacity);
    Color3B shownColor = mulColor(color_, parentColor);
    if (!children_) draw(renderer, toWorld, shownOpacity, shownColor);
    else visitWithChildren(renderer, toWorld, shownOpacity, shownColor);
}

// Apart from visit(), so that the leaves, most of a frame's nodes, run a short function.
void Node::visitWithChildren(Renderer& renderer, const AffineTransform& toWorld, uint8_t shownOpacity,
                             Color3B shownColor) {
    uint8_t kidsOpacity = cascadeOpacity_ ? shownOpacity : 255;
    Color3B kidsColor = cascadeColor_ ? shownColor : Color3B::white();
    // Walked like any list: it holds still while the children draw. It has holes only when
    // this draw runs inside another walk of it.
    // A hidden child draws nothing of its subtree (every visit keeps to that), so the walk
    // passes it by without a call: a battle hides most of its effects most of the time.
    ChildView walk(*this);
    const size_t n = walk.end_;
    size_t i = 0;
    for (; i < n; ++i) {
        Node* c = children_->slots[i].get();
        if (!c) continue;
        if (c->zOrder_ >= 0) break;
        if (c->visible_) visitChild(c, i, n, renderer, toWorld, kidsOpacity, kidsColor);
    }
    draw(renderer, toWorld, shownOpacity, shownColor);
    for (; i < n; ++i) {
        Node* c = children_->slots[i].get();
        if (c && c->visible_) visitChild(c, i, n, renderer, toWorld, kidsOpacity, kidsColor);
    }
}

void Node::visitChild(Node* child, size_t i, size_t n, Renderer& renderer, const AffineTransform& toWorld,
                      uint8_t opacity, Color3B color) {
    // Siblings lie scattered in memory; ask for the ones a few steps ahead early.
    if (i + 4 < n) prefetchBytes(children_->slots[i + 4].get(), sizeof(Node) + 64);
    child->visit(renderer, toWorld, opacity, color);
}

void Node::draw(Renderer&, const AffineTransform&, uint8_t, Color3B) {}

Rect Node::clipOnScreen(const AffineTransform& parentToWorld) const {
    return parentToWorld.concat(nodeToParentTransform()).applyToRect(Rect({0, 0}, contentSize()));
}

}  // namespace engine
