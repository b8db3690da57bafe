#include "widgets/PromptBox.h"

#include "widgets/Picture.h"
#include "widgets/VisibleRect.h"
#include "actions/Actions.h"

using namespace engine;

Sprite* PromptBox::slideIn(Node* parent, std::initializer_list<Part> parts, std::function<void(Node*)> done) {
    if (!parent) return nullptr;
    const float S = VisibleRect::screenScale();
    const Vec2 bottom = VisibleRect::bottom();
    Sprite* box = Picture::place(parent, "Game/Ga_Promptbox.png", bottom + Vec2(0, -82) * S, 25, S);
    box->setAnchorPoint({0.5f, 1});
    for (const Part& p : parts) Picture::place(box, p.picture, p.at, 1, 1);
    box->runAction(Sequence::create({MoveTo::create(0.7f, bottom + Vec2(0, 97) * S),
                                     MoveTo::create(0.1f, bottom + Vec2(0, 92) * S), DelayTime::create(3),
                                     CallFunc::create([done](Node* n) {
                                         if (done) done(n);
                                         else n->removeFromParent();
                                     })})
                       .get());
    return box;
}
