// Surfaceless EGL: no window system at all, the colour buffer is a texture of our own.
#include "render/gles/OffscreenGL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include "base/Log.h"

namespace engine {

// Opens an OpenGL ES context without a window, gives it a texture to draw into and hands out a
// renderer for it. create() runs open(), which takes the display, the context, the current binding
// and the framebuffer in that order, and builds the renderer only once all of them exist. The
// destructor goes backwards: renderer first, then close() for the framebuffer and the context.
// loseContext() runs the same close() and open() but keeps the renderer object, which then reloads
// itself on the new context.
struct OffscreenGL::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

namespace {

EGLDisplay surfacelessDisplay() {
    // An EGL extension entry point is looked up at run time. A null result becomes EGL_NO_DISPLAY,
    // which open() already treats as failure.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

EGLContext es2Context(EGLDisplay display) {
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with zero matches, so the count is tested too. The list names no
    // surface type, so EGL's default of window support applies, which a windowless display may not
    // offer.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
        config = nullptr;  // EGL_KHR_no_config_context: a context needs no config
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    return eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
}

}  // namespace

std::unique_ptr<OffscreenGL> OffscreenGL::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("Offscreen GL: bad frame size %dx%d", width, height);
        return nullptr;
    }
    std::unique_ptr<OffscreenGL> gl(new OffscreenGL(width, height));
    // On either early return gl still owns the half-built object, and its destructor releases
    // whatever was made.
    if (!gl->open()) return nullptr;
    gl->renderer_ = std::make_unique<GlesRenderer>();
    if (!gl->renderer_->isReady()) return nullptr;
    return gl;
}

OffscreenGL::OffscreenGL(int width, int height)
    : width_(width), height_(height), egl_(std::make_unique<Egl>()) {}

OffscreenGL::~OffscreenGL() {
    // GL deletions act on the current context, so this one has to be current before the renderer
    // goes.
    if (egl_->context != EGL_NO_CONTEXT) makeCurrent();
    renderer_.reset();
    close();
    // The surfaceless display is one per process and other instances may use it: it stays.
}

bool OffscreenGL::open() {
    // close() leaves the display set, so a reopening by loseContext() skips this step.
    if (egl_->display == EGL_NO_DISPLAY) {
        egl_->display = surfacelessDisplay();
        if (egl_->display == EGL_NO_DISPLAY || !eglInitialize(egl_->display, nullptr, nullptr)) {
            log("Offscreen GL: no surfaceless EGL display (error 0x%x)", eglGetError());
            egl_->display = EGL_NO_DISPLAY;
            return false;
        }
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    egl_->context = es2Context(egl_->display);
    if (egl_->context == EGL_NO_CONTEXT) {
        log("Offscreen GL: cannot create an OpenGL ES 2 context (error 0x%x)", eglGetError());
        return false;
    }
    // GL calls need a current context, hence this order. framebuffer_ is still 0 here, so
    // makeCurrent() binds nothing.
    return makeCurrent() && makeFramebuffer();
}

void OffscreenGL::close() {
    if (egl_->context == EGL_NO_CONTEXT) return;
    eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colorTexture_) glDeleteTextures(1, &colorTexture_);
    // A stale name would otherwise be bound by makeCurrent() during the next open().
    framebuffer_ = colorTexture_ = 0;
    // A context that is still current is only marked by eglDestroyContext, so it is released
    // first.
    eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(egl_->display, egl_->context);
    egl_->context = EGL_NO_CONTEXT;
}

bool OffscreenGL::makeFramebuffer() {
    glGenTextures(1, &colorTexture_);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    // The default minifying filter expects mipmaps, and sampling a texture with only level 0 would
    // then fail.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    log("Offscreen GL: framebuffer of %dx%d is not complete", width_, height_);
    return false;
}

bool OffscreenGL::makeCurrent() {
    if (!eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context)) {
        log("Offscreen GL: cannot make the context current (error 0x%x)", eglGetError());
        return false;
    }
    if (framebuffer_) glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

bool OffscreenGL::loseContext() {
    close();
    if (!open()) return false;
    renderer_->reloadState();
    return renderer_->isReady();
}

}  // namespace engine
