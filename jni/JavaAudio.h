// JavaAudio: the audio backend of the device. Every call goes to the Java side
// (org.towerdef.TowerdefAudio: SoundPool for effects, MediaPlayer for music) with the
// file's absolute path under the resource root; a file that is not there is logged and
// not handed over. Effect ids come from the Java side.
#pragma once

#include <jni.h>

#include <memory>
#include <string>

#include "JavaClass.h"
#include "audio/Audio.h"

namespace engine {

class JavaAudio : public AudioBackend {
public:
    // Null (logged) when the app's Java side has no sound class.
    static std::unique_ptr<JavaAudio> bind(JNIEnv* env);

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float v) override;
    float backgroundMusicVolume() const override { return musicVolume_; }
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float v) override;
    float effectsVolume() const override { return effectsVolume_; }

private:
    JavaAudio() = default;
    // The Java string of the file's absolute path; null when there is no such file (logged
    // as "cannot <what>" unless `what` is null).
    static jstring pathOf(JNIEnv* env, const std::string& file, const char* what);
    void call(const JavaMethod& m) const;
    template <class Arg>
    void call(const JavaMethod& m, Arg arg) const;

    JavaClass java_;
    float musicVolume_ = 1, effectsVolume_ = 1;
};

}  // namespace engine
