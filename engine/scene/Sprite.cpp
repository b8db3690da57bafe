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

// Texture coordinates of the frame's corners (bottom-left, bottom-right, top-left,
// top-right of the upright picture). A rotated frame lies turned clockwise in the texture,
// so the picture's top edge runs down the right side of its texture rectangle.
void frameUVs(const SpriteFrame& f, Vec2 uv[4]) {
    const Texture2D* t = f.texture();
    float tw = float(t->width()), th = float(t->height());
    Rect r = f.rect();
    float x0 = r.minX() / tw, y0 = r.minY() / th;
    if (!f.isRotated()) {
        float x1 = r.maxX() / tw, y1 = r.maxY() / th;
        uv[0] = {x0, y1}; uv[1] = {x1, y1}; uv[2] = {x0, y0}; uv[3] = {x1, y0};
    } else {
        float x1 = (r.minX() + r.size.height) / tw, y1 = (r.minY() + r.size.width) / th;
        uv[0] = {x0, y0}; uv[1] = {x0, y1}; uv[2] = {x1, y0}; uv[3] = {x1, y1};
    }
}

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

RefPtr<Sprite> Sprite::create(const std::string& file) {
    RefPtr<Sprite> s = create();
    s->setImage(file);
    return s;
}

RefPtr<Sprite> Sprite::create(const std::string& file, Rect rect) {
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

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    RefPtr<Sprite> s = create();
    s->setSpriteFrame(name);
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

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::instance().spriteFrameByName(frameName));
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) log("Sprite: no texture given; showing the placeholder");
    setSpriteFrame(wholeTexture(orPlaceholder(texture)).get());
}

void Sprite::setTextureRect(Rect rect) {
    setSpriteFrame(SpriteFrame::create(orPlaceholder(texture()), rect).get());
}

void Sprite::setImage(const std::string& file) {
    // The cache logs the file and the reason when it cannot load it.
    setTexture(orPlaceholder(TextureCache::instance().addImage(file)));
}

Texture2D* Sprite::texture() const { return frame_ ? frame_->texture() : nullptr; }

Sprite::LocalQuad Sprite::localQuad() const {
    LocalQuad quad;
    const SpriteFrame& f = *frame_;
    // The trimmed picture sits in the original's box, shifted by the frame's offset;
    // mirroring flips both the picture and its place in the box.
    Size box = contentSize(), pic = f.rect().size;
    float x0 = (box.width - pic.width) / 2 + f.offset().x;
    float y0 = (box.height - pic.height) / 2 + f.offset().y;
    if (flipX_) x0 = box.width - x0 - pic.width;
    if (flipY_) y0 = box.height - y0 - pic.height;
    quad.corner[0] = {x0, y0};
    quad.corner[1] = {x0 + pic.width, y0};
    quad.corner[2] = {x0, y0 + pic.height};
    quad.corner[3] = {x0 + pic.width, y0 + pic.height};
    Vec2* uv = quad.uv;
    frameUVs(f, uv);
    if (flipX_) { std::swap(uv[0], uv[1]); std::swap(uv[2], uv[3]); }
    if (flipY_) { std::swap(uv[0], uv[2]); std::swap(uv[1], uv[3]); }
    return quad;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity, Color3B color) {
    const Texture2D* tex = texture();
    if (!tex || tex->width() <= 0 || tex->height() <= 0) return;
    const LocalQuad lq = localQuad();
    Color4B c = premultiplied(color, opacity);
    QuadVertex q[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = toWorld.apply(lq.corner[i]);
        q[i] = {p.x, p.y, lq.uv[i].x, lq.uv[i].y, c};
    }
    renderer.drawQuad(tex, q);
}

}  // namespace engine
