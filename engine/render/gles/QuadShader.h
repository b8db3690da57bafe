// QuadShader: one shader pair of the GL renderer. Positions arrive in frame pixels (origin
// bottom-left) and colours are premultiplied, so the output is premultiplied too. Three
// kinds draw the same picture for what a batch needs: texture times vertex colour, the
// texture alone (every corner opaque white) and the colour alone (no texture); the lighter
// ones spare a software rasteriser per-fragment work. Owns its GL program; a context must
// be current while it lives.
#pragma once

#include <cstdint>

namespace engine {

class QuadShader {
public:
    enum Attribute : uint32_t { kPosition = 0, kTexCoord = 1, kColor = 2 };
    enum class Kind { kTinted, kTextureOnly, kColorOnly };

    explicit QuadShader(Kind kind = Kind::kTinted);
    ~QuadShader();
    QuadShader(const QuadShader&) = delete;
    QuadShader& operator=(const QuadShader&) = delete;

    bool isValid() const { return program_ != 0; }
    Kind kind() const { return kind_; }
    // Whether the program reads the colour attribute (the others leave its array off).
    bool usesColor() const { return kind_ != Kind::kTextureOnly; }
    // Makes the program current and maps frame pixels of a w x h frame to clip space.
    void use(float frameWidth, float frameHeight) const;
    // Makes the program current, keeping the frame mapping it was last given.
    void use() const;
    // After a lost context the old program is gone: compile again without deleting it.
    void rebuild();

private:
    Kind kind_;
    uint32_t program_ = 0;
    int scaleLocation_ = -1;
};

}  // namespace engine
