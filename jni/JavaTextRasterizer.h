// JavaTextRasterizer: label text drawn by the Java side (org.towerdef.TowerdefText, the
// platform's text drawing) and handed back as coverage, which becomes white RGBA here.
// Called on the game's thread, like every label.
#pragma once

#include <jni.h>

#include <memory>

#include "JavaClass.h"
#include "render/TextRasterizer.h"

namespace engine {

class JavaTextRasterizer : public TextRasterizer {
public:
    // Null (logged) when the app's Java side has no text class.
    static std::shared_ptr<JavaTextRasterizer> bind(JNIEnv* env);

    bool rasterize(const std::string& text, const std::string& fontName, float size, int& width,
                   int& height, std::vector<uint8_t>& rgba) override;

    // The largest side the Java side may hand back, as GL ES 2 devices commonly allow.
    static constexpr int kMaxSide = 4096;

private:
    JavaTextRasterizer() = default;
    bool fetch(JNIEnv* env, jbyteArray coverage, jintArray size, int& width, int& height,
               std::vector<uint8_t>& rgba) const;

    JavaClass java_;
};

}  // namespace engine
