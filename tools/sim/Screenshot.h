// Screenshot: draws the running scene once into an offscreen OpenGL ES 2 framebuffer and
// writes it as a PNG. Owns that context (made on the first shot). A build without the GL
// renderer, or a machine where no ES 2 context can be made, gets an error message instead.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

// What the GL renderer did in the last frame it drew: the dump's `render`.
struct RenderFigures {
    int drawCalls = 0;
    int quads = 0;
    size_t pages = 0;            // shared texture pages
    size_t gpuTextureBytes = 0;  // GPU memory of every GL texture it holds
};

class Screenshot {
public:
    Screenshot();
    ~Screenshot();

    // Empty on success, else what went wrong. The path is used as given (no shell).
    std::string take(const std::string& path);
    // Null until a shot has been drawn.
    const RenderFigures* lastFrame() const { return drawn_ ? &figures_ : nullptr; }

private:
    struct Gl;
    std::unique_ptr<Gl> gl_;
    bool drawn_ = false;
    RenderFigures figures_;
};
