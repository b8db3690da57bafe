/*
 * Offers a new touch to registered delegates in priority order, then sends its moves and its end
 * or cancel to those that accepted it, the claimers. The back key goes to a separate list of
 * keypad delegates. Handlers may add or remove delegates while they run: the dispatching counter
 * is then above 0, removals just set a mark, and additions wait in side lists until settle()
 * applies both. Delegates are held as raw pointers, so they must be removed before they are
 * destroyed.
 */
#include "input/TouchDispatcher.h"

#include <algorithm>
#include <vector>

#include "base/Ref.h"

namespace engine {

namespace {

// A delegate that is also a Ref (a layer) is kept alive while its handler runs.
template <class D>
Ref* asRef(D* d) { return dynamic_cast<Ref*>(d); }

}  // namespace

struct TouchDispatcher::Impl {
    struct Handler {
        TouchDelegate* d;
        int priority;
        bool swallows;
        unsigned order;
        bool removed = false;
    };
    struct Keypad {
        KeypadDelegate* d;
        bool removed = false;
    };

    std::vector<Handler> handlers;  // by priority, then by arrival
    std::vector<Handler> pendingAdds;
    std::vector<Keypad> keypads;
    std::vector<KeypadDelegate*> pendingKeypads;
    std::vector<TouchDelegate*> claimers;  // of the touch that is down
    DrawRanking drawRanking;
    unsigned nextOrder = 0;
    // A count rather than a flag, because a handler may cancel the touch and so start a dispatch
    // within a dispatch. The lists are changed once the outermost one is done.
    int dispatching = 0;
    bool down = false;
    Touch touch;

    void insert(Handler h) {
        auto at = std::upper_bound(handlers.begin(), handlers.end(), h, [](const Handler& a, const Handler& b) {
            return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
        });
        handlers.insert(at, h);
    }

    // Entries in pendingAdds do not count, so a delegate added during a dispatch is not live until
    // settle().
    bool isLive(const TouchDelegate* d) const {
        return std::any_of(handlers.begin(), handlers.end(),
                           [d](const Handler& h) { return h.d == d && !h.removed; });
    }

    // Applies what handlers asked for while the dispatch ran.
    void settle() {
        if (dispatching) return;
        std::erase_if(handlers, [](const Handler& h) { return h.removed; });
        for (auto& h : pendingAdds) insert(h);
        pendingAdds.clear();
        std::erase_if(keypads, [](const Keypad& k) { return k.removed; });
        for (auto* k : pendingKeypads) keypads.push_back({k});
        pendingKeypads.clear();
    }

    // The handlers in the order a touch reaches them: by priority, and among equal
    // priorities the one drawn on top first. The handlers stay put during a dispatch, so
    // indices into them hold.
    std::vector<size_t> dispatchOrder() const {
        std::vector<size_t> order;
        bool ties = false;
        for (size_t i = 0; i < handlers.size(); ++i) {
            if (handlers[i].removed) continue;
            // The list is sorted by priority, so comparing neighbours finds every tie. Without
            // one, the ranking call and the sort are skipped.
            ties = ties || (!order.empty() && handlers[order.back()].priority == handlers[i].priority);
            order.push_back(i);
        }
        if (!ties || !drawRanking) return order;
        std::vector<const TouchDelegate*> delegates;
        for (size_t i : order) delegates.push_back(handlers[i].d);
        std::vector<int> drawn(delegates.size(), -1);
        drawRanking(delegates, drawn);
        std::vector<int> rank(handlers.size(), -1);
        // Moves ranks from positions in order to handler indices. If order is 0, 2, 3 with equal
        // priorities and drawn is 1, 5, -1, then handler 2 comes first, then 0, then 3. The stable
        // sort leaves equal ranks in order of arrival.
        for (size_t k = 0; k < order.size() && k < drawn.size(); ++k) rank[order[k]] = drawn[k];
        std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
            if (handlers[x].priority != handlers[y].priority) return handlers[x].priority < handlers[y].priority;
            return rank[x] > rank[y];
        });
        return order;
    }

    void begin() {
        claimers.clear();
        for (size_t i : dispatchOrder()) {
            // The order was fixed before the first call, so a handler that has run since may have
            // removed this one.
            if (handlers[i].removed) continue;
            TouchDelegate* d = handlers[i].d;
            bool swallows = handlers[i].swallows;
            RefPtr<Ref> hold(asRef(d));
            if (!d->onTouchBegan(&touch)) continue;
            // A delegate that removed itself in its handler gets no claim, but if it swallows, the
            // touch still stops here. One that accepts without swallowing lets the touch go on, so
            // a touch can have several claimers.
            if (isLive(d)) claimers.push_back(d);
            if (swallows) break;
        }
    }

    // The touch is over (ended or cancelled): tell its claimers, then forget them.
    template <class Call>
    void finish(Call call) {
        // Cleared first, so that a handler which ends or cancels the touch again returns at once
        // instead of finishing it twice.
        down = false;
        ++dispatching;
        toClaimers(call);
        --dispatching;
        claimers.clear();
        settle();
    }

    template <class Call>
    void toClaimers(Call call) {
        // Works on a copy, as handlers may change the claimers. If A hands its claim to C during a
        // move, C receives events from the next one on. Claimers removed meanwhile fail the isLive
        // test.
        std::vector<TouchDelegate*> list = claimers;
        for (TouchDelegate* d : list) {
            if (!isLive(d)) continue;
            RefPtr<Ref> hold(asRef(d));
            call(d);
        }
    }
};

TouchDispatcher::TouchDispatcher() : impl_(std::make_unique<Impl>()) {}

TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::addTargetedDelegate(TouchDelegate* d, int priority, bool swallows) {
    if (!d) return;
    removeDelegate(d);  // adding again changes priority and swallowing
    // The fresh order number puts a delegate that is added again behind the others of its
    // priority.
    Impl::Handler h{d, priority, swallows, impl_->nextOrder++};
    if (impl_->dispatching) impl_->pendingAdds.push_back(h);
    else impl_->insert(h);
}

void TouchDispatcher::removeDelegate(TouchDelegate* d) {
    for (auto& h : impl_->handlers)
        if (h.d == d) h.removed = true;
    std::erase_if(impl_->pendingAdds, [d](const Impl::Handler& h) { return h.d == d; });
    // Losing the claim means the delegate hears nothing more of the current touch, not even its
    // end or cancel.
    std::erase(impl_->claimers, d);
    impl_->settle();
}

void TouchDispatcher::removeAllDelegates() {
    for (auto& h : impl_->handlers) h.removed = true;
    for (auto& k : impl_->keypads) k.removed = true;
    impl_->pendingAdds.clear();
    impl_->pendingKeypads.clear();
    impl_->claimers.clear();
    impl_->settle();
}

void TouchDispatcher::addKeypadDelegate(KeypadDelegate* d) {
    if (!d) return;
    removeKeypadDelegate(d);
    if (impl_->dispatching) impl_->pendingKeypads.push_back(d);
    else impl_->keypads.push_back({d});
}

void TouchDispatcher::removeKeypadDelegate(KeypadDelegate* d) {
    for (auto& k : impl_->keypads)
        if (k.d == d) k.removed = true;
    std::erase(impl_->pendingKeypads, d);
    impl_->settle();
}

void TouchDispatcher::touchBegan(Vec2 at) {
    // One touch is tracked at a time. The earlier one is cancelled before the id and locations
    // change, so its claimers still see their own touch.
    if (impl_->down) touchCancelled();
    Touch& t = impl_->touch;
    ++t.id;
    t.location = t.previousLocation = t.startLocation = at;
    impl_->down = true;
    ++impl_->dispatching;
    impl_->begin();
    --impl_->dispatching;
    impl_->settle();
}

void TouchDispatcher::touchMoved(Vec2 at) {
    if (!impl_->down) return;
    Touch& t = impl_->touch;
    // Keeps the last position, so a handler can take the movement as location minus
    // previousLocation: from (10, 10) to (14, 10) it is 4 to the right.
    t.previousLocation = t.location;
    t.location = at;
    ++impl_->dispatching;
    impl_->toClaimers([&](TouchDelegate* d) { d->onTouchMoved(&t); });
    --impl_->dispatching;
    impl_->settle();
}

void TouchDispatcher::touchEnded(Vec2 at) {
    if (!impl_->down) return;
    Touch& t = impl_->touch;
    t.previousLocation = t.location;
    t.location = at;
    impl_->finish([&](TouchDelegate* d) { d->onTouchEnded(&t); });
}

void TouchDispatcher::touchCancelled() {
    if (!impl_->down) return;
    impl_->finish([&](TouchDelegate* d) { d->onTouchCancelled(&impl_->touch); });
}

bool TouchDispatcher::handOver(TouchDelegate* from, TouchDelegate* to) {
    auto& claimers = impl_->claimers;
    auto at = std::find(claimers.begin(), claimers.end(), from);
    if (!impl_->down || at == claimers.end() || !to || !impl_->isLive(to)) return false;
    // With claimers A and B, handing from A to C gives C and B. Handing from A to B just drops A,
    // so that B is not called twice for each event. Neither delegate is told of the change.
    if (std::find(claimers.begin(), claimers.end(), to) == claimers.end()) *at = to;
    else claimers.erase(at);
    return true;
}

void TouchDispatcher::setDrawRanking(DrawRanking ranking) { impl_->drawRanking = std::move(ranking); }

void TouchDispatcher::backKey() {
    ++impl_->dispatching;
    // There is no swallowing here: each keypad delegate not marked as removed gets the key, in
    // order of arrival. Those added by a handler wait for the next press.
    size_t n = impl_->keypads.size();
    for (size_t i = 0; i < n; ++i) {
        if (impl_->keypads[i].removed) continue;
        KeypadDelegate* d = impl_->keypads[i].d;
        RefPtr<Ref> hold(asRef(d));
        d->onBackKey();
    }
    --impl_->dispatching;
    impl_->settle();
}

}  // namespace engine
