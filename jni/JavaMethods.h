// Every Java method the library calls, with its JNI descriptor. The build compiles the
// Java side and fails when one of these is not a static method of it with this very
// descriptor (jni/check/JniCheck.java), so both sides cannot drift apart unseen.
#pragma once

#include "JavaClass.h"

namespace engine::java {

// org.towerdef.TowerdefAudio: music and effects by absolute file path.
inline constexpr JavaMethod kPlayMusic{"org/towerdef/TowerdefAudio", "playMusic", "(Ljava/lang/String;Z)V"};
inline constexpr JavaMethod kStopMusic{"org/towerdef/TowerdefAudio", "stopMusic", "(Z)V"};
inline constexpr JavaMethod kPauseMusic{"org/towerdef/TowerdefAudio", "pauseMusic", "()V"};
inline constexpr JavaMethod kResumeMusic{"org/towerdef/TowerdefAudio", "resumeMusic", "()V"};
inline constexpr JavaMethod kSetMusicVolume{"org/towerdef/TowerdefAudio", "setMusicVolume", "(F)V"};
inline constexpr JavaMethod kPreloadEffect{"org/towerdef/TowerdefAudio", "preloadEffect", "(Ljava/lang/String;)V"};
inline constexpr JavaMethod kUnloadEffect{"org/towerdef/TowerdefAudio", "unloadEffect", "(Ljava/lang/String;)V"};
inline constexpr JavaMethod kPlayEffect{"org/towerdef/TowerdefAudio", "playEffect", "(Ljava/lang/String;Z)I"};
inline constexpr JavaMethod kStopEffect{"org/towerdef/TowerdefAudio", "stopEffect", "(I)V"};
inline constexpr JavaMethod kPauseAllEffects{"org/towerdef/TowerdefAudio", "pauseAllEffects", "()V"};
inline constexpr JavaMethod kResumeAllEffects{"org/towerdef/TowerdefAudio", "resumeAllEffects", "()V"};
inline constexpr JavaMethod kSetEffectsVolume{"org/towerdef/TowerdefAudio", "setEffectsVolume", "(F)V"};

inline constexpr const JavaMethod* kAudioMethods[] = {
    &kPlayMusic,   &kStopMusic,   &kPauseMusic,      &kResumeMusic,      &kSetMusicVolume,   &kPreloadEffect,
    &kUnloadEffect, &kPlayEffect, &kStopEffect,      &kPauseAllEffects,  &kResumeAllEffects, &kSetEffectsVolume,
};

// org.towerdef.TowerdefText: (text, FontFace, size, int[2] size out) -> coverage bytes.
inline constexpr JavaMethod kRasterize{"org/towerdef/TowerdefText", "rasterize", "(Ljava/lang/String;IF[I)[B"};

inline constexpr const JavaMethod* kTextMethods[] = {&kRasterize};

}  // namespace engine::java
