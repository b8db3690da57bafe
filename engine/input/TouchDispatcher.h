// Targeted single-touch dispatch and the Back key.
//
// Touch begin goes to the delegates in order of priority (lower first). Among equal
// priorities the one drawn on top comes first, as the draw ranking says (the director's
// ranks the nodes of the running scene); any other delegates follow them in the order they
// were added. A delegate that
// returns true from onTouchBegan claims the touch and then gets its moves, end or cancel;
// if it swallows, later delegates never see that touch. A cancel means the touch is gone
// without a gesture: nothing may act on it. Delegates added or removed during a dispatch
// (a handler removing itself included) take effect when the dispatch ends; a removed
// delegate gets no further calls.
//
// The Back key goes to every keypad delegate in the order they were added (the same
// add/remove rules apply).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "input/Touch.h"

namespace engine {

class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch* touch) = 0;
    virtual void onTouchEnded(Touch* touch) = 0;
    virtual void onTouchCancelled(Touch* touch) = 0;
};

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void onBackKey() = 0;
};

class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    void addTargetedDelegate(TouchDelegate* d, int priority, bool swallows);
    void removeDelegate(TouchDelegate* d);
    void removeAllDelegates();
    void addKeypadDelegate(KeypadDelegate* d);
    void removeKeypadDelegate(KeypadDelegate* d);

    // Host side. Points in screen pixels, origin bottom-left; one finger at a time
    // (a begin while a touch is down cancels the old one first).
    void touchBegan(Vec2 at);
    void touchMoved(Vec2 at);
    void touchEnded(Vec2 at);
    void touchCancelled();
    void backKey();

    // The touch that is down moves from one claimer to another delegate (a list taking
    // over a drag that began on a button in it): `to` gets its further moves and its end
    // instead of `from`. False, and nothing changes, when `from` does not hold the touch
    // or `to` is not a registered delegate.
    bool handOver(TouchDelegate* from, TouchDelegate* to);

    // Fills `ranks` (one per delegate, -1 each on entry) with where each delegate is drawn,
    // higher on top; one left at -1 is not drawn. Asked at a touch begin, only when
    // priorities tie. Without one, ties go in the order the delegates were added.
    using DrawRanking =
        std::function<void(const std::vector<const TouchDelegate*>& delegates, std::vector<int>& ranks)>;
    void setDrawRanking(DrawRanking ranking);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
