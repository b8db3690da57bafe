// Node: the element of the scene graph. A node owns its children (they are retained while
// attached); it has a tag, a depth (z-order; equal depths keep insertion order), a
// transform (position, anchor, scale x/y, rotation in degrees clockwise), visibility,
// opacity and colour that cascade to the children, and it can run actions and timers.
//
// Actions and timers of a node advance only while the node is running, i.e. attached
// (directly or not) to the running scene: onEnter resumes them, onExit pauses them.
// Removing a node with cleanup stops its actions and timers for good.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Geometry.h"
#include "base/Ref.h"

namespace engine {

class Action;
class Renderer;

class Node : public Ref {
public:
    static RefPtr<Node> create();
    virtual bool init() { return true; }

    // --- tree -----------------------------------------------------------------------
    // Adding a node that already has a parent logs and does nothing.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    // Removing a node that is not a child (or twice) is harmless.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* getChildByTag(int tag) const;
    // Children sorted by depth, then insertion order.
    const std::vector<RefPtr<Node>>& children() const;
    size_t childCount() const { return children_ ? children_->size() : 0; }
    Node* parent() const { return parent_; }

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int zOrder() const { return zOrder_; }
    // Re-sorts within the parent; among equal depths the node goes after those already there.
    void setZOrder(int z);

    // --- transform ------------------------------------------------------------------
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; dirty_ = true; }
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    Vec2 anchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; dirty_ = true; }
    // When false (the default for layers and scenes) the anchor does not shift the node:
    // position names its bottom-left corner. Scale and rotation still pivot on the anchor.
    bool anchorCountsForPosition() const { return anchorCounts_; }
    void setAnchorCountsForPosition(bool on) { anchorCounts_ = on; dirty_ = true; }
    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size s) { contentSize_ = s; dirty_ = true; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // The uniform scale; scaleX when the two differ.
    float scale() const { return scaleX_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; dirty_ = true; }
    void setScaleX(float s) { setScale(s, scaleY_); }
    void setScaleY(float s) { setScale(scaleX_, s); }
    float rotation() const { return rotation_; }
    void setRotation(float degreesClockwise) { rotation_ = degreesClockwise; dirty_ = true; }

    // Node space to parent space (cached until a transform property changes).
    const AffineTransform& nodeToParentTransform() const {
        return dirty_ ? computeNodeToParent() : toParent_;
    }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // Content rectangle (0, 0, content size) mapped into the parent's space.
    Rect boundingBox() const;

    // --- look -----------------------------------------------------------------------
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    uint8_t opacity() const { return opacity_; }
    void setOpacity(uint8_t o) { opacity_ = o; }
    Color3B color() const { return color_; }
    void setColor(Color3B c) { color_ = c; }
    // Opacity and colour multiply into the children's (on by default).
    bool cascadesOpacity() const { return cascadeOpacity_; }
    void setCascadesOpacity(bool on) { cascadeOpacity_ = on; }
    bool cascadesColor() const { return cascadeColor_; }
    void setCascadesColor(bool on) { cascadeColor_ = on; }

    // --- life -----------------------------------------------------------------------
    bool isRunning() const { return running_; }
    // Called when the node joins / leaves the running scene; overrides must call the base.
    virtual void onEnter();
    virtual void onExit();
    // Stops every action and timer of this node and its subtree.
    virtual void cleanup();

    // --- actions --------------------------------------------------------------------
    // Runs `action` on this node; returns it. A null action is ignored.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t numberOfRunningActions() const;

    // --- timers ---------------------------------------------------------------------
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    // update(dt) every frame from now on.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    // A callback every `interval` seconds (0 = every frame), after `delay`, fired
    // 1 + repeat times (kRepeatForever: until unscheduled). The key names the timer;
    // scheduling an existing key again restarts it with the new callback, interval, repeat
    // and delay. Safe to unschedule or reschedule from inside its own callback.
    void schedule(const std::string& key, std::function<void(float)> callback,
                  float interval = 0, unsigned repeat = kRepeatForever, float delay = 0);
    // Fires once after `delay`.
    void scheduleOnce(const std::string& key, std::function<void(float)> callback, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Freezes / continues this node's own timers, update and actions (not its children's).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- drawing --------------------------------------------------------------------
    // Draws this node and its subtree (children below 0 depth first, then this node).
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld,
                       uint8_t parentOpacity, Color3B parentColor);
    // Draws this node alone; `toWorld` maps node space to the screen.
    virtual void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
                      Color3B color);

protected:
    Node();
    ~Node() override;

private:
    const AffineTransform& computeNodeToParent() const;
    void insertChild(Node* child, int zOrder);
    size_t indexOfChild(const Node* child) const;
    void detachChild(Node* child, bool cleanup);
    void visitChild(size_t i, Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
                    Color3B color);

    // Children live behind a pointer: most nodes are leaves, and a sprite that fits two
    // cache lines keeps a frame of thousands of them inside the cache. The fields come in
    // the order the visit reads them.
    using Children = std::vector<RefPtr<Node>>;
    Children& kids();  // made on first use

    uint8_t opacity_ = 255;
    bool visible_ : 1 = true;
    mutable bool dirty_ : 1 = true;
    bool running_ : 1 = false;
    bool anchorCounts_ : 1 = true;
    bool cascadeOpacity_ : 1 = true;
    bool cascadeColor_ : 1 = true;

protected:
    // A sprite's mirroring; kept here, where it fills what would be padding.
    bool flipX_ = false, flipY_ = false;

private:
    Vec2 position_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    Color3B color_;
    Vec2 anchor_;
    Size contentSize_;
    mutable AffineTransform toParent_;
    mutable float trigFor_ = 0, cos_ = 1, sin_ = 0;  // of rotation trigFor_
    int zOrder_ = 0;
    Node* parent_ = nullptr;
    std::unique_ptr<Children> children_;
    int tag_ = -1;
};

}  // namespace engine
