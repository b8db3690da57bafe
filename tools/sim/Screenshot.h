// Screenshot: draws the running scene once into an offscreen OpenGL ES 2 framebuffer and
// writes it as a PNG. Owns that context (made on the first shot). A build without the GL
// renderer, or a machine where no ES 2 context can be made, gets an error message instead.
#pragma once

#include <memory>
#include <string>

class Screenshot {
public:
    Screenshot();
    ~Screenshot();

    // Empty on success, else what went wrong. The path is used as given (no shell).
    std::string take(const std::string& path);

private:
    struct Gl;
    std::unique_ptr<Gl> gl_;
};
