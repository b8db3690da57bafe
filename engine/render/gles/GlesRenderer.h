// GlesRenderer: the OpenGL ES 2 renderer of the desktop and Android builds. Quads are
// batched: quads drawn from one GL texture go out in one draw call (a full buffer also ends
// a call, and so does a page that grows under the frame). Textures share pages
// (GlesTextures), each sized to what it holds, one for pictures with transparency and one
// for those without, so quads of different textures, and of plain colour, usually come from
// one GL texture. A quad joins the latest call of its GL
// texture among the last few when it overlaps none of the quads drawn after that call's,
// so that interleaved pictures that do not cover each other (a field of towers of ten
// types) still batch; what overlaps is drawn in the order it came. Calls go out when the
// frame ends or a clip changes. Blending is for premultiplied alpha (ONE,
// ONE_MINUS_SRC_ALPHA).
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
struct TexturePlace;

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
    void drawRect(const Texture2D* texture, float x0, float y0, float x1, float y1, const Vec2 uv[4],
                  Color4B color) override;
    void endFrame() override;
    void reloadState() override;
    void pushClip(const Rect& screenRect) override;
    void popClip() override;
    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;

    // Frees now the GL textures of textures that nothing else holds (done every 60 frames).
    void releaseUnusedTextures();
    size_t textureCount() const;
    size_t texturePageCount() const;
    unsigned long textureUploads() const;
    // GPU memory held by textures and pages now.
    size_t gpuTextureBytes() const;
    // Pages of at most size x size pixels from now on (0: every texture on its own); what
    // was uploaded is uploaded again when next drawn.
    void setTexturePageSize(int size);

private:
    // The quads of one draw call, with the box that holds them all.
    struct Batch {
        uint32_t name = 0;       // the GL texture it draws from (0: plain colour, no page)
        bool tinted = false;     // some corner is not opaque white
        bool translucent = false;  // some corner has alpha below 255, or some texture
        bool textured = false;   // some quad shows a texture (not plain colour)
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        std::vector<QuadVertex> vertices;
    };
    // How many of the latest calls a quad may join, passing over those after it.
    static constexpr size_t kLookback = 24;

    void createBuffers();
    void setFrameState();
    const TexturePlace& placeOf(const Texture2D* texture);
    Batch& batchFor(uint32_t name, float x0, float y0, float x1, float y1);
    void flush();
    void drawBatch(const Batch& batch);
    void applyClip();
    void useShader(const QuadShader& shader);
    void setBlending(bool on);

    static constexpr int kShaderKinds = 3;
    std::unique_ptr<QuadShader> shaders_[kShaderKinds];  // indexed by QuadShader::Kind
    const QuadShader* activeShader_ = nullptr;
    bool blending_ = true;
    std::unique_ptr<GlesTextures> textures_;
    // This frame's calls in drawing order; the first `open_` are in use, the rest keep
    // their storage for the next frames.
    std::vector<Batch> batches_;
    size_t open_ = 0;
    // The place of the texture drawn last: runs of quads of one texture look it up once.
    const Texture2D* lastTexture_ = nullptr;
    uint32_t lastGeneration_ = 0;
    const TexturePlace* lastPlace_ = nullptr;
    std::vector<Rect> clips_;  // innermost last, already intersected
    uint32_t vertexBuffer_ = 0, indexBuffer_ = 0;
    Size frameSize_;
    unsigned long frames_ = 0;
};

}  // namespace engine
