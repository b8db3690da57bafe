#include "scene/Node.h"

#include <algorithm>
#include <cmath>

#include "actions/Action.h"
#include "actions/ActionManager.h"
#include "base/Log.h"
#include "base/Prefetch.h"
#include "director/Director.h"
#include "director/Scheduler.h"

namespace engine {

namespace {

Scheduler& scheduler() { return Director::instance().scheduler(); }
ActionManager& actions() { return Director::instance().actionManager(); }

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
        for (auto& c : *children_) c->parent_ = nullptr;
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
    insertChild(child, zOrder);
    child->parent_ = this;
    if (running_) child->onEnter();
}

void Node::insertChild(Node* child, int zOrder) {
    child->zOrder_ = zOrder;
    Children& all = kids();
    auto at = std::upper_bound(all.begin(), all.end(), zOrder,
                               [](int z, const RefPtr<Node>& n) { return z < n->zOrder_; });
    all.insert(at, RefPtr<Node>(child));
}

size_t Node::indexOfChild(const Node* child) const {
    const Children& all = children();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].get() == child) return i;
    return all.size();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    RefPtr<Node> hold(child);  // exit callbacks may drop the last other reference
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // The callbacks may have removed it already; find it again.
    size_t i = indexOfChild(child);
    if (i == childCount()) return;
    child->parent_ = nullptr;
    children_->erase(children_->begin() + long(i));
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    Children old = children();
    for (auto& c : old) removeChild(c.get(), cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (!parent_) return;
    RefPtr<Node> self(this);
    parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& c : children())
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

const std::vector<RefPtr<Node>>& Node::children() const {
    static const Children none;
    return children_ ? *children_ : none;
}

Node::Children& Node::kids() {
    if (!children_) children_ = std::make_unique<Children>();
    return *children_;
}

void Node::setZOrder(int z) {
    if (!parent_) {
        zOrder_ = z;
        return;
    }
    Children& sibs = parent_->kids();
    size_t i = parent_->indexOfChild(this);
    RefPtr<Node> self = sibs[i];
    sibs.erase(sibs.begin() + long(i));
    parent_->insertChild(this, z);
}

// --- transform ----------------------------------------------------------------------

const AffineTransform& Node::computeNodeToParent() const {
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

// --- life ---------------------------------------------------------------------------

void Node::onEnter() {
    running_ = true;
    resumeSchedulerAndActions();
    Children held = children();
    for (auto& c : held)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    pauseSchedulerAndActions();
    running_ = false;
    Children held = children();
    for (auto& c : held)
        if (c->parent_ == this && c->running_) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Children held = children();
    for (auto& c : held) c->cleanup();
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

void Node::scheduleOnce(const std::string& key, std::function<void(float)> callback, float delay) {
    schedule(key, std::move(callback), 0, 0, delay);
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
    uint8_t kidsOpacity = cascadeOpacity_ ? shownOpacity : 255;
    Color3B kidsColor = cascadeColor_ ? shownColor : Color3B::white();
    if (!children_) {
        draw(renderer, toWorld, shownOpacity, shownColor);
        return;
    }
    const size_t n = children_->size();
    size_t i = 0;
    for (; i < n && (*children_)[i]->zOrder_ < 0; ++i) visitChild(i, renderer, toWorld, kidsOpacity, kidsColor);
    draw(renderer, toWorld, shownOpacity, shownColor);
    for (; i < n; ++i) visitChild(i, renderer, toWorld, kidsOpacity, kidsColor);
}

void Node::visitChild(size_t i, Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
                      Color3B color) {
    // Siblings lie scattered in memory; ask for the ones a few steps ahead early.
    const Children& all = *children_;
    if (i + 4 < all.size()) prefetchBytes(all[i + 4].get(), sizeof(Node) + 64);
    all[i]->visit(renderer, toWorld, opacity, color);
}

void Node::draw(Renderer&, const AffineTransform&, uint8_t, Color3B) {}

}  // namespace engine
