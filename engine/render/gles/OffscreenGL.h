// OffscreenGL: an OpenGL ES 2 context with no display (EGL on Mesa's surfaceless platform)
// drawing into a framebuffer of a fixed size, and the GlesRenderer that draws there.
// Screenshots and tests use it. Owns the context, the framebuffer and the renderer; one
// instance at a time per thread is current.
#pragma once

#include <memory>

#include "base/Geometry.h"
#include "render/gles/GlesRenderer.h"

namespace engine {

class OffscreenGL {
public:
    // Null (with a log line saying why) when no ES 2 context can be made here.
    static std::unique_ptr<OffscreenGL> create(int width, int height);
    ~OffscreenGL();
    OffscreenGL(const OffscreenGL&) = delete;
    OffscreenGL& operator=(const OffscreenGL&) = delete;

    Size size() const { return {float(width_), float(height_)}; }
    GlesRenderer& renderer() { return *renderer_; }
    // Makes this context and framebuffer current again (after another context was used).
    bool makeCurrent();
    // Throws the context away and makes a new one, as a device does when the app goes to
    // the background; the renderer is told with reloadState().
    bool loseContext();

private:
    struct Egl;
    OffscreenGL(int width, int height);
    bool open();
    void close();
    bool makeFramebuffer();

    int width_, height_;
    std::unique_ptr<Egl> egl_;
    unsigned framebuffer_ = 0, colorTexture_ = 0;
    std::unique_ptr<GlesRenderer> renderer_;
};

}  // namespace engine
