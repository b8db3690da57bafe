// The audio service locator and the recording backend of headless runs.
#include "audio/Audio.h"

#include <algorithm>

namespace engine {

namespace {

// A static inside a function is built on first use, so code that runs during static initialisation
// can call it too. The reference lets callers replace the backend.
std::unique_ptr<AudioBackend>& backend() {
    static std::unique_ptr<AudioBackend> b;
    return b;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// Replaces the current track without recording a stop for it.
void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    events_.push_back({"music", file, 0, loop});
    music_ = file;
    musicPaused_ = false;
}

void RecordingAudio::stopBackgroundMusic(bool releaseData) {
    (void)releaseData;
    // Recorded before the name is cleared, so the event tells which track was stopped; the name is
    // empty if there was none.
    events_.push_back({"stopMusic", music_});
    music_.clear();
    musicPaused_ = false;
}

// The call is recorded even with no music, but only an existing track can become paused.
void RecordingAudio::pauseBackgroundMusic() {
    events_.push_back({"pauseMusic", music_});
    if (!music_.empty()) musicPaused_ = true;
}

void RecordingAudio::resumeBackgroundMusic() {
    events_.push_back({"resumeMusic", music_});
    musicPaused_ = false;
}

void RecordingAudio::setBackgroundMusicVolume(float v) { musicVolume_ = clamp01(v); }

// Each call leaves an event, while the list of loaded files holds a name once.
void RecordingAudio::preloadEffect(const std::string& file) {
    events_.push_back({"preload", file});
    if (std::find(preloaded_.begin(), preloaded_.end(), file) == preloaded_.end())
        preloaded_.push_back(file);
}

void RecordingAudio::unloadEffect(const std::string& file) {
    events_.push_back({"unload", file});
    std::erase(preloaded_, file);
}

// The id also goes into the event, so a later stopEffect event can be matched to the effect it
// names.
unsigned RecordingAudio::playEffect(const std::string& file, bool loop) {
    unsigned id = nextId_++;
    events_.push_back({"effect", file, id, loop});
    return id;
}

void RecordingAudio::stopEffect(unsigned id) { events_.push_back({"stopEffect", {}, id}); }
void RecordingAudio::pauseAllEffects() { events_.push_back({"pauseEffects", {}}); }
void RecordingAudio::resumeAllEffects() { events_.push_back({"resumeEffects", {}}); }
void RecordingAudio::setEffectsVolume(float v) { effectsVolume_ = clamp01(v); }

// effectsTaken_ moves past events of every kind, so each effect is returned once: after music,
// effect a and effect b, the first call gives a and b, the next none.
std::vector<std::string> RecordingAudio::takePlayedEffects() {
    std::vector<std::string> out;
    for (; effectsTaken_ < events_.size(); ++effectsTaken_)
        if (events_[effectsTaken_].what == "effect") out.push_back(events_[effectsTaken_].file);
    return out;
}

// Forgets the events only; what is playing and the volumes stay.
void RecordingAudio::clear() {
    events_.clear();
    // Has to go back together with the events; a position left beyond the end would make
    // takePlayedEffects() miss new ones.
    effectsTaken_ = 0;
}

// Creates a recorder if nothing was set, so callers always get a backend.
AudioBackend& Audio::instance() {
    if (!backend()) backend() = std::make_unique<RecordingAudio>();
    return *backend();
}

// Null brings back a fresh recorder. The old backend is destroyed here, so references from
// instance() must not be kept across this call.
void Audio::setBackend(std::unique_ptr<AudioBackend> b) {
    backend() = b ? std::move(b) : std::make_unique<RecordingAudio>();
}

// Null when the current backend is of another type.
RecordingAudio* Audio::recording() { return dynamic_cast<RecordingAudio*>(&instance()); }

// The new recorder starts with no events, music or preloaded files.
void Audio::reset() { backend() = std::make_unique<RecordingAudio>(); }

}  // namespace engine
