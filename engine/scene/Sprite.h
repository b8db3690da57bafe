// Sprite: draws a rectangle of a texture, or a sprite frame. Its content size is the
// frame's original size; mirroring flips the picture, not the children.
//
// A file that cannot be loaded or a frame name the cache does not know gives the visible
// placeholder (magenta checks) and a log line; sprites are never null for bad data.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "render/Renderer.h"
#include "render/SpriteFrame.h"
#include "scene/Node.h"

namespace engine {

class Sprite : public Node {
public:
    // An empty sprite (no texture; draws nothing but can hold children).
    static RefPtr<Sprite> create();
    // A whole image file through the texture cache.
    static RefPtr<Sprite> create(std::string_view file);
    static RefPtr<Sprite> create(std::string_view file, Rect rect);
    static RefPtr<Sprite> createWithTexture(Texture2D* texture);
    static RefPtr<Sprite> createWithTexture(Texture2D* texture, Rect rect);
    static RefPtr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    // Looks the frame up in the sprite-frame cache.
    static RefPtr<Sprite> createWithSpriteFrameName(std::string_view name);

    bool init() override;

    // Swapping the picture keeps position, scale, flips and children.
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(std::string_view frameName);
    // Whole texture, or a rectangle of it (the content size becomes the rectangle's). A
    // frame only this sprite holds is re-cut in place; one shared with others (the frame
    // cache's, another sprite's) is left alone for a new one.
    void setTexture(Texture2D* texture);
    void setTextureRect(Rect rect);
    // Loads the file through the texture cache and shows all of it.
    void setImage(std::string_view file);
    SpriteFrame* spriteFrame() const { return frame_.get(); }
    Texture2D* texture() const { return frame_ ? frame_->texture() : nullptr; }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_.get() == frame; }

    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setFlipX(bool f) {
        flipX_ = f;
        quadFor_ = nullptr;
    }
    void setFlipY(bool f) {
        flipY_ = f;
        quadFor_ = nullptr;
    }
    void setContentSize(Size s) override;

    void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
              Color3B color) override;

protected:
    Sprite();

private:
    // The picture's quad in node space, worked out when the frame, its cut, the flips, the
    // content size or the texture's size change rather than every frame: its corner, its
    // edges and the texture coordinates of its corners, flips applied.
    void placeQuad();
    // The texture to draw the quad from, placed anew first if anything changed; null when
    // there is nothing to draw.
    const Texture2D* quadTexture();
    // What draw() does; `unturned`: toWorld neither turns nor shears; `tint` as tintOf.
    void handQuad(Renderer& renderer, const AffineTransform& toWorld, bool unturned, uint32_t tint);
    // The scene walk draws sprites itself, without a call (Node::visitAsNode).
    friend class Node;

    RefPtr<SpriteFrame> frame_;
    const SpriteFrame* quadFor_ = nullptr;  // null: placeQuad() first
    const Texture2D* quadTex_ = nullptr;    // the frame's texture, null when it draws nothing
    int quadTexWidth_ = 0, quadTexHeight_ = 0;
    float quadX_ = 0, quadY_ = 0, quadW_ = 0, quadH_ = 0;
    Vec2 quadUv_[4];
};

inline const Texture2D* Sprite::quadTexture() {
    const Texture2D* tex = quadTex_;
    // A frame re-cut in place (setTextureRect) clears quadFor_ itself.
    if (frame_.get() == quadFor_ && tex && tex->width() == quadTexWidth_ && tex->height() == quadTexHeight_) return tex;
    placeQuad();
    return quadTex_;
}

}  // namespace engine
