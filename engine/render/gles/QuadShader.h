// QuadShader: the one shader pair of the GL renderer. Positions arrive in frame pixels
// (origin bottom-left) and the colour is premultiplied, so the output is premultiplied too.
// Owns its GL program; a context must be current while it lives.
#pragma once

#include <cstdint>

namespace engine {

class QuadShader {
public:
    enum Attribute : uint32_t { kPosition = 0, kTexCoord = 1, kColor = 2 };

    QuadShader();
    ~QuadShader();
    QuadShader(const QuadShader&) = delete;
    QuadShader& operator=(const QuadShader&) = delete;

    bool isValid() const { return program_ != 0; }
    // Makes the program current and maps frame pixels of a w x h frame to clip space.
    void use(float frameWidth, float frameHeight) const;
    // After a lost context the old program is gone: compile again without deleting it.
    void rebuild();

private:
    uint32_t program_ = 0;
    int scaleLocation_ = -1;
};

}  // namespace engine
