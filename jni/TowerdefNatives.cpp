// The library's JNI entry points: the load hook and the natives of the Java class
// org.towerdef.TowerdefRenderer (jni/java/org/towerdef/TowerdefRenderer.java declares
// them). Each native only converts its arguments and hands over to AndroidHost.
#include <jni.h>

#include <map>
#include <string>

#ifdef __ANDROID__
#include <android/log.h>
#endif

#include "AndroidHost.h"
#include "Analytics.h"
#include "JniBridge.h"
#include "base/Log.h"
#include "notify/NotificationCenter.h"

using engine::AndroidHost;

namespace {

std::string toString(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) return {};
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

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

}  // extern "C"
