// SpriteFrame: a named rectangle of a texture, as packed in an atlas.
//   rect          where the (trimmed) image lies in the texture, in texture pixels; for a
//                 rotated frame its width and height are those of the unrotated image
//   rotated       packed turned 90 degrees clockwise
//   offset        centre of the trimmed image relative to the centre of the original
//   originalSize  size of the untrimmed image: the sprite's content size
//   name          what the picture is called: its name in the frame cache, or the image file
//                 (tools find sprites by it; nothing reads it while drawing)
#pragma once

#include <string>

#include "base/Geometry.h"
#include "base/Ref.h"
#include "render/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    static RefPtr<SpriteFrame> create(Texture2D* texture, Rect rect, bool rotated = false,
                                      Vec2 offset = {}, Size originalSize = {});

    Texture2D* texture() const { return texture_.get(); }
    Rect rect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 offset() const { return offset_; }
    Size originalSize() const { return originalSize_; }
    // The name given to the frame, else the file name its texture was cached under
    // (empty for a private texture, such as a label's).
    const std::string& name() const;
    void setName(std::string name) { name_ = std::move(name); }
    // Becomes what create(texture(), rect) would make: for a frame that only its sprite
    // holds, which a re-cut (an HP bar's cover, every frame) may change in place.
    void recut(Rect rect);
    // Texture coordinates of the picture's corners (bottom-left, bottom-right, top-left,
    // top-right of the upright picture). Every sprite showing the frame asks for them every
    // frame, so they are worked out once per texture size.
    const Vec2* texCoords() const {
        if (texture_->width() != uvWidth_ || texture_->height() != uvHeight_) computeTexCoords();
        return uv_;
    }

protected:
    SpriteFrame() = default;

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
    mutable Vec2 uv_[4];
    mutable int uvWidth_ = 0, uvHeight_ = 0;  // texture size uv_ was computed for

    void computeTexCoords() const;
};

}  // namespace engine
