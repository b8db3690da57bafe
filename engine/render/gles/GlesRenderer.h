// GlesRenderer: the OpenGL ES 2 renderer of the desktop and Android builds. Quads are
// batched: consecutive quads of one texture go out in one draw call (a full buffer also
// ends a call). Blending is for premultiplied alpha (ONE, ONE_MINUS_SRC_ALPHA).
// Each call takes the lightest shader that draws the same picture (texture alone when every
// corner is opaque white, colour alone without a texture) and leaves blending off when
// the texture and every corner are opaque, so a software GL does less per fragment.
//
// It draws into whatever framebuffer is bound when a frame begins (the window's, or an
// OffscreenGL one). The GL context must be current whenever it is used and while it is
// destroyed; after a lost context call reloadState() with the new context current.
#pragma once

#include <memory>
#include <vector>

#include "render/Renderer.h"

namespace engine {

class QuadShader;
class GlesTextures;

class GlesRenderer : public Renderer {
public:
    // Quads one draw call can hold (16-bit indices).
    static constexpr int kMaxBatchQuads = 16383;

    GlesRenderer();
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // False when the shaders did not build (logged); such a renderer draws nothing.
    bool isReady() const;

    void beginFrame(Size frameSize, Color4B clear) override;
    void drawQuad(const Texture2D* texture, const QuadVertex corners[4]) override;
    void endFrame() override;
    void reloadState() override;
    void pushClip(const Rect& screenRect) override;
    void popClip() override;
    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;

    // Frees now the GL textures of textures that nothing else holds (done every 60 frames).
    void releaseUnusedTextures();
    size_t textureCount() const;
    unsigned long textureUploads() const;

private:
    void createBuffers();
    void setFrameState();
    void flush();
    void applyClip();
    void useShader(const QuadShader& shader);
    void setBlending(bool on);

    static constexpr int kShaderKinds = 3;
    std::unique_ptr<QuadShader> shaders_[kShaderKinds];  // indexed by QuadShader::Kind
    const QuadShader* activeShader_ = nullptr;
    bool blending_ = true;
    bool batchTinted_ = false;        // some corner is not opaque white
    bool batchTranslucent_ = false;   // some corner has alpha below 255
    std::unique_ptr<GlesTextures> textures_;
    std::vector<QuadVertex> batch_;
    const Texture2D* batchTexture_ = nullptr;
    std::vector<Rect> clips_;  // innermost last, already intersected
    uint32_t vertexBuffer_ = 0, indexBuffer_ = 0;
    Size frameSize_;
    unsigned long frames_ = 0;
};

}  // namespace engine
