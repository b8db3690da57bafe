// Quad batching over one streamed vertex buffer and one static index buffer.
#include "render/gles/GlesRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "render/gles/GlesTextures.h"
#include "render/gles/QuadShader.h"

namespace engine {
namespace {

static_assert(sizeof(QuadVertex) == 20, "vertex layout is 4 floats and 4 colour bytes");
constexpr int kSweepEveryFrames = 60;

// Two triangles per quad: BL, BR, TL and TL, BR, TR.
std::vector<GLushort> quadIndices(int quads) {
    std::vector<GLushort> indices;
    indices.reserve(size_t(quads) * 6);
    for (int q = 0; q < quads; ++q) {
        GLushort base = GLushort(q * 4);
        for (GLushort k : {0, 1, 2, 2, 1, 3}) indices.push_back(GLushort(base + k));
    }
    return indices;
}

constexpr Color4B kOpaqueWhite{255, 255, 255, 255};

void vertexLayout() {
    const auto stride = GLsizei(sizeof(QuadVertex));
    glEnableVertexAttribArray(QuadShader::kPosition);
    glEnableVertexAttribArray(QuadShader::kTexCoord);
    glVertexAttribPointer(QuadShader::kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, x)));
    glVertexAttribPointer(QuadShader::kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, u)));
    glVertexAttribPointer(QuadShader::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, color)));
}

}  // namespace

GlesRenderer::GlesRenderer()
    : shaders_{std::make_unique<QuadShader>(QuadShader::Kind::kTinted),
               std::make_unique<QuadShader>(QuadShader::Kind::kTextureOnly),
               std::make_unique<QuadShader>(QuadShader::Kind::kColorOnly)},
      textures_(std::make_unique<GlesTextures>()) {
    batch_.reserve(size_t(kMaxBatchQuads) * 4);
    createBuffers();
}

GlesRenderer::~GlesRenderer() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

bool GlesRenderer::isReady() const {
    return std::all_of(std::begin(shaders_), std::end(shaders_),
                       [](const auto& shader) { return shader->isValid(); });
}

void GlesRenderer::createBuffers() {
    const std::vector<GLushort> indices = quadIndices(kMaxBatchQuads);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
}

void GlesRenderer::setFrameState() {
    glViewport(0, 0, GLsizei(frameSize_.width), GLsizei(frameSize_.height));
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    blending_ = true;
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    for (const auto& shader : shaders_) shader->use(frameSize_.width, frameSize_.height);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    vertexLayout();
    activeShader_ = nullptr;
    useShader(*shaders_[0]);
}

// Program and colour array change together, and only when the kind of batch does.
void GlesRenderer::useShader(const QuadShader& shader) {
    if (&shader == activeShader_) return;
    shader.use();
    if (!activeShader_ || activeShader_->usesColor() != shader.usesColor()) {
        if (shader.usesColor()) glEnableVertexAttribArray(QuadShader::kColor);
        else glDisableVertexAttribArray(QuadShader::kColor);
    }
    activeShader_ = &shader;
}

void GlesRenderer::setBlending(bool on) {
    if (on == blending_) return;
    on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    blending_ = on;
}

void GlesRenderer::beginFrame(Size frameSize, Color4B clear) {
    current_ = {};
    batch_.clear();
    batchTinted_ = batchTranslucent_ = false;
    clips_.clear();
    frameSize_ = frameSize;
    setFrameState();
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlesRenderer::drawQuad(const Texture2D* texture, const QuadVertex corners[4]) {
    if (!batch_.empty() && (texture != batchTexture_ || batch_.size() >= size_t(kMaxBatchQuads) * 4))
        flush();
    batchTexture_ = texture;
    for (int i = 0; i < 4; ++i) {
        batchTinted_ |= !(corners[i].color == kOpaqueWhite);
        batchTranslucent_ |= corners[i].color.a != 255;
    }
    batch_.insert(batch_.end(), corners, corners + 4);
    ++current_.quads;
}

void GlesRenderer::flush() {
    if (batch_.empty()) return;
    if (isReady()) {
        using Kind = QuadShader::Kind;
        const Kind kind = !batchTexture_ ? Kind::kColorOnly
                          : batchTinted_ ? Kind::kTinted
                                         : Kind::kTextureOnly;
        if (batchTexture_) textures_->bind(batchTexture_);
        useShader(*shaders_[int(kind)]);
        setBlending(batchTranslucent_ || !textures_->isOpaque(batchTexture_));
        const auto bytes = GLsizeiptr(batch_.size() * sizeof(QuadVertex));
        // Orphan the old storage so the driver need not wait for the previous call.
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, batch_.data());
        glDrawElements(GL_TRIANGLES, GLsizei(batch_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    }
    ++current_.drawCalls;
    batch_.clear();
    batchTinted_ = batchTranslucent_ = false;
}

void GlesRenderer::pushClip(const Rect& r) {
    flush();
    Rect c = r;
    if (!clips_.empty()) {
        const Rect& o = clips_.back();
        float x0 = std::max(o.minX(), r.minX()), y0 = std::max(o.minY(), r.minY());
        float x1 = std::min(o.maxX(), r.maxX()), y1 = std::min(o.maxY(), r.maxY());
        c = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    clips_.push_back(c);
    applyClip();
}

void GlesRenderer::popClip() {
    if (clips_.empty()) return;
    flush();
    clips_.pop_back();
    applyClip();
}

// GL's window coordinates have the origin at the bottom-left, as the scene's do.
void GlesRenderer::applyClip() {
    if (clips_.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Rect& c = clips_.back();
    GLint x = GLint(std::floor(c.minX())), y = GLint(std::floor(c.minY()));
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, GLsizei(std::max(0.0f, std::ceil(c.maxX()) - float(x))),
              GLsizei(std::max(0.0f, std::ceil(c.maxY()) - float(y))));
}

void GlesRenderer::endFrame() {
    flush();
    batchTexture_ = nullptr;
    last_ = current_;
    if (++frames_ % kSweepEveryFrames == 0) textures_->sweep();
}

void GlesRenderer::reloadState() {
    textures_->forgetAll();
    for (const auto& shader : shaders_) shader->rebuild();
    createBuffers();
}

bool GlesRenderer::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    width = int(frameSize_.width);
    height = int(frameSize_.height);
    if (width <= 0 || height <= 0) return false;
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> bottomFirst(row * size_t(height));
    while (glGetError() != GL_NO_ERROR) {}
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
    rgba.resize(bottomFirst.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[size_t(y) * row], &bottomFirst[size_t(height - 1 - y) * row], row);
    return glGetError() == GL_NO_ERROR;
}

void GlesRenderer::releaseUnusedTextures() { textures_->sweep(); }
size_t GlesRenderer::textureCount() const { return textures_->size(); }
unsigned long GlesRenderer::textureUploads() const { return textures_->uploads(); }

}  // namespace engine
