/*
 * Runs the first-play lesson in the workshop as a chain of messages and tasks, with the flags in
 * ScreenState marking the place in it. The constructor shows the first message. After that,
 * finishStep answers the touch that ends a message, pageSettled the swipe to page 1, and
 * manufactured the making of the tower. Ending the last message clears needNovice in the saved
 * data.
 */
#include "screens/FactoryGuide.h"

#include <cstdio>

#include "data/GameData.h"
#include "data/ScreenState.h"
#include "screens/FactoryLayer.h"
#include "widgets/Picture.h"
#include "widgets/ScreenFrame.h"
#include "widgets/VisibleRect.h"
#include "actions/Actions.h"
#include "actions/Animate.h"
#include "base/Color.h"
#include "base/Geometry.h"
#include "base/Ref.h"
#include "resources/SpriteFrameCache.h"
#include "scene/ColorLayer.h"

using namespace engine;

namespace {

// The manufacture button on a tower page, in the page's own coordinates.
Vec2 buttonPlace() { return VisibleRect::center() + Vec2(-163, -153) * ScreenFrame::scale(); }

}  // namespace

FactoryGuide::FactoryGuide(Layer* screen, ScrollView* carousel) : screen_(screen), carousel_(carousel) {
    const float S = VisibleRect::screenScale(), F = ScreenFrame::scale();
    const Vec2 c = VisibleRect::center();
    // Set from the start: while it holds, the workshop's pages ignore their touches, so nothing
    // can be made before page 1 has settled.
    ScreenState::shared().guideSwipePending = true;

    RefPtr<Layer> layer = Layer::create();
    guideLayer = layer.get();
    screen_->addChild(guideLayer, 22);
    guideLayer->addChild(ColorLayer::create(Color4B{0, 0, 0, 150}).get(), 1);
    Picture::place(guideLayer, "Novice/No_girlframe.png", VisibleRect::bottom(), 3, S)->setAnchorPoint({0.5f, 0});
    girl = Picture::place(guideLayer, "Novice/No_girl.png", VisibleRect::rightBottom(), 3, S);
    girl->setAnchorPoint({0, 0});
    message = Picture::place(guideLayer, "Novice/No_girl7.png", {(VisibleRect::right().x - 317 * S) / 2, 135 * S}, 3, S);
    // Needs girl and message to exist already, since it changes the picture of one and moves the
    // other.
    say(7);

    // The hand glides 250 units to the right, scaled by F, in 1.5 seconds, then Place puts it back
    // at once for the next round.
    const Vec2 from = c + Vec2(50, -154) * F, to = c + Vec2(300, -154) * F;
    swipeHand = Picture::place(screen_, "Novice/Ga_shou.png", from, 23, 0.7f * F);
    swipeHand->setAnchorPoint({0, 1});
    swipeHand->setVisible(false);
    swipeHand->runAction(RepeatForever::create(Sequence::create({MoveTo::create(1.5f, to), Place::create(from)})).get());
    ScreenState::shared().guideStep1 = true;
}

void FactoryGuide::say(int number) {
    const float S = VisibleRect::screenScale();
    char name[32];
    std::snprintf(name, sizeof name, "Novice/No_girl%d.png", number);
    Picture::show(message, name);
    guideLayer->setVisible(true);
    const Vec2 corner = VisibleRect::rightBottom();
    // Ends a slide still running, which would otherwise pull against the new one. She overshoots
    // to 381 left of the corner and settles back at 361.
    girl->stopAllActions();
    girl->setPosition(corner);
    girl->runAction(Sequence::create({MoveTo::create(0.4f, corner + Vec2(-381, 0) * S),
                                      MoveTo::create(0.1f, corner + Vec2(-361, 0) * S)})
                        .get());
}

bool FactoryGuide::stepShowing() const {
    return ScreenState::shared().guideStep1 || ScreenState::shared().guideStep2 || ScreenState::shared().guideStep3;
}

void FactoryGuide::finishStep() {
    GameData* data = GameData::sharedDate();
    Picture::click();
    if (ScreenState::shared().guideStep1) {
        ScreenState::shared().guideStep1 = false;
        guideLayer->setVisible(false);
        swipeHand->setVisible(true);
    } else if (ScreenState::shared().guideStep2) {
        ScreenState::shared().guideStep2 = false;
        guideLayer->setVisible(false);
        // On the first tower page's button itself, so that it blinks where the button is.
        auto* page = dynamic_cast<FactoryLayer*>(carousel_->page(1));
        // Without the page or its button the step ends with no blink or hand; manufactured() copes
        // with both being null.
        if (!page || !page->manufactureButton) return;
        const float S = ScreenFrame::scale();
        const Vec2 at = buttonPlace();
        SpriteFrameCache& cache = SpriteFrameCache::instance();
        Sprite* button = page->manufactureButton;
        // A child of the button, centred in its own size; scale 1, since the button's scale
        // already applies.
        buttonBlink = Picture::place(button, "Check/Fa_zhizao.png", Vec2(button->contentSize().width, button->contentSize().height) / 2, 5, 1);
        RefPtr<Animation> blink = Animation::create(
            {cache.spriteFrameByName("Check/Fa_zhizao.png"), cache.spriteFrameByName("Check/Fa_zhizaoF.png")}, 0.6f);
        buttonBlink->runAction(RepeatForever::create(Animate::create(blink.get())).get());
        const Vec2 from = at + Vec2(14, -10) * S, to = at + Vec2(-6, 10) * S;
        // Placed on the page, so it moves along with it.
        buttonHand = Picture::place(page, "Novice/Ga_shou.png", from, 6, 0.7f * S);
        buttonHand->setAnchorPoint({0, 1});
        buttonHand->runAction(
            RepeatForever::create(Sequence::create({MoveTo::create(0.6f, to), MoveTo::create(0.6f, from)})).get());
    } else if (ScreenState::shared().guideStep3) {
        ScreenState::shared().guideStep3 = false;
        guideLayer->removeFromParent();
        // The girl and the message went with the layer; null makes a later manufactured() stop
        // before say() could touch them.
        guideLayer = nullptr;
        data->needNovice = false;
        data->saveData();
    }
}

void FactoryGuide::pageSettled(int page) {
    // Works once, and for page 1 alone: settling on page 2 leaves the swipe still awaited.
    if (!ScreenState::shared().guideSwipePending || page != 1) return;
    ScreenState::shared().guideSwipePending = false;
    swipeHand->setVisible(false);
    say(8);
    ScreenState::shared().guideStep2 = true;
}

void FactoryGuide::manufactured() {
    // Goes through the members' addresses so that the members themselves become null, and a second
    // call removes nothing twice.
    for (Sprite** s : {&buttonBlink, &buttonHand}) {
        if (*s) (*s)->removeFromParent();
        *s = nullptr;
    }
    if (!guideLayer) return;
    say(9);
    ScreenState::shared().guideStep3 = true;
}
