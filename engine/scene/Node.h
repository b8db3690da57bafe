// Node: the element of the scene graph. A node owns its children (they are retained while
// attached); it has a tag, a depth (z-order; equal depths keep insertion order), a
// transform (position, anchor, scale x/y, rotation in degrees clockwise), visibility,
// opacity and colour that cascade to the children, and it can run actions and timers.
//
// Actions and timers of a node advance only while the node is running, i.e. attached
// (directly or not) to the running scene: onEnter resumes them, onExit pauses them.
// Removing a node with cleanup stops its actions and timers for good.
//
// Adding, removing and re-sorting children cost the same with 10 children or 10,000: a
// child knows its slot, a removal leaves a hole and a new depth moves the child to the end;
// the list is compacted and sorted once, when it is next drawn or walked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "base/Color.h"
#include "base/Geometry.h"
#include "base/ObjectPool.h"
#include "base/Ref.h"
#include "schedule/ScheduleTarget.h"

namespace engine {

class Action;
class Renderer;

class Node : public ScheduleTarget {
public:
    class ChildView;

    static RefPtr<Node> create();
    virtual bool init() { return true; }

    // --- tree -----------------------------------------------------------------------
    // Adding a node that already has a parent logs and does nothing. The child's type as
    // the caller names it tells the drawing walk whether nodes of that type keep Node's
    // visit and draw (see drawingOf).
    template <class T>
    void addChild(T* child) { addChild(child, child ? static_cast<Node*>(child)->zOrder_ : 0); }
    template <class T>
    void addChild(T* child, int zOrder) { addChild(child, zOrder, child ? static_cast<Node*>(child)->tag_ : -1); }
    template <class T>
    void addChild(T* child, int zOrder, int tag) {
        noteDrawing<T>();
        attachChild(child, zOrder, tag);
    }
    void addChild(std::nullptr_t, int = 0, int = -1) { attachChild(nullptr, 0, -1); }
    // Removing a node that is not a child (or twice) is harmless.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* getChildByTag(int tag) const;
    // The children by depth, then arrival, for range-for (see ChildView for what a walk
    // sees of changes made during it).
    ChildView children() const;
    size_t childCount() const { return children_ ? children_->slots.size() - children_->holes : 0; }
    Node* parent() const { return parent_; }

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int zOrder() const { return zOrder_; }
    // Re-sorts within the parent; among equal depths the node goes after those already there.
    // During a walk of the parent's children the walk keeps the old order.
    void setZOrder(int z);

    // --- transform ------------------------------------------------------------------
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; dirty_ = moved_ = true; }
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    Vec2 anchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; dirty_ = moved_ = true; }
    // When false (the default for layers and scenes) the anchor does not shift the node:
    // position names its bottom-left corner. Scale and rotation still pivot on the anchor.
    bool anchorCountsForPosition() const { return anchorCounts_; }
    void setAnchorCountsForPosition(bool on) { anchorCounts_ = on; dirty_ = moved_ = true; }
    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size s) { contentSize_ = s; dirty_ = moved_ = true; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // The uniform scale; scaleX when the two differ.
    float scale() const { return scaleX_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; dirty_ = moved_ = true; }
    void setScaleX(float s) { setScale(s, scaleY_); }
    void setScaleY(float s) { setScale(scaleX_, s); }
    float rotation() const { return rotation_; }
    void setRotation(float degreesClockwise) { rotation_ = degreesClockwise; dirty_ = moved_ = true; }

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
    // True for nodes that draw their subtree only inside their own box (ClippingNode, TableView);
    // walks that tell what a player sees (the sprite finder, the layout check) cut to it.
    virtual bool clipsToContent() const { return false; }
    // The box such a node cuts its subtree to: the content rectangle on the screen, squared
    // to the axes, given the transform of the node's parent to the screen.
    Rect clipOnScreen(const AffineTransform& parentToWorld) const;
    // True when a screen point falls on the content rectangle as the player sees it: the
    // node is on stage, it and its ancestors are visible, and it is not of zero size or
    // scaled to nothing. Edges count as inside.
    bool hitTest(Vec2 screenPoint) const;

    // --- look -----------------------------------------------------------------------
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    uint8_t opacity() const { return look_.a; }
    void setOpacity(uint8_t o) { look_.a = o; }
    Color3B color() const { return {look_.r, look_.g, look_.b}; }
    void setColor(Color3B c) { look_ = {c.r, c.g, c.b, look_.a}; }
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
    // update(dt) every frame from now on (ScheduleTarget::update; kRepeatForever is there too).
    void scheduleUpdate();
    void unscheduleUpdate();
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
    // Draws this node and its subtree (children below 0 depth first, then this node). A
    // hidden node draws nothing, nor does its subtree: overrides keep to that, and walks of
    // the children skip hidden ones without calling them.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld,
                       uint8_t parentOpacity, Color3B parentColor);
    // Draws this node alone; `toWorld` maps node space to the screen.
    virtual void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
                      Color3B color);

protected:
    Node();
    ~Node() override;

private:
    // The child list. Slots are null where a child left; `holes` counts them. While a walk
    // is open (`walks` > 0) the slots hold still: children removed are kept alive in
    // `leaving`, and children whose depth changed wait in `moving`, until the last walk
    // ends.
    // Slots before `sortedCount` are in order (holes aside) while `unsorted`: only the
    // arrivals after them need placing, each after the settled children of its depth.
    using Slots = PoolVector<RefPtr<Node>>;
    // What a walk hands a node's children, and a node draws itself with.
    struct Shown {
        AffineTransform toWorld;
        uint32_t tint;   // colour and opacity (tintOf), opaque white mostly
        bool unturned;   // toWorld neither turns nor shears (b and c are 0)
        // Which working-out of toWorld this is (none: 0): the same number, the same figures.
        uint64_t stamp = 0;
    };
    struct Kids : PoolAllocated {
        Slots slots;
        Slots leaving;
        Slots moving;
        uint32_t holes = 0;
        uint32_t firstHole = 0;  // the lowest slot that is a hole, while there are holes
        uint32_t walks = 0;
        uint32_t sortedCount = 0;
        bool unsorted = false;
        // Something waits in `leaving` or `moving` for the last walk to end: one flag for
        // every parent's walk to test, not two lists.
        bool waiting = false;
        // The node's own transform to the screen, kept for its children from walk to walk,
        // and the stamp of the one it was worked out under (0: given from outside a walk,
        // as `outside`).
        Shown world;
        uint64_t worldUnder = 0;
        AffineTransform outside;
    };
    const AffineTransform& computeNodeToParent() const;
    void appendChild(Node* child);
    void unlinkChild(Node* child);
    void addHole(uint32_t at);
    void detachChild(Node* child, bool cleanup);
    void moveChildToEnd(Node* child);
    // Compacts and sorts the list unless a walk holds it still.
    void settleChildren() const;
    // Places the arrivals from `first` on among the settled children before them; returns
    // the first slot that changed.
    static size_t mergeArrivals(Slots& slots, size_t first);
    void endWalk() const;

    // How the drawing walk draws a node, learnt from its type when first drawn: the
    // engine's own types, and those addChild was given, are known to keep Node's visit or
    // not (and Node's draw, or a sprite's), and the walk runs Node's visit for those that
    // keep it inline, without a call. Any other type gets its own visit called: a subclass
    // of a known one (a window that clips, say) included, whatever it overrides.
    enum : uint8_t {
        kDrawUnknown,   // not drawn yet
        kDrawOwnVisit,  // its own visit (and through it, its own draw)
        kDrawNothing,   // Node's visit; its draw is Node's, which draws nothing
        kDrawOwnDraw,   // Node's visit, its own draw
        kDrawSprite,    // Node's visit, a sprite's quad
    };
    static uint8_t drawingOf(const Node& node);
    // What the type's own members say, at compile time: a type that declares a visit of its
    // own (or between it and Node), or several, draws by its own visit.
    template <class T>
    static constexpr uint8_t drawingOfType() {
        if constexpr (!requires { &T::visit; }) {
            return kDrawOwnVisit;
        } else if constexpr (!std::is_same_v<decltype(&T::visit), decltype(&Node::visit)>) {
            return kDrawOwnVisit;
        } else if constexpr (requires { &T::draw; }) {
            return std::is_same_v<decltype(&T::draw), decltype(&Node::draw)> ? kDrawNothing : kDrawOwnDraw;
        } else {
            return kDrawOwnDraw;
        }
    }
    // Once per type named to addChild: drawingOf finds it among the types it knows.
    template <class T>
    static void noteDrawing() {
        static const bool noted = (noteDrawing(typeid(T), drawingOfType<T>()), true);
        (void)noted;
    }
    static void noteDrawing(const std::type_info& type, uint8_t drawing);
    void attachChild(Node* child, int zOrder, int tag);
    // Node's visit of a visible node whose kind is known.
    void visitAsNode(Renderer& renderer, const Shown& parent);
    void placeIn(const Shown& parent, Shown& self) const;
    void drawAs(Renderer& renderer, const AffineTransform& toWorld, bool unturned, uint32_t tint);
    static void visitChild(Node* child, Renderer& renderer, const Shown& kids);
    const AffineTransform& localTransform() const;
    const AffineTransform& placeUnturned() const;

    // Children live behind a pointer: most nodes are leaves, and a sprite that fits two
    // cache lines keeps a frame of thousands of them inside the cache. The fields come in
    // the order the visit reads them.
    Kids& kids();  // made on first use

    // Colour and opacity in one word, as the walk reads them (tintOf).
    Color4B look_;
    bool visible_ : 1 = true;
    mutable bool dirty_ : 1 = true;
    mutable bool turned_ : 1 = false;  // toParent_ turns (rotation), b and c not 0
    bool moved_ : 1 = true;            // the transform changed since a walk last placed it
    bool running_ : 1 = false;
    bool anchorCounts_ : 1 = true;
    bool cascadeOpacity_ : 1 = true;
    bool cascadeColor_ : 1 = true;
    uint8_t drawing_ = kDrawUnknown;

protected:
    // A sprite's mirroring; kept here, where it fills what would be padding.
    bool flipX_ : 1 = false, flipY_ : 1 = false;

private:
    Vec2 position_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    Vec2 anchor_;
    Size contentSize_;
    mutable AffineTransform toParent_;
    mutable float trigFor_ = 0, cos_ = 1, sin_ = 0;  // of rotation trigFor_
    int zOrder_ = 0;
    Node* parent_ = nullptr;
    std::unique_ptr<Kids> children_;
    int tag_ = -1;
    uint32_t slot_ = 0;  // where this node sits in its parent's slots
};

// A walk over a node's children in drawing order, for range-for. The children are the
// ones there when the view was made: a child removed meanwhile is skipped from then on
// (and stays alive until the view goes), a child added meanwhile is not visited, and depth
// changes take effect once the view goes. So a walk neither skips nor repeats a child,
// whatever its body does to the list. Elements are raw pointers, valid for the walk.
class Node::ChildView {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Node*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Node*;

        iterator() = default;
        Node* operator*() const { return (*slots_)[i_].get(); }
        iterator& operator++() {
            ++i_;
            skipHoles();
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const iterator& o) const { return i_ == o.i_; }

    private:
        friend class ChildView;
        iterator(const Node::Slots* slots, size_t i, size_t end) : slots_(slots), i_(i), end_(end) {
            skipHoles();
        }
        void skipHoles() {
            while (i_ < end_ && !(*slots_)[i_]) ++i_;
        }
        const Node::Slots* slots_ = nullptr;
        size_t i_ = 0, end_ = 0;
    };

    explicit ChildView(const Node& node);
    ~ChildView();
    ChildView(const ChildView&) = delete;
    ChildView& operator=(const ChildView&) = delete;

    iterator begin() const { return {slots(), 0, end_}; }
    iterator end() const { return {slots(), end_, end_}; }
    // The same children as the walk. Out of range (front or back of an empty view), null.
    size_t size() const;
    bool empty() const { return size() == 0; }
    Node* operator[](size_t i) const;
    Node* front() const { return (*this)[0]; }
    Node* back() const { return (*this)[size() - 1]; }

private:
    friend class Node;
    const Node::Slots* slots() const { return kids_ ? &kids_->slots : nullptr; }
    bool untouched() const { return kids_ && kids_->holes == 0 && kids_->slots.size() == end_; }

    const Node& node_;
    RefPtr<Node> hold_;
    Kids* kids_;
    size_t end_;
};

}  // namespace engine
