/*
 * Walks a scene depth first, giving each node the next number at the point where it would be
 * drawn, then hands those numbers to the delegates found among the nodes.
 */
#include "scene/DrawOrder.h"

#include <unordered_map>

#include "input/TouchDispatcher.h"
#include "scene/Node.h"

namespace engine {

namespace {

using DrawRanks = std::unordered_map<const Node*, int>;

// Childless children at depths -1, 0 and 2 get 0, 2 and 3, and the node itself takes 1.
void number(const Node* n, DrawRanks& ranks, int& next) {
    bool drawn = false;
    for (const Node* c : n->children()) {
        if (!drawn && c->zOrder() >= 0) {
            ranks[n] = next++;
            drawn = true;
        }
        number(c, ranks, next);
    }
    if (!drawn) ranks[n] = next++;
}

}  // namespace

void rankByDrawing(const Node* root, const std::vector<const TouchDelegate*>& delegates,
                   std::vector<int>& ranks) {
    if (!root) return;
    DrawRanks drawn;
    int next = 0;
    number(root, drawn, next);
    for (size_t i = 0; i < delegates.size() && i < ranks.size(); ++i) {
        // The cast gives null for a delegate that is no node, and null is never a key here.
        auto it = drawn.find(dynamic_cast<const Node*>(delegates[i]));
        if (it != drawn.end()) ranks[i] = it->second;
    }
}

}  // namespace engine
