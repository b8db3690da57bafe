/*
 * Draws the running scene into an offscreen context, keeps the renderer's figures and saves the
 * pixels as a PNG. The context sits inside Gl, which keeps GL types out of the header, and it
 * serves later shots until the frame size changes. Without TOWERDEF_SIM_GL the second half is
 * built instead, where take only returns an error.
 */
#include "Screenshot.h"

#include "director/Director.h"
#include "resources/Image.h"
#include "scene/Scene.h"
#ifdef TOWERDEF_SIM_GL
#include "render/gles/OffscreenGL.h"
#endif

#ifdef TOWERDEF_SIM_GL

struct Screenshot::Gl {
    std::unique_ptr<engine::OffscreenGL> context;
};

Screenshot::Screenshot() : gl_(std::make_unique<Gl>()) {}

Screenshot::~Screenshot() {
    if (gl_->context) gl_->context->makeCurrent();  // its GL objects go with their context
}

std::string Screenshot::take(const std::string& path) {
    engine::Director& director = engine::Director::instance();
    engine::Size frame = director.frameSize();
    auto& gl = gl_->context;
    if (gl && (gl->size().width != frame.width || gl->size().height != frame.height)) gl.reset();
    if (!gl) gl = engine::OffscreenGL::create(int(frame.width), int(frame.height));
    if (!gl) return "shot: no OpenGL ES 2 context can be made on this machine";
    // Must come before the renderer is used, since GL calls go to whichever context is current.
    if (!gl->makeCurrent()) return "shot: the OpenGL ES 2 context could not be made current";

    engine::GlesRenderer& renderer = gl->renderer();
    // Textures of earlier screens that nothing shows any more go first, as a running game's
    // renderer lets them go within a second: the figures are this screen's own.
    renderer.releaseUnusedTextures();
    renderer.beginFrame(frame, director.clearColor());
    // Without a running scene the frame is still begun and ended, and the PNG is still written.
    if (engine::Scene* scene = director.runningScene())
        scene->visit(renderer, engine::AffineTransform::identity(), 255, engine::Color3B::white());
    renderer.endFrame();
    // Taken after endFrame and before the pixels are read back, so lastFrame() has this frame's
    // figures even if reading or writing fails below.
    figures_ = {renderer.lastFrameStats().drawCalls, renderer.lastFrameStats().quads, renderer.texturePageCount(),
                renderer.gpuTextureBytes()};
    drawn_ = true;

    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    if (!renderer.readPixels(width, height, rgba)) return "shot: the frame could not be read back";
    if (!engine::writePng(path, width, height, rgba.data())) return "shot: cannot write \"" + path + "\"";
    return {};
}

#else

// Empty, but unique_ptr needs the complete type for the destructor below.
struct Screenshot::Gl {};

Screenshot::Screenshot() = default;
Screenshot::~Screenshot() = default;

std::string Screenshot::take(const std::string&) {
    return "shot: this build has no OpenGL ES 2 renderer (the desktop GL libraries were not found)";
}

#endif
