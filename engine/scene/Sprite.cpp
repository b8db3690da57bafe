#include "scene/Sprite.h"

#include <utility>

#include "base/Log.h"
#include "render/Renderer.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"

namespace engine {

namespace {

Texture2D* orPlaceholder(Texture2D* t) { return t ? t : TextureCache::instance().placeholder(); }

RefPtr<SpriteFrame> wholeTexture(Texture2D* t) { return SpriteFrame::create(t, Rect({0, 0}, t->size())); }

}  // namespace

Sprite::Sprite() = default;

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

RefPtr<Sprite> Sprite::create() {
    RefPtr<Sprite> s(new Sprite());
    return s->init() ? s : nullptr;
}

RefPtr<Sprite> Sprite::create(std::string_view file) {
    RefPtr<Sprite> s = create();
    s->setImage(file);
    return s;
}

RefPtr<Sprite> Sprite::create(std::string_view file, Rect rect) {
    RefPtr<Sprite> s = create(file);
    s->setTextureRect(rect);
    return s;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture2D* texture) {
    RefPtr<Sprite> s = create();
    s->setTexture(texture);
    return s;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture2D* texture, Rect rect) {
    RefPtr<Sprite> s = createWithTexture(texture);
    s->setTextureRect(rect);
    return s;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    RefPtr<Sprite> s = create();
    s->setSpriteFrame(frame);
    return s;
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(std::string_view name) {
    RefPtr<Sprite> s = create();
    s->setSpriteFrame(SpriteFrameCache::instance().spriteFrameByName(name));
    return s;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->texture()) {
        log("Sprite: no sprite frame given; showing the placeholder");
        frame_ = wholeTexture(orPlaceholder(nullptr));
    } else {
        frame_ = frame;
    }
    setContentSize(frame_->originalSize());
}

void Sprite::setSpriteFrame(std::string_view frameName) {
    setSpriteFrame(SpriteFrameCache::instance().spriteFrameByName(frameName));
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) log("Sprite: no texture given; showing the placeholder");
    setSpriteFrame(wholeTexture(orPlaceholder(texture)).get());
}

void Sprite::setTextureRect(Rect rect) {
    // A frame nobody else holds is cut again in place: no new frame for every re-cut.
    if (frame_ && frame_->referenceCount() == 1 && frame_->texture()) {
        frame_->recut(rect);
        setContentSize(frame_->originalSize());  // places the quad anew
        return;
    }
    setSpriteFrame(SpriteFrame::create(orPlaceholder(texture()), rect).get());
}

void Sprite::setImage(std::string_view file) {
    // The cache logs the file and the reason when it cannot load it; the placeholder keeps
    // the file's name, so the sprite still says what it was meant to show.
    if (Texture2D* t = TextureCache::instance().addImage(file)) return setTexture(t);
    RefPtr<SpriteFrame> stand = wholeTexture(orPlaceholder(nullptr));
    stand->setName(std::string(file));
    setSpriteFrame(stand.get());
}

void Sprite::setContentSize(Size s) {
    Node::setContentSize(s);
    quadFor_ = nullptr;
}

void Sprite::placeQuad() {
    quadFor_ = frame_.get();
    quadTex_ = nullptr;  // until there is something to draw
    if (!frame_) return;
    const SpriteFrame& f = *frame_;
    const Texture2D* tex = f.texture();
    quadTexWidth_ = tex ? tex->width() : 0;
    quadTexHeight_ = tex ? tex->height() : 0;
    if (quadTexWidth_ <= 0 || quadTexHeight_ <= 0) return;
    quadTex_ = tex;
    // The trimmed picture sits in the original's box, shifted by the frame's offset;
    // mirroring flips both the picture and its place in the box.
    Size box = contentSize(), pic = f.rect().size;
    float x0 = (box.width - pic.width) / 2 + f.offset().x;
    float y0 = (box.height - pic.height) / 2 + f.offset().y;
    if (flipX_) x0 = box.width - x0 - pic.width;
    if (flipY_) y0 = box.height - y0 - pic.height;
    quadX_ = x0;
    quadY_ = y0;
    quadW_ = pic.width;
    quadH_ = pic.height;
    // Mirroring swaps texture corners: x flips left and right (index bit 0), y flips
    // bottom and top (index bit 1).
    const unsigned flip = (flipX_ ? 1u : 0u) | (flipY_ ? 2u : 0u);
    const Vec2* uv = f.texCoords();
    for (unsigned i = 0; i < 4; ++i) quadUv_[i] = uv[i ^ flip];
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity, Color3B color) {
    handQuad(renderer, toWorld, toWorld.b == 0 && toWorld.c == 0, tintOf(color, opacity));
}

void Sprite::handQuad(Renderer& renderer, const AffineTransform& toWorld, bool unturned, uint32_t tint) {
    const Texture2D* tex = quadTexture();
    if (!tex) return;
    const Color4B c = colorOfTint(premultipliedTint(tint));
    if (unturned) {
        // Edges along the axes: the corners without the terms that are zero (the same
        // figures, bar the sign of a zero), as the scene walk draws them.
        const float x0 = toWorld.a * quadX_ + toWorld.tx, y0 = toWorld.d * quadY_ + toWorld.ty;
        return renderer.drawRect(tex, x0, y0, x0 + toWorld.a * quadW_, y0 + toWorld.d * quadH_, quadUv_, c);
    }
    // The other corners are the first plus the picture's mapped edges.
    const float x0 = toWorld.a * quadX_ + toWorld.c * quadY_ + toWorld.tx;
    const float y0 = toWorld.b * quadX_ + toWorld.d * quadY_ + toWorld.ty;
    const float exX = toWorld.a * quadW_, exY = toWorld.b * quadW_;
    const float eyX = toWorld.c * quadH_, eyY = toWorld.d * quadH_;
    const QuadVertex q[4] = {
        {x0, y0, quadUv_[0].x, quadUv_[0].y, c},
        {x0 + exX, y0 + exY, quadUv_[1].x, quadUv_[1].y, c},
        {x0 + eyX, y0 + eyY, quadUv_[2].x, quadUv_[2].y, c},
        {x0 + exX + eyX, y0 + exY + eyY, quadUv_[3].x, quadUv_[3].y, c},
    };
    renderer.drawQuad(tex, q);
}

}  // namespace engine
