/*
 * Forwards the engine's sound calls to static Java methods through the JavaClass that bind()
 * fills. Calls that name a file first turn it into a Java string of its full path and stop there
 * if that fails; the others go through call(), which does nothing when the thread has no JNIEnv.
 * The volumes are also kept here, so the getters answer without asking Java.
 */
#include "JavaAudio.h"

#include <algorithm>
#include <cstdint>

#include "JavaMethods.h"
#include "JniBridge.h"
#include "JniLocal.h"
#include "base/Log.h"
#include "resources/FileUtils.h"

namespace engine {

namespace {

float volume01(float v) { return v >= 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN too becomes 0

}  // namespace

std::unique_ptr<JavaAudio> JavaAudio::bind(JNIEnv* env) {
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<JavaAudio> audio(new JavaAudio());
    if (!audio->java_.bind(env, java::kAudioMethods)) {
        log("Sound: no Java sound side; sounds are recorded, not played");
        return nullptr;
    }
    return audio;
}

// The result is a local reference that the caller must release, hence the LocalRef around every
// use.
jstring JavaAudio::pathOf(JNIEnv* env, const std::string& file, const char* what) {
    const std::string path = FileUtils::instance().fullPath(file);
    if (path.empty()) {
        if (what) log("Sound: cannot %s %s: file not found", what, file.c_str());
        return nullptr;
    }
    jstring s = newJavaString(env, path);
    // A failed string leaves an exception pending, and most JNI calls are not allowed until it is
    // cleared.
    if (!s) env->ExceptionClear();
    return s;
}

void JavaAudio::call(const JavaMethod& m) const {
    if (JNIEnv* env = JniBridge::env()) java_.callVoid(env, m);
}

// Arg is deduced from the argument and passed on through JNI's variadic call, which checks no
// types, so callers cast to the type in the method's descriptor.
template <class Arg>
void JavaAudio::call(const JavaMethod& m, Arg arg) const {
    if (JNIEnv* env = JniBridge::env()) java_.callVoid(env, m, arg);
}

void JavaAudio::playBackgroundMusic(const std::string& file, bool loop) {
    JNIEnv* env = JniBridge::env();
    if (!env) return;
    LocalRef<jstring> path(env, pathOf(env, file, "play music"));
    if (path) java_.callVoid(env, java::kPlayMusic, path.get(), jboolean(loop));
}

void JavaAudio::stopBackgroundMusic(bool releaseData) { call(java::kStopMusic, jboolean(releaseData)); }
void JavaAudio::pauseBackgroundMusic() { call(java::kPauseMusic); }
void JavaAudio::resumeBackgroundMusic() { call(java::kResumeMusic); }

void JavaAudio::setBackgroundMusicVolume(float v) {
    // Stored before the call and whether or not it gets through; 1.5 is kept and sent as 1.
    musicVolume_ = volume01(v);
    call(java::kSetMusicVolume, jfloat(musicVolume_));
}

void JavaAudio::preloadEffect(const std::string& file) {
    JNIEnv* env = JniBridge::env();
    if (!env) return;
    LocalRef<jstring> path(env, pathOf(env, file, "load effect"));
    if (path) java_.callVoid(env, java::kPreloadEffect, path.get());
}

// A file that is not there was never loaded: nothing to unload, and nothing to log.
void JavaAudio::unloadEffect(const std::string& file) {
    JNIEnv* env = JniBridge::env();
    if (!env) return;
    LocalRef<jstring> path(env, pathOf(env, file, nullptr));
    if (path) java_.callVoid(env, java::kUnloadEffect, path.get());
}

unsigned JavaAudio::playEffect(const std::string& file, bool loop) {
    JNIEnv* env = JniBridge::env();
    if (!env) return 0;
    LocalRef<jstring> path(env, pathOf(env, file, "play effect"));
    if (!path) return 0;
    // A negative answer becomes 0, the same as the failures above; -1 cast directly would look
    // like the id 4294967295.
    return unsigned(std::max<jint>(0, java_.callInt(env, java::kPlayEffect, path.get(), jboolean(loop))));
}

void JavaAudio::stopEffect(unsigned id) {
    // 0 is what playEffect() returns on failure, and an id above INT32_MAX does not fit Java's
    // int.
    if (id != 0 && id <= unsigned(INT32_MAX)) call(java::kStopEffect, jint(id));
}

void JavaAudio::pauseAllEffects() { call(java::kPauseAllEffects); }
void JavaAudio::resumeAllEffects() { call(java::kResumeAllEffects); }

void JavaAudio::setEffectsVolume(float v) {
    effectsVolume_ = volume01(v);
    call(java::kSetEffectsVolume, jfloat(effectsVolume_));
}

}  // namespace engine
