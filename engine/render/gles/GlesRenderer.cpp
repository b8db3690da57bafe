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

// GL reads the vertices as raw bytes, so the struct must have no padding: 4 floats of 4 bytes and
// 4 colour bytes make the 20-byte stride.
static_assert(sizeof(QuadVertex) == 20, "vertex layout is 4 floats and 4 colour bytes");
constexpr int kSweepEveryFrames = 60;

// Two triangles per quad: BL, BR, TL and TL, BR, TR.
std::vector<GLushort> quadIndices(int quads) {
    std::vector<GLushort> indices;
    indices.reserve(size_t(quads) * 6);
    for (int q = 0; q < quads; ++q) {
        // Each quad owns four vertices in a row. With kMaxBatchQuads at 16383 the last quad starts
        // at 65528 and its highest index is 65531, which still fits 16 bits; a larger limit would
        // wrap round.
        GLushort base = GLushort(q * 4);
        for (GLushort k : {0, 1, 2, 2, 1, 3}) indices.push_back(GLushort(base + k));
    }
    return indices;
}

constexpr Color4B kOpaqueWhite{255, 255, 255, 255};

// Attribute pointers refer to the buffer bound to GL_ARRAY_BUFFER at the time of the call, so the
// vertex buffer must be bound first. The colour array gets its pointer here, but useShader
// switches it on and off.
void vertexLayout() {
    const auto stride = GLsizei(sizeof(QuadVertex));
    glEnableVertexAttribArray(QuadShader::kPosition);
    glEnableVertexAttribArray(QuadShader::kTexCoord);
    glVertexAttribPointer(QuadShader::kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, x)));
    glVertexAttribPointer(QuadShader::kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, u)));
    // GL_TRUE scales the bytes 0..255 to 0..1 for the shader.
    glVertexAttribPointer(QuadShader::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, color)));
}

}  // namespace

GlesRenderer::GlesRenderer()
    : shaders_{std::make_unique<QuadShader>(QuadShader::Kind::kTinted),
               std::make_unique<QuadShader>(QuadShader::Kind::kTextureOnly),
               std::make_unique<QuadShader>(QuadShader::Kind::kColorOnly)},
      textures_(std::make_unique<GlesTextures>()) {
    // A growing page gets a new GL texture and deletes the old one, while open batches still hold
    // the old name and coordinates. They have to be drawn before that happens.
    textures_->setBeforePageMoves([this] { flush(); });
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

// Also runs after a lost context, when the old names mean nothing any more; they are overwritten,
// not deleted. The vertex buffer gets its storage in drawBatch.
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
    // Must agree with the glEnable above, as setBlending skips the GL call when the flag already
    // matches.
    blending_ = true;
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    // All shaders get the frame size here, because useShader later switches between them without
    // passing it.
    for (const auto& shader : shaders_) shader->use(frameSize_.width, frameSize_.height);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    vertexLayout();
    // The loop above changed the program behind useShader's back. Null forces the next call to
    // select its program and set the colour array, whatever the last frame left.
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
    // Quads left over from a frame that was not ended are discarded, not drawn. Clearing the
    // vectors keeps their storage for reuse.
    current_ = {};
    for (size_t i = 0; i < open_; ++i) batches_[i].vertices.clear();
    open_ = 0;
    lastTexture_ = nullptr;
    clips_.clear();
    frameSize_ = frameSize;
    // Has to come before glClear: a scissor left on from the last frame would limit the clear to
    // that clip.
    setFrameState();
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

const TexturePlace& GlesRenderer::placeOf(const Texture2D* texture) {
    // Plain colour asks for the white patch on the page of the newest batch, so that the quad can
    // join that batch instead of starting another.
    if (!texture) return textures_->white(open_ ? batches_[open_ - 1].name : 0);
    // The generation is compared too, as new pixels may need another place. The kept pointer leads
    // into the texture's entry, which is updated when its page moves; whatever can erase entries
    // must reset lastTexture_ first.
    if (texture != lastTexture_ || texture->generation() != lastGeneration_) {
        lastPlace_ = &textures_->place(texture);
        lastTexture_ = texture;
        lastGeneration_ = texture->generation();
    }
    return *lastPlace_;
}

void GlesRenderer::drawQuad(const Texture2D* texture, const QuadVertex corners[4]) {
    // Look the place up before choosing a batch: an upload may grow a page and flush, which would
    // empty a batch chosen earlier.
    const TexturePlace* place = &placeOf(texture);
    // The corners may be rotated or in any order, so the box comes from all four.
    float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, corners[i].x);
        x1 = std::max(x1, corners[i].x);
        y0 = std::min(y0, corners[i].y);
        y1 = std::max(y1, corners[i].y);
    }
    Batch& batch = batchFor(place->name, x0, y0, x1, y1);
    batch.textured |= texture != nullptr;
    batch.translucent |= !place->opaque;
    QuadVertex q[4];
    for (int i = 0; i < 4; ++i) {
        QuadVertex& v = q[i] = corners[i];
        batch.tinted |= !(v.color == kOpaqueWhite);
        batch.translucent |= v.color.a != 255;
        // Maps the picture's 0..1 coordinates to its part of the page: with u0 0.25 and du 0.5, u
        // = 0.5 becomes 0.5. The white patch has du and dv 0, so all corners sample its middle.
        v.u = place->u0 + v.u * place->du;
        v.v = place->v0 + v.v * place->dv;
    }
    batch.vertices.insert(batch.vertices.end(), q, q + 4);
    ++current_.quads;
}

// drawQuad of the rectangle's corners, laid out straight into the batch: most of a battle's
// quads come this way.
void GlesRenderer::drawRect(const Texture2D* texture, float x0, float y0, float x1, float y1, const Vec2 uv[4],
                            Color4B color) {
    const TexturePlace& place = placeOf(texture);
    // The batch box needs ordered sides, while x1 may be less than x0, or y1 less than y0, in a
    // mirrored rectangle.
    Batch& batch = batchFor(place.name, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
    batch.textured |= texture != nullptr;
    batch.translucent |= !place.opaque || color.a != 255;
    batch.tinted |= !(color == kOpaqueWhite);
    const float u0 = place.u0, du = place.du, v0 = place.v0, dv = place.dv;
    // One room check for the four corners, not one apiece.
    const QuadVertex q[4] = {
        {x0, y0, u0 + uv[0].x * du, v0 + uv[0].y * dv, color},
        {x1, y0, u0 + uv[1].x * du, v0 + uv[1].y * dv, color},
        {x0, y1, u0 + uv[2].x * du, v0 + uv[2].y * dv, color},
        {x1, y1, u0 + uv[3].x * du, v0 + uv[3].y * dv, color},
    };
    batch.vertices.insert(batch.vertices.end(), q, q + 4);
    ++current_.quads;
}

// The latest call of this GL texture that the quad may join: it must overlap nothing drawn
// after that call's quads (boxes touching at an edge share no pixel). Else a new call.
GlesRenderer::Batch& GlesRenderer::batchFor(uint32_t name, float x0, float y0, float x1, float y1) {
    // The search goes from the newest batch backwards.
    const size_t lookback = std::min(open_, kLookback);
    for (size_t k = 0; k < lookback; ++k) {
        Batch& b = batches_[open_ - 1 - k];
        if (b.name == name && b.vertices.size() < size_t(kMaxBatchQuads) * 4) {
            b.x0 = std::min(b.x0, x0);
            b.y0 = std::min(b.y0, y0);
            b.x1 = std::max(b.x1, x1);
            b.y1 = std::max(b.y1, y1);
            return b;
        }
        // This batch cannot take the quad. If their boxes overlap, the quad must be drawn later
        // than it, so no older batch will do. The strict comparisons let boxes 0..10 and 10..20
        // pass each other. The box also covers gaps between quads, which may cost an extra call
        // but never the order.
        if (x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1) break;
    }
    // Growing the vector can move the batches, so a returned reference is good only until the next
    // batchFor.
    if (open_ == batches_.size()) batches_.emplace_back();
    Batch& b = batches_[open_++];
    b.name = name;
    // The slot may have served an earlier call, and the flags are only ever switched on while
    // quads are added.
    b.tinted = b.translucent = b.textured = false;
    b.x0 = x0;
    b.y0 = y0;
    b.x1 = x1;
    b.y1 = y1;
    b.vertices.clear();
    return b;
}

// Every call of the frame so far goes out, in order.
void GlesRenderer::flush() {
    for (size_t i = 0; i < open_; ++i) {
        drawBatch(batches_[i]);
        batches_[i].vertices.clear();
    }
    open_ = 0;
}

void GlesRenderer::drawBatch(const Batch& batch) {
    if (batch.vertices.empty()) return;
    if (isReady()) {
        using Kind = QuadShader::Kind;
        // Plain-colour quads can share a batch with textured ones; they then sample the white
        // patch, and their colour makes the batch tinted.
        const Kind kind = !batch.textured ? Kind::kColorOnly : batch.tinted ? Kind::kTinted : Kind::kTextureOnly;
        if (batch.textured) glBindTexture(GL_TEXTURE_2D, batch.name);
        useShader(*shaders_[int(kind)]);
        setBlending(batch.translucent);
        const auto bytes = GLsizeiptr(batch.vertices.size() * sizeof(QuadVertex));
        // Orphan the old storage so the driver need not wait for the previous call.
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, batch.vertices.data());
        // Four vertices give six indices: 40 vertices are 10 quads and 60 indices. The null
        // pointer is offset 0 in the bound index buffer.
        glDrawElements(GL_TRIANGLES, GLsizei(batch.vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    }
    ++current_.drawCalls;
}

// Waiting quads belong to the old clip, so they go out before the scissor changes.
void GlesRenderer::pushClip(const Rect& r) {
    flush();
    Rect c = r;
    if (!clips_.empty()) {
        const Rect& o = clips_.back();
        float x0 = std::max(o.minX(), r.minX()), y0 = std::max(o.minY(), r.minY());
        float x1 = std::min(o.maxX(), r.maxX()), y1 = std::min(o.maxY(), r.maxY());
        // An outer clip of 0..100 and an inner one of 80..150 leave 80..100, width 20. Clips that
        // do not meet would give a negative size, hence the zero floor.
        c = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    clips_.push_back(c);
    applyClip();
}

void GlesRenderer::popClip() {
    // A pop without a matching push does nothing.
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
    // Rounds outward so that partly covered pixels stay visible: 10.4..20.2 becomes x = 10 with
    // width 21 - 10 = 11.
    GLint x = GLint(std::floor(c.minX())), y = GLint(std::floor(c.minY()));
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, GLsizei(std::max(0.0f, std::ceil(c.maxX()) - float(x))),
              GLsizei(std::max(0.0f, std::ceil(c.maxY()) - float(y))));
}

void GlesRenderer::endFrame() {
    // Comes first: the sweep and settle below can delete or replace the GL textures that waiting
    // batches name, and last_ must include the calls made here.
    flush();
    lastTexture_ = nullptr;
    last_ = current_;
    // Sweeping before settling lets pages that just lost pictures be repacked at once.
    if (++frames_ % kSweepEveryFrames == 0) textures_->sweep();
    textures_->settle();
}

// Names from the lost context are forgotten without being deleted, and waiting quads are dropped
// since their textures are gone. The remaining GL state is set by the next beginFrame.
void GlesRenderer::reloadState() {
    lastTexture_ = nullptr;
    for (size_t i = 0; i < open_; ++i) batches_[i].vertices.clear();
    open_ = 0;
    textures_->forgetAll();
    for (const auto& shader : shaders_) shader->rebuild();
    createBuffers();
}

// Reads what has already been drawn; quads still waiting in batches are not flushed, so call it
// after endFrame.
bool GlesRenderer::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    width = int(frameSize_.width);
    height = int(frameSize_.height);
    if (width <= 0 || height <= 0) return false;
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> bottomFirst(row * size_t(height));
    // Clears older errors, so that the check at the end speaks for this read alone.
    while (glGetError() != GL_NO_ERROR) {}
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
    rgba.resize(bottomFirst.size());
    // GL returns the bottom row first. With a height of 3, row 0 of the result comes from row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[size_t(y) * row], &bottomFirst[size_t(height - 1 - y) * row], row);
    return glGetError() == GL_NO_ERROR;
}

// Meant for between frames: nothing is flushed here, and waiting batches could name textures that
// this deletes.
void GlesRenderer::releaseUnusedTextures() {
    lastTexture_ = nullptr;
    textures_->sweep();
    textures_->settle();
}
size_t GlesRenderer::textureCount() const { return textures_->size(); }
size_t GlesRenderer::texturePageCount() const { return textures_->pageCount(); }

void GlesRenderer::setTexturePageSize(int size) {
    // Waiting batches name textures that are deleted along with the old GlesTextures.
    flush();
    lastTexture_ = nullptr;
    textures_ = std::make_unique<GlesTextures>(size);
    // The callback belongs to the replaced object, so the new one needs its own.
    textures_->setBeforePageMoves([this] { flush(); });
}
unsigned long GlesRenderer::textureUploads() const { return textures_->uploads(); }
size_t GlesRenderer::gpuTextureBytes() const { return textures_->gpuBytes(); }

}  // namespace engine
