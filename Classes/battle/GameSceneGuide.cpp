// GameScene: the start overlay (the level's briefing over the blinking free build spots, or
// the guide's greeting), the guide dialog of the guided play and the first-time hints, the
// guide's pointer, and the scripted steps of the guided first play: two touches on the
// greeting, the build from slot 1 on the guided spot, the upgrade there, then message 3 and
// the battle.
#include "battle/GameScene.h"

#include "data/GameData.h"
#include "data/Names.h"
#include "widgets/VisibleRect.h"
#include "actions/Actions.h"
#include "audio/Audio.h"
#include "base/Color.h"
#include "base/Geometry.h"
#include "base/Log.h"
#include "base/Random.h"
#include "base/Ref.h"
#include "input/Touch.h"
#include "scene/ColorLayer.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

void play(const char* effect) { Audio::instance().playEffect(effect, false); }

// The overlay holds the sprite as its child, so callers may ignore the returned reference.
RefPtr<Sprite> imageAt(Layer* overlay, const std::string& file, Vec2 at, int depth, float scale) {
    RefPtr<Sprite> sprite = Sprite::create(file);
    sprite->setScale(scale);
    sprite->setPosition(at);
    overlay->addChild(sprite.get(), depth);
    return sprite;
}

// Starts by fading out, so the node should be fully visible beforehand; pointGuide sets its
// opacity to 255 for this.
RefPtr<RepeatForever> blinking(float out, float in) {
    return RepeatForever::create(Sequence::create({FadeOut::create(out), FadeIn::create(in)}));
}

}  // namespace

// --- the start overlay ------------------------------------------------------------------------

int GameScene::getbeginningCheck() {
    // Picks the briefing picture. In theme 1, levels 1 to 10 give 1, 2, 3, 4, 7, 8, 5, 6, 9, 10.
    // In other themes levels 5 and 9 give 9, levels 6 and 10 give 10, and the rest give 11.
    const GameData* data = GameData::sharedDate();
    const int t = data->curTheme, l = data->curLevel;
    if (l == 5 || l == 9) return t == 1 && l == 5 ? 7 : 9;
    if (l == 6 || l == 10) return t == 1 && l == 6 ? 8 : 10;
    if (t == 1 && l <= 4) return l;
    if (t == 1 && (l == 7 || l == 8)) return l - 2;
    return 11;
}

void GameScene::initbeginning() {
    GameData* data = GameData::sharedDate();
    // The member is about to be replaced, and the old overlay would stay on the scene if it were
    // not taken off first.
    if (hintPopup) hintPopup->removeFromParent();
    hintPopup = Layer::create();
    addChild(hintPopup.get(), 22);
    hintPopup->addChild(ColorLayer::create(Color4B{0, 0, 0, 150}).get(), 1);
    if (data->needNovice) addGuide(hintPopup.get(), 1);
    else addBriefing(hintPopup.get());
    if (isAttackLevel()) return;
    // Must run before addSpotMarkers, which marks cells still holding 1; otherwise cells under
    // large obstacles would blink as free. Attack levels have returned by now and get neither
    // step.
    markObstacleFootprints();
    addSpotMarkers(hintPopup.get());
    // Only reports the mismatch. The scripted steps go on using the same fixed cell.
    if (data->needNovice && buildGrid[kGuideRow][kGuideColumn] != 1)
        log("Error! %s: the guided first play builds on column %d row %d, which is no free build spot",
            mapFile_.c_str(), kGuideColumn, kGuideRow);
}

void GameScene::addBriefing(Layer* overlay) {
    const float S = VisibleRect::screenScale();
    const Vec2 c = c_;
    // Offsets are in unscaled units from the centre c_. With S = 2, at(0, 45) lies 90 above it.
    auto at = [&](float dx, float dy) { return c + Vec2{dx, dy} * S; };
    for (bool mirrored : {false, true}) {
        RefPtr<Sprite> half = Sprite::createWithSpriteFrameName("Game/Ga_beginningframe.png");
        half->setScale(S);
        half->setOpacity(240);
        // The plain half is anchored at its right edge and the flipped one at its left edge, so
        // both can be placed at the centre and meet there without knowing the picture's width.
        half->setAnchorPoint({mirrored ? 0.0f : 1.0f, 0.5f});
        half->setFlipX(mirrored);
        half->setPosition(c);
        overlay->addChild(half.get(), 2);
    }
    imageAt(overlay, "Game/Ga_beginning_gk.png", at(-295, 143), 3, S);
    imageAt(overlay, "Game/Ga_beginning_gkh.png", at(-205, 143), 3, S);
    auto digits = [&](int value, float dx) {
        RefPtr<RectNumber> number = RectNumber::create();
        number->setNumber(value, "Game/Ga_beginning_gknum.png", 0, false);
        number->setScale(S);
        number->setPosition(at(dx, 143));
        overlay->addChild(number.get(), 3);
    };
    if (isAttackLevel() || isBoosLevel()) {
        imageAt(overlay, isAttackLevel() ? "Game/Ga_beginning_T.png" : "Game/Ga_beginning_B.png", at(-240, 143), 3, S);
        // These level numbers count from 0, so the first one is shown as 1.
        digits((isAttackLevel() ? getAttackingLevel() : getBoosLevel()) + 1, -170);
    } else {
        digits(GameData::sharedDate()->curTheme, -240);
        digits(getCurLevel(), -170);
    }
    imageAt(overlay, formatName("Game/Ga_beginning%d.png", getbeginningCheck()), at(0, 45), 3, S);
    imageAt(overlay, "Ex/Ex_Prompt.png", at(-270, -55), 3, S);
    // The remainder is 0 to 15, so the tip's number runs from 1 to 16.
    imageAt(overlay, formatName("Ex/Ex_Prompt%d.png", random31() % 16 + 1), at(0, -95), 3, S);
    imageAt(overlay, "Game/Ga_beginning.png", at(0, -140), 3, S)->runAction(blinking(1.3f, 1.3f).get());
}

// The larger obstacles cover more cells than the one the map names: those are not free.
void GameScene::markObstacleFootprints() {
    // Writes 4, which is neither free nor a tower, so addSpotMarkers skips these cells and
    // touchField opens no menu there.
    for (const RefPtr<Enemy>& obstacle : obstaclesR)
        if (obstacle->sizeClass == 2 || obstacle->sizeClass == 4)
            for (auto [column, row] : obstacle->coveredCells()) buildGrid[row][column] = 4;
}

// Goes through all 8 rows and 14 columns. The markers have depth 0, under the overlay's dark layer
// at depth 1. They start invisible because their loop begins with a fade in.
void GameScene::addSpotMarkers(Layer* overlay) {
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 14; ++column) {
            if (buildGrid[row][column] != 1) continue;
            RefPtr<Sprite> marker = Sprite::createWithSpriteFrameName("Game/Ga_beginningT.png");
            marker->setScale(s_);
            marker->setPosition(cellCentre(column, row));
            marker->setOpacity(0);
            marker->runAction(RepeatForever::create(Sequence::create({FadeIn::create(0.8f), FadeOut::create(0.8f)})).get());
            overlay->addChild(marker.get(), 0);
        }
    }
}

// --- the guide dialog -------------------------------------------------------------------------

// The frame along the bottom, the guide sliding in from the right, and the message.
void GameScene::addGuide(Layer* overlay, int message) {
    const float S = VisibleRect::screenScale();
    RefPtr<Sprite> frame = imageAt(overlay, "Novice/No_girlframe.png", VisibleRect::bottom(), 3, S);
    frame->setAnchorPoint({0.5f, 0});
    // Anchored at her lower left corner, the guide starts just beyond the right edge. She slides
    // 381 * S to the left, then settles back by 20 * S to 361 * S.
    const Vec2 corner = VisibleRect::rightBottom();
    guideCharacter = imageAt(overlay, "Novice/No_girl.png", corner, 3, S);
    guideCharacter->setAnchorPoint({0, 0});
    guideCharacter->runAction(Sequence::create({MoveTo::create(0.4f, corner + Vec2{-381 * S, 0}),
                                                MoveTo::create(0.1f, corner + Vec2{-361 * S, 0})}).get());
    // Centres the message in the width left over beside the guide. With S = 1 and the right edge
    // at 960, x is (960 - 317) / 2 = 321.5.
    guideMessage = imageAt(overlay, formatName("Novice/No_girl%d.png", message),
                           {(VisibleRect::right().x - 317 * S) / 2, 135 * S}, 3, S);
    // Keeps the number next to the picture, for guideMessageShown to report.
    guideMessage_ = message;
}

void GameScene::initbeginning2(int message) {
    // A dialog that takes the place of message 3 ends the guided part as its closing would.
    if (closingMessageShown) {
        noviceActive = false;
        closingMessageShown = false;
    }
    if (hintPopup) hintPopup->removeFromParent();
    hintPopup = Layer::create();
    addChild(hintPopup.get(), 22);
    hintPopup->addChild(ColorLayer::create(Color4B{0, 0, 0, 150}).get(), 1);
    addGuide(hintPopup.get(), message);
    // Message 3 closes by itself after 4 seconds; other messages stay until something else removes
    // them. The timer is run by the dialog and not by the scene, so it belongs to this one dialog.
    if (message != 3) return;
    Layer* dialog = hintPopup.get();
    dialog->runAction(Sequence::create({DelayTime::create(4), CallFunc::create([this, dialog] { removebeginning2(dialog); })}).get());
}

// Reached from the timer of message 3 or from a touch, whichever comes first. It ends the guided
// part, after which touches go to the normal controls.
void GameScene::removebeginning2(Node* node) {
    if (node) node->removeFromParent();
    // Lets go of the member only if it still refers to this dialog, so a newer overlay is kept.
    if (hintPopup.get() == node) hintPopup.reset();
    noviceActive = false;
    closingMessageShown = false;
    guideTouchDown_ = false;
}

int GameScene::guideMessageShown() const {
    // guideMessage can outlive its overlay, because the member still holds it. Comparing its
    // parent with the current overlay tells whether it is really showing; if not, the result is 0.
    return hintPopup && guideMessage && guideMessage->parent() == hintPopup.get() ? guideMessage_ : 0;
}

// --- the guide's pointer ----------------------------------------------------------------------

void GameScene::novicePoint(Vec2 place) { pointGuide(place, false); }

// The highlight blinks on the place; the hand taps at it from below right. After a build or
// a cancelled menu the hand starts close to the place and draws back first.
void GameScene::pointGuide(Vec2 place, bool fromNear) {
    const float s = s_;
    // Both sprites are made at the first call and reused afterwards. They are children of the
    // scene, not of an overlay, so they stay when the greeting is removed.
    if (!guideHighlight) {
        guideHighlight = Sprite::create("Novice/Ga_click.png");
        guideHighlight->setScale(s);
        addChild(guideHighlight.get(), 24);
        guideHand = Sprite::create("Novice/Ga_shou.png");
        guideHand->setScale(0.7f * s);
        guideHand->setAnchorPoint({0, 1});
        addChild(guideHand.get(), 25);
    }
    // The highlight may have been hidden halfway through a blink, so its old action is stopped and
    // full opacity restored before the new one starts.
    guideHighlight->stopAllActions();
    guideHighlight->setOpacity(255);
    guideHighlight->setPosition(place);
    guideHighlight->setVisible(true);
    guideHighlight->runAction(blinking(0.6f, 0.6f).get());
    // With s = 1 and the place at (400, 300), away is (415, 285) and close is (395, 305). The hand
    // is anchored at its top left corner, so that corner does the tapping.
    const Vec2 away = place + Vec2{15 * s, -15 * s}, close = place + Vec2{-5 * s, 5 * s};
    const Vec2 from = fromNear ? close : away, to = fromNear ? away : close;
    guideHand->stopAllActions();
    guideHand->setPosition(from);
    guideHand->setVisible(true);
    guideHand->runAction(
        RepeatForever::create(Sequence::create({MoveTo::create(0.6f, to), MoveTo::create(0.6f, from)})).get());
}

// Hides the sprites but keeps them, so pointGuide can show them again.
void GameScene::hideGuidePointer() {
    for (Sprite* part : {guideHighlight.get(), guideHand.get()})
        if (part) part->setVisible(false);
}

// Gives the cell under the highlight, or false if it was never made, is hidden or has been taken
// off the scene.
bool GameScene::guidePointerCell(int& column, int& row) const {
    if (!guideHighlight || !guideHighlight->isVisible() || !guideHighlight->parent()) return false;
    return cellAt(guideHighlight->position(), column, row);
}

// --- the scripted steps -----------------------------------------------------------------------

// The two touches on the greeting: the second message, then the pointer at the guided spot.
bool GameScene::introTouch(bool began) {
    // The first press shows message 2 and its release sets introStepDone. The second press sets up
    // the pointer, and its release returns false, at which onTouchEnded marks the battle as
    // started.
    if (!began) {
        if (introStepDone) return false;  // the battle takes the touches from now on
        introStepDone = true;
        return true;
    }
    play("Music/click.mp3");
    if (!introStepDone) {
        if (guideMessage) guideMessage->setImage("Novice/No_girl2.png");
        guideMessage_ = 2;
        return true;
    }
    pointGuide(cellCentre(kGuideColumn, kGuideRow), false);
    if (hintPopup) hintPopup->removeFromParent();
    hintPopup.reset();
    return true;
}

// Returns true when the guide has used up the touch, and false when the normal controls should
// handle it.
bool GameScene::noviceTouch(Touch* touch, bool began) {
    if (!battleStarted) return introTouch(began);
    if (!noviceActive) return false;
    // Every touch is the guide's until message 3 has gone; one closes it at its end.
    if (closingMessageShown) {
        if (began) {
            guideTouchDown_ = true;
        } else if (guideTouchDown_) {
            // Needs a press made while message 3 was showing, so lifting a finger that was down
            // earlier does not close it.
            play("Music/click.mp3");
            removebeginning2(hintPopup.get());
        }
        return true;
    }
    int column = 0, row = 0;
    // Steps advance on a release over the guided cell only; presses and touches elsewhere are
    // swallowed without effect.
    if (began || !cellAt(touch->location, column, row) || column != kGuideColumn || row != kGuideRow) return true;
    // The flag is set as the menu opens, so a second tap cannot open it again. noviceBuildStep
    // takes it back if nothing was built, and the step repeats.
    if (!buildStepDone) {
        buildStepDone = true;
        hideGuidePointer();
        openTowerMenu(kGuideColumn, kGuideRow);
    } else if (!upgradeStepDone && towerAt(kGuideColumn, kGuideRow)) {
        upgradeStepDone = true;
        hideGuidePointer();
        openTowerUpdate(touch->location, kGuideColumn, kGuideRow);
    }
    return true;
}

// The pointer returns to the same cell either way: after a build it asks for the upgrade, after a
// cancelled menu for the build again.
void GameScene::noviceBuildStep(bool built) {
    if (!built) buildStepDone = false;
    pointGuide(cellCentre(kGuideColumn, kGuideRow), true);
}

// A cancelled upgrade reopens the step. A finished one ends the script: the pointer goes, message
// 3 comes up and the waves begin.
void GameScene::noviceUpgradeStep(bool upgraded) {
    if (!upgraded) {
        upgradeStepDone = false;
        pointGuide(cellCentre(kGuideColumn, kGuideRow), true);
        return;
    }
    // Here the pointer is removed for good, not just hidden, and both members are emptied.
    for (RefPtr<Sprite>* part : {&guideHighlight, &guideHand}) {
        if (*part) (*part)->removeFromParent();
        part->reset();
    }
    initbeginning2(3);
    // Set after initbeginning2, which would take a flag already set as the end of message 3 and
    // clear noviceActive along with it.
    closingMessageShown = true;
    play("Music/begin.mp3");
    // The guided play passes startTouch by, so the battle is started from here.
    GameStart();
}

// The order of the tests matters, as each relies on the earlier ones having failed.
// upgradeStepDone is still set during message 3, so closingMessageShown is tested first; a
// finished build step without a tower means the build menu is open.
const char* GameScene::guideStep() const {
    if (!battleStarted) return introStepDone ? "intro2" : "intro";
    if (!noviceActive) return "done";
    if (closingMessageShown) return "battle";
    if (!buildStepDone) return "build";
    if (!towerAt(kGuideColumn, kGuideRow)) return "buildMenu";
    return upgradeStepDone ? "upgradeMenu" : "upgrade";
}
