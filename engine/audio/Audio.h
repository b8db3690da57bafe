// Audio interface: background music and sound effects, by file name. The backend is chosen
// by the host (RecordingAudio for headless runs, an SDL2_mixer backend on the desktop).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void setBackgroundMusicVolume(float v) = 0;  // 0..1
    virtual float backgroundMusicVolume() const = 0;
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    // Returns an id for stopEffect; 0 if the effect could not be played.
    virtual unsigned playEffect(const std::string& file, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float v) = 0;  // 0..1
    virtual float effectsVolume() const = 0;
};

// Remembers everything it is asked to do, in order, and plays nothing.
class RecordingAudio : public AudioBackend {
public:
    struct Event {
        std::string what;  // "music", "stopMusic", "pauseMusic", "resumeMusic", "preload",
                           // "unload", "effect", "stopEffect", "pauseEffects", "resumeEffects"
        std::string file;
        unsigned id = 0;
        bool loop = false;
    };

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

    const std::vector<Event>& events() const { return events_; }
    // Effect files played since the last call, in order.
    std::vector<std::string> takePlayedEffects();
    // The music file playing now (empty if none or paused-and-stopped).
    const std::string& currentMusic() const { return music_; }
    bool isMusicPaused() const { return musicPaused_; }
    const std::vector<std::string>& preloadedEffects() const { return preloaded_; }
    void clear();

private:
    std::vector<Event> events_;
    std::vector<std::string> preloaded_;
    std::string music_;
    bool musicPaused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    unsigned nextId_ = 1;
    size_t effectsTaken_ = 0;
};

class Audio {
public:
    // The current backend; a RecordingAudio until a host installs another.
    static AudioBackend& instance();
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    // The recording backend if that is the current one, else null.
    static RecordingAudio* recording();
    static void reset();  // back to a fresh RecordingAudio
};

}  // namespace engine
