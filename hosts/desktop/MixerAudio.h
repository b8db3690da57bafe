// MixerAudio: the audio backend of the desktop host, on SDL2_mixer. Effects are decoded
// once into chunks (kept until unloaded) and play on mixer channels; music streams from
// its file and loops when asked. File names are resolved by the given function (the host
// passes the file utilities' search); a file that cannot be found or decoded is logged
// and plays nothing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class MixerAudio : public AudioBackend {
public:
    using Resolver = std::function<std::string(const std::string& file)>;

    // Opens the audio device; null (logged) when there is none. Needs SDL's audio
    // subsystem, which it starts itself; one instance at a time.
    static std::unique_ptr<MixerAudio> open(Resolver resolve);
    ~MixerAudio() override;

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

    // What the mixer is doing (tests).
    bool isEffectPlaying(unsigned id) const;
    bool isMusicPlaying() const;
    bool isMusicPaused() const;
    const std::string& musicFile() const { return musicFile_; }
    size_t loadedEffects() const { return chunks_.size(); }

private:
    explicit MixerAudio(Resolver resolve);
    Mix_Chunk* chunk(const std::string& file);
    int channelOf(unsigned id) const;
    void freeMusic();

    Resolver resolve_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<unsigned> channelIds_;  // effect id playing on each channel, 0 none
    Mix_Music* music_ = nullptr;
    std::string musicFile_;
    float musicVolume_ = 1, effectsVolume_ = 1;
    unsigned nextId_ = 1;
};

}  // namespace engine
