#include "render/SpriteFrame.h"

namespace engine {

RefPtr<SpriteFrame> SpriteFrame::create(Texture2D* texture, Rect rect, bool rotated, Vec2 offset,
                                        Size originalSize) {
    RefPtr<SpriteFrame> f(new SpriteFrame());
    f->texture_ = texture;
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    // An untrimmed frame: the original is the rectangle itself.
    f->originalSize_ = (originalSize.width > 0 || originalSize.height > 0) ? originalSize : rect.size;
    return f;
}

void SpriteFrame::recut(Rect rect) {
    rect_ = rect;
    rotated_ = false;
    offset_ = {};
    originalSize_ = rect.size;
    name_.clear();
    uvWidth_ = uvHeight_ = 0;  // the texture coordinates are worked out again
}

const std::string& SpriteFrame::name() const {
    static const std::string none;
    if (!name_.empty()) return name_;
    return texture_ ? texture_->key() : none;
}

// A rotated frame lies turned clockwise in the texture, so the picture's top edge runs down
// the right side of its texture rectangle.
void SpriteFrame::computeTexCoords() const {
    uvWidth_ = texture_->width();
    uvHeight_ = texture_->height();
    float tw = float(uvWidth_), th = float(uvHeight_);
    const Rect& r = rect_;
    float x0 = r.minX() / tw, y0 = r.minY() / th;
    if (!rotated_) {
        float x1 = r.maxX() / tw, y1 = r.maxY() / th;
        uv_[0] = {x0, y1}; uv_[1] = {x1, y1}; uv_[2] = {x0, y0}; uv_[3] = {x1, y0};
    } else {
        float x1 = (r.minX() + r.size.height) / tw, y1 = (r.minY() + r.size.width) / th;
        uv_[0] = {x0, y0}; uv_[1] = {x0, y1}; uv_[2] = {x1, y0}; uv_[3] = {x1, y1};
    }
}

}  // namespace engine
