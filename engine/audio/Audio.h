// Audio interface: background music and sound effects, by file name. The backend is chosen
// by the host (RecordingAudio for headless runs, an SDL2_mixer backend on the desktop).
#pragma once

#include <deque>
#include <memory>
#include <set>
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

// Remembers what it is asked to do, in order, and plays nothing. It stands in for sound in
// every headless run and wherever a host's sound cannot open, for hours of play: it keeps
// the newest kKept requests and the kKept newest effects not yet taken, and forgets older
// ones.
class RecordingAudio : public AudioBackend {
public:
    static constexpr size_t kKept = 1024;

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

    // The newest requests, oldest first.
    const std::deque<Event>& events() const { return events_; }
    // Effect files played since the last call, in order (the newest kKept).
    std::vector<std::string> takePlayedEffects();
    // Every file a request named since the start, each once (the game names a fixed set).
    const std::set<std::string>& files() const { return files_; }
    // The music file playing now (empty if none or paused-and-stopped).
    const std::string& currentMusic() const { return music_; }
    bool isMusicPaused() const { return musicPaused_; }
    const std::vector<std::string>& preloadedEffects() const { return preloaded_; }
    void clear();

private:
    void record(Event e);

    std::deque<Event> events_;
    std::deque<std::string> untaken_;
    std::set<std::string> files_;
    std::vector<std::string> preloaded_;
    std::string music_;
    bool musicPaused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    unsigned nextId_ = 1;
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
