// The audio service locator and the recording backend of headless runs.
#include "audio/Audio.h"

#include <algorithm>

namespace engine {

namespace {

// Built on first use, so callers do not depend on the order of static initialisation; it holds
// null until instance(), setBackend() or reset() fills it.
std::unique_ptr<AudioBackend>& backend() {
    static std::unique_ptr<AudioBackend> b;
    return b;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// The event is moved into events_ last, because files_ and untaken_ copy its file name first. Each
// queue drops its oldest entry when full, so the 1025th untaken effect pushes out the first.
void RecordingAudio::record(Event e) {
    if (!e.file.empty() && !files_.count(e.file)) files_.insert(e.file);
    if (e.what == "effect") {
        if (untaken_.size() == kKept) untaken_.pop_front();
        untaken_.push_back(e.file);
    }
    if (events_.size() == kKept) events_.pop_front();
    events_.push_back(std::move(e));
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    record({"music", file, 0, loop});
    music_ = file;
    musicPaused_ = false;
}

void RecordingAudio::stopBackgroundMusic(bool releaseData) {
    (void)releaseData;
    // Recorded before music_ is cleared, so the event still names the music being stopped.
    record({"stopMusic", music_});
    music_.clear();
    musicPaused_ = false;
}

void RecordingAudio::pauseBackgroundMusic() {
    record({"pauseMusic", music_});
    // With no music the flag stays false, so a paused state implies a named file.
    if (!music_.empty()) musicPaused_ = true;
}

void RecordingAudio::resumeBackgroundMusic() {
    record({"resumeMusic", music_});
    musicPaused_ = false;
}

void RecordingAudio::setBackgroundMusicVolume(float v) { musicVolume_ = clamp01(v); }

// Each request is recorded, but a file is listed once, so one unload removes it.
void RecordingAudio::preloadEffect(const std::string& file) {
    record({"preload", file});
    if (std::find(preloaded_.begin(), preloaded_.end(), file) == preloaded_.end())
        preloaded_.push_back(file);
}

void RecordingAudio::unloadEffect(const std::string& file) {
    record({"unload", file});
    std::erase(preloaded_, file);
}

// Ids count up from 1, as 0 means an effect that could not be played.
unsigned RecordingAudio::playEffect(const std::string& file, bool loop) {
    unsigned id = nextId_++;
    record({"effect", file, id, loop});
    return id;
}

// The event carries no file name; the "effect" event with the same id has it.
void RecordingAudio::stopEffect(unsigned id) { record({"stopEffect", {}, id}); }
void RecordingAudio::pauseAllEffects() { record({"pauseEffects", {}}); }
void RecordingAudio::resumeAllEffects() { record({"resumeEffects", {}}); }
void RecordingAudio::setEffectsVolume(float v) { effectsVolume_ = clamp01(v); }

std::vector<std::string> RecordingAudio::takePlayedEffects() {
    std::vector<std::string> out(std::make_move_iterator(untaken_.begin()), std::make_move_iterator(untaken_.end()));
    // The strings were moved from, so the emptied entries must go too.
    untaken_.clear();
    return out;
}

// Forgets the requests only; what is playing, the volumes and the files named stay.
void RecordingAudio::clear() {
    events_.clear();
    untaken_.clear();
}

AudioBackend& Audio::instance() {
    if (!backend()) backend() = std::make_unique<RecordingAudio>();
    return *backend();
}

// Null installs a fresh recorder. The old backend is destroyed here, so references from an earlier
// instance() call must not be used afterwards.
void Audio::setBackend(std::unique_ptr<AudioBackend> b) {
    backend() = b ? std::move(b) : std::make_unique<RecordingAudio>();
}

RecordingAudio* Audio::recording() { return dynamic_cast<RecordingAudio*>(&instance()); }

void Audio::reset() { backend() = std::make_unique<RecordingAudio>(); }

}  // namespace engine
