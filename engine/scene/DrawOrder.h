// DrawOrder: where touch delegates that are nodes come in the order a scene draws them, for
// the touch dispatcher's draw ranking (the director hands it the running scene). Among
// equal priorities the node drawn on top takes a touch first.
#pragma once

#include <vector>

namespace engine {

class Node;
class TouchDelegate;

// Numbers the nodes under `root` in the order Node::visit draws them (the children below
// depth 0, the node, then the others) and writes each delegate's number to `ranks`; a
// delegate that is no node under `root` keeps its entry. A null root ranks nothing.
void rankByDrawing(const Node* root, const std::vector<const TouchDelegate*>& delegates,
                   std::vector<int>& ranks);

}  // namespace engine
