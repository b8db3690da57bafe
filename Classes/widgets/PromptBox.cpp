#include "widgets/PromptBox.h"

#include <algorithm>

#include "widgets/Picture.h"
#include "widgets/VisibleRect.h"
#include "actions/Actions.h"
#include "director/Director.h"
#include "scene/Scene.h"
#include "scene/SpriteFinder.h"

using namespace engine;

namespace {

constexpr int kLifeTag = 7601;  // a box's whole way: waiting, rising, showing, leaving

// How far up the screen the guide's frame reaches while the guide speaks (0 without it): a
// box lands above it, off the guide's words.
float guideTop() {
    float top = 0;
    for (const FoundSprite& f : findSprites(Director::instance().runningScene(), "Novice/No_girlframe.png",
                                            VisibleRect::getVisibleRect()))
        top = std::max(top, f.rect.maxY() - VisibleRect::bottom().y);
    return top;
}

// Until the last box on its way or on show has gone: one box shows at a time, each for its
// 3 s, so that none hides another.
float waitForOthers() {
    float wait = 0;
    for (const FoundSprite& f : findSprites(Director::instance().runningScene(), "Game/Ga_Promptbox.png"))
        if (auto* life = dynamic_cast<FiniteTimeAction*>(f.sprite->getActionByTag(kLifeTag)))
            wait = std::max(wait, life->duration() - life->elapsed());
    return wait;
}

}  // namespace

Sprite* PromptBox::slideIn(Node* parent, std::initializer_list<Part> parts, std::function<void(Node*)> done) {
    if (!parent) return nullptr;
    const float S = VisibleRect::screenScale();
    const Vec2 bottom = VisibleRect::bottom();
    const float wait = waitForOthers();
    Sprite* box = Picture::place(parent, "Game/Ga_Promptbox.png", bottom + Vec2(0, -82) * S, 25, S);
    box->setAnchorPoint({0.5f, 1});
    for (const Part& p : parts) Picture::place(box, p.picture, p.at, 1, 1);
    auto rise = [S, bottom](Node* n) {
        const Vec2 landing = bottom + Vec2(0, guideTop());
        n->runAction(Sequence::create({MoveTo::create(0.7f, landing + Vec2(0, 97) * S),
                                       MoveTo::create(0.1f, landing + Vec2(0, 92) * S)}).get());
    };
    RefPtr<Action> life = Sequence::create({DelayTime::create(wait), CallFunc::create(rise), DelayTime::create(3.8f),
                                            CallFunc::create([done](Node* n) {
                                                if (done) done(n);
                                                else n->removeFromParent();
                                            })});
    life->setTag(kLifeTag);
    box->runAction(life.get());
    return box;
}
