/*
 * Animates pop-ups with action sequences that end in a callback, so the caller's next step waits
 * for the scaling, and supplies their price plates and hit test.
 */
#include "widgets/PopUp.h"

#include "widgets/RectNumber.h"
#include "scene/TouchArea.h"
#include "actions/Actions.h"
#include "base/Ref.h"

using namespace engine;

void PopUp::popIn(Node* node, std::function<void()> done) {
    node->setScale(0.2f);
    node->runAction(Sequence::create({ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.1f, 1.0f),
                                      CallFunc::create(std::move(done))}).get());
}

// Starts from the node's current scale and leaves it attached at 0.2; removing it is up to `done`.
void PopUp::shrink(Node* node, std::function<void()> done) {
    node->runAction(Sequence::create({ScaleTo::create(0.1f, 0.2f), CallFunc::create(std::move(done))}).get());
}

// A price of 0 still gets the coin and a "0" digit.
void PopUp::addPricePlate(Sprite* button, int price) {
    RefPtr<Sprite> plate = Sprite::createWithSpriteFrameName("Game/Ga_ban.png");
    plate->setPosition(40, 15);
    button->addChild(plate.get());
    if (price < 0) return;
    RefPtr<Sprite> coin = Sprite::createWithSpriteFrameName("Game/Ga_NoUps.png");
    coin->setPosition(20, 15);
    button->addChild(coin.get());
    RefPtr<RectNumber> digits = RectNumber::create();
    digits->setNumber(price, "Game/Ga_Upnum.png", 0, false);
    digits->setPosition(47, 15);
    button->addChild(digits.get());
}

// `point` must be in the parent's space, unlike the screen point Picture::contains() takes.
bool PopUp::hits(const Node* node, Vec2 point) {
    return node && node->isVisible() && TouchArea::inParent(node).containsPoint(point);
}
