/*
 * Sends a label's text, face and size to Java and turns the coverage bytes that come back into
 * pixels. rasterize() makes the Java arguments and the call; fetch() checks the answer and
 * converts it. The output parameters are written only once the checks have passed, so a refused
 * answer leaves them as they were.
 */
#include "JavaTextRasterizer.h"

#include "JavaMethods.h"
#include "JniBridge.h"
#include "JniLocal.h"
#include "base/Log.h"

namespace engine {

std::shared_ptr<JavaTextRasterizer> JavaTextRasterizer::bind(JNIEnv* env) {
    std::shared_ptr<JavaTextRasterizer> r(new JavaTextRasterizer());
    if (!r->java_.bind(env, java::kTextMethods)) {
        log("Text: no Java text side; labels measure only");
        return nullptr;
    }
    return r;
}

bool JavaTextRasterizer::rasterize(const std::string& text, const std::string& fontName, float size,
                                   int& width, int& height, std::vector<uint8_t>& rgba) {
    // The negated test also refuses NaN.
    if (!(size > 0) || size > kMaxSide) return false;
    JNIEnv* env = JniBridge::env();
    if (!env) return false;
    LocalRef<jstring> jtext(env, newJavaString(env, text));
    LocalRef<jintArray> jsize(env, env->NewIntArray(2));
    if (!jtext || !jsize) {
        env->ExceptionClear();
        return false;
    }
    const jint face = jint(pickFace(fontName));
    LocalRef<jbyteArray> coverage(env, static_cast<jbyteArray>(java_.callObject(
                                           env, java::kRasterize, jtext.get(), face, jfloat(size), jsize.get())));
    return coverage && fetch(env, coverage.get(), jsize.get(), width, height, rgba);
}

// The Java side's answer is outside data: its size must match what it says it drew.
bool JavaTextRasterizer::fetch(JNIEnv* env, jbyteArray coverage, jintArray size, int& width, int& height,
                               std::vector<uint8_t>& rgba) const {
    // A new Java int array holds zeros, so a size that Java never filled in reads as 0x0 and is
    // refused below.
    jint wh[2] = {0, 0};
    env->GetIntArrayRegion(size, 0, 2, wh);
    const jsize bytes = env->GetArrayLength(coverage);
    // One byte per pixel is expected: 30x10 must come with exactly 300 bytes.
    if (wh[0] <= 0 || wh[1] <= 0 || wh[0] > kMaxSide || wh[1] > kMaxSide || jlong(bytes) != jlong(wh[0]) * wh[1]) {
        log("Text: the Java side drew %dx%d in %d bytes; ignored", int(wh[0]), int(wh[1]), int(bytes));
        return false;
    }
    std::vector<jbyte> alpha(static_cast<size_t>(bytes));
    env->GetByteArrayRegion(coverage, 0, bytes, alpha.data());
    rgba.resize(alpha.size() * 4);
    for (size_t i = 0; i < alpha.size(); ++i) {
        rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = 255;
        // jbyte is signed, so the cast brings back the range 0 to 255: a stored -128 becomes alpha
        // 128, giving the pixel 255, 255, 255, 128.
        rgba[4 * i + 3] = uint8_t(alpha[i]);
    }
    width = int(wh[0]);
    height = int(wh[1]);
    return true;
}

}  // namespace engine
