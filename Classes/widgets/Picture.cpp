/*
 * Builds sprites from picture names and swaps what they show, asking the sprite-frame cache first
 * and falling back to an image file both times, so a name is looked up the same way in either
 * case.
 */
#include "widgets/Picture.h"
#include "audio/Audio.h"
#include "render/SpriteFrame.h"
#include "resources/SpriteFrameCache.h"
#include "scene/TouchArea.h"
#include "widgets/VisibleRect.h"

using namespace engine;

RefPtr<Sprite> Picture::sprite(const std::string& name) {
    if (SpriteFrame* frame = SpriteFrameCache::instance().findFrame(name)) return Sprite::createWithSpriteFrame(frame);
    return Sprite::create(name);
}

// The parent's reference keeps the sprite alive after the local one goes, so the returned pointer
// is good only while the sprite stays attached or is held elsewhere.
Sprite* Picture::place(Node* parent, const std::string& name, Vec2 at, int depth, float scale) {
    RefPtr<Sprite> s = sprite(name);
    s->setScale(scale);
    s->setPosition(at);
    parent->addChild(s.get(), depth);
    return s.get();
}

void Picture::show(Sprite* sprite, const std::string& name) {
    if (!sprite) return;
    if (SpriteFrame* frame = SpriteFrameCache::instance().findFrame(name)) sprite->setSpriteFrame(frame);
    else sprite->setImage(name);
}

// A name without ".png" just gets "F" at its end.
std::string Picture::pressed(const std::string& name) {
    const size_t dot = name.rfind(".png");
    return dot == std::string::npos ? name + "F" : name.substr(0, dot) + "F" + name.substr(dot);
}

void Picture::markButton(Node* node, const char* name) {
    TouchArea* area = TouchArea::mark(node, VisibleRect::fingerSide());
    if (area && name) area->setName(name);
}

bool Picture::contains(const Node* node, Vec2 screenPoint) { return TouchArea::holds(node, screenPoint); }

// The static empty string outlives the call, so a null sprite still yields a valid reference.
const std::string& Picture::nameOf(const Sprite* sprite) {
    static const std::string none;
    return sprite && sprite->spriteFrame() ? sprite->spriteFrame()->name() : none;
}

void Picture::click() { Audio::instance().playEffect("Music/click.mp3", false); }
