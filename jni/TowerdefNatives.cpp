// The library's JNI entry points: the load hook and the natives of the Java class
// org.towerdef.TowerdefRenderer (jni/java/org/towerdef/TowerdefRenderer.java declares
// them). Each native only converts its arguments and hands over to AndroidHost.
#include <jni.h>

#include <map>
#include <string>
#include <string_view>

#ifdef __ANDROID__
#include <android/log.h>
#endif

// The desktop build generates the natives' declarations from the Java class, so that a
// definition here that differs from the Java declaration does not compile.
#ifdef TOWERDEF_JNI_HEADERS
#include "org_towerdef_TowerdefRenderer.h"
#endif

#include "AndroidHost.h"
#include "app/Analytics.h"
#include "JavaAudio.h"
#include "JavaTextRasterizer.h"
#include "JniBridge.h"
#include "JniLocal.h"
#include "audio/Audio.h"
#include "base/Log.h"
#include "notify/NotificationCenter.h"
#include "render/Texture2D.h"
#include "scene/Label.h"

using engine::AndroidHost;
using engine::AudioBackend;

namespace {

std::string toString(JNIEnv* env, jstring s) { return engine::fromJavaString(env, s); }

// The Java side's sound and text, where the app has them (FindClass sees the app's classes
// only on the load hook's thread and call).
void bindJavaServices(JavaVM* vm) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) return;
    if (auto audio = engine::JavaAudio::bind(env)) engine::Audio::setBackend(std::move(audio));
    if (auto text = engine::JavaTextRasterizer::bind(env)) engine::Label::setRasterizer(std::move(text));
}

// An effect id from the Java side's float; what no id can be is 0.
unsigned effectId(float id) { return id >= 1 && id < 4294967296.0f ? unsigned(id) : 0; }

struct AudioCall {
    std::string_view name;
    int (*run)(AudioBackend& audio, const std::string& file, bool loop, float number);
};

// The diagnostic audio calls, by the names of the engine's audio interface.
constexpr AudioCall kAudioCalls[] = {
    {"playBackgroundMusic", [](AudioBackend& a, const std::string& f, bool loop, float) { return a.playBackgroundMusic(f, loop), 0; }},
    {"stopBackgroundMusic", [](AudioBackend& a, const std::string&, bool release, float) { return a.stopBackgroundMusic(release), 0; }},
    {"pauseBackgroundMusic", [](AudioBackend& a, const std::string&, bool, float) { return a.pauseBackgroundMusic(), 0; }},
    {"resumeBackgroundMusic", [](AudioBackend& a, const std::string&, bool, float) { return a.resumeBackgroundMusic(), 0; }},
    {"setBackgroundMusicVolume", [](AudioBackend& a, const std::string&, bool, float v) { return a.setBackgroundMusicVolume(v), 0; }},
    {"preloadEffect", [](AudioBackend& a, const std::string& f, bool, float) { return a.preloadEffect(f), 0; }},
    {"unloadEffect", [](AudioBackend& a, const std::string& f, bool, float) { return a.unloadEffect(f), 0; }},
    {"playEffect", [](AudioBackend& a, const std::string& f, bool loop, float) { return int(a.playEffect(f, loop)); }},
    {"stopEffect", [](AudioBackend& a, const std::string&, bool, float id) { return a.stopEffect(effectId(id)), 0; }},
    {"pauseAllEffects", [](AudioBackend& a, const std::string&, bool, float) { return a.pauseAllEffects(), 0; }},
    {"resumeAllEffects", [](AudioBackend& a, const std::string&, bool, float) { return a.resumeAllEffects(), 0; }},
    {"setEffectsVolume", [](AudioBackend& a, const std::string&, bool, float v) { return a.setEffectsVolume(v), 0; }},
};

// Posts seen per watched notification name; a diagnostic for the JVM test harness.
std::map<std::string, int>& watchCounts() {
    static std::map<std::string, int> counts;
    return counts;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
#ifdef __ANDROID__
    engine::setLogSink([](const std::string& line) {
        __android_log_write(ANDROID_LOG_INFO, "towerdef", line.c_str());
    });
#endif
    engine::JniBridge::setJavaVM(vm);
    Analytics::setJavaVM(vm);
    bindJavaServices(vm);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_org_towerdef_TowerdefRenderer_nativeSetPaths(
    JNIEnv* env, jclass, jstring resourceRoot, jstring writableDir) {
    AndroidHost::instance().setResourceRoot(toString(env, resourceRoot));
    AndroidHost::instance().setWritableDir(toString(env, writableDir));
}

JNIEXPORT void JNICALL Java_org_towerdef_TowerdefRenderer_nativeInit(JNIEnv*, jclass, jint w, jint h) {
    AndroidHost::instance().rendererStarted(w, h);
}

JNIEXPORT void JNICALL Java_org_towerdef_TowerdefRenderer_nativeRender(JNIEnv*, jclass) {
    AndroidHost::instance().drawFrame();
}

JNIEXPORT void JNICALL Java_org_towerdef_TowerdefRenderer_nativeTouchesBegin(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    AndroidHost::instance().touchDown(id, x, y);
}

JNIEXPORT void JNICALL Java_org_towerdef_TowerdefRenderer_nativeTouchesMove(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    AndroidHost::instance().touchMove(id, x, y);
}

JNIEXPORT void JNICALL Java_org_towerdef_TowerdefRenderer_nativeTouchesEnd(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    AndroidHost::instance().touchUp(id, x, y);
}

JNIEXPORT void JNICALL Java_org_towerdef_TowerdefRenderer_nativeTouchesCancel(JNIEnv*, jclass, jint id) {
    AndroidHost::instance().touchCancel(id);
}

JNIEXPORT jboolean JNICALL Java_org_towerdef_TowerdefRenderer_nativeKeyDown(JNIEnv*, jclass, jint keyCode) {
    return AndroidHost::instance().keyDown(keyCode) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_towerdef_TowerdefRenderer_nativeOnPause(JNIEnv*, jclass) {
    AndroidHost::instance().pause();
}

JNIEXPORT void JNICALL Java_org_towerdef_TowerdefRenderer_nativeOnResume(JNIEnv*, jclass) {
    AndroidHost::instance().resume();
}

JNIEXPORT jboolean JNICALL Java_org_towerdef_TowerdefRenderer_nativeHasEnded(JNIEnv*, jclass) {
    return AndroidHost::instance().hasEnded() ? JNI_TRUE : JNI_FALSE;
}

// Starts counting the posts of one notification (counting twice is one watch).
JNIEXPORT void JNICALL Java_org_towerdef_TowerdefRenderer_nativeWatchNotification(
    JNIEnv* env, jclass, jstring name) {
    std::string key = toString(env, name);
    if (watchCounts().count(key)) return;
    watchCounts()[key] = 0;
    engine::NotificationCenter::instance().addObserver(&watchCounts(), key,
                                                       [key](engine::Ref*) { ++watchCounts()[key]; });
}

JNIEXPORT jint JNICALL Java_org_towerdef_TowerdefRenderer_nativeNotificationCount(
    JNIEnv* env, jclass, jstring name) {
    auto it = watchCounts().find(toString(env, name));
    return it == watchCounts().end() ? -1 : it->second;
}

JNIEXPORT jint JNICALL Java_org_towerdef_TowerdefRenderer_nativeAudioCall(
    JNIEnv* env, jclass, jstring call, jstring file, jboolean loop, jfloat number) {
    const std::string name = toString(env, call);
    for (const AudioCall& c : kAudioCalls)
        if (c.name == name) return c.run(engine::Audio::instance(), toString(env, file), loop != JNI_FALSE, number);
    engine::log("nativeAudioCall: no audio call '%s'", name.c_str());
    return -1;
}

JNIEXPORT jintArray JNICALL Java_org_towerdef_TowerdefRenderer_nativeLabelProbe(
    JNIEnv* env, jclass, jstring text, jstring fontName, jfloat size) {
    // Never destroyed, like the host: at process exit the engine may already be gone.
    static auto* kept = new engine::RefPtr<engine::Label>();
    *kept = engine::Label::create(toString(env, text), toString(env, fontName), size);
    jint out[3] = {0, 0, 0};
    if (const engine::Texture2D* t = *kept ? (*kept)->texture() : nullptr) {
        out[0] = t->width();
        out[1] = t->height();
        for (size_t i = 3; i < t->pixels().size(); i += 4) out[2] += t->pixels()[i] != 0;
    }
    jintArray result = env->NewIntArray(3);
    if (result) env->SetIntArrayRegion(result, 0, 3, out);
    return result;
}

}  // extern "C"
