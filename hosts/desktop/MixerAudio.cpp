// SDL2_mixer wiring: 44.1 kHz stereo, 32 effect channels, volumes 0..1 as 0..128.
#include "MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "base/Log.h"

namespace engine {
namespace {

// Plays one music track and up to 32 simultaneous effects through SDL2_mixer. Effects are looked
// up by file name in chunks_, loaded on first use, and started on whichever channel the mixer
// picks. Callers get an id instead of the channel, and channelIds_ leads from that id back to the
// channel for as long as no later effect has taken it over. open() must have started the device
// before an instance exists, and the destructor shuts the device down again.
constexpr int kChannels = 32;

// Clamps first, then adds one half so that the cast rounds: 0.7 gives 89.6, then 90.1, and so 90.
int mixerVolume(float v) { return int(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(Resolver resolve) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("Sound: SDL audio does not start (%s); running silent", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("Sound: no audio device (%s); running silent", Mix_GetError());
        // Gives back what the earlier steps started, so that a failed open leaves no audio
        // subsystem running.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<MixerAudio>(new MixerAudio(std::move(resolve)));
}

MixerAudio::MixerAudio(Resolver resolve)
    : resolve_(std::move(resolve)), channelIds_(kChannels, 0) {
    Mix_Volume(-1, MIX_MAX_VOLUME);
    Mix_VolumeMusic(MIX_MAX_VOLUME);
}

// Playback stops before the data it reads is freed, and chunks and music are freed while the mixer
// is still open.
MixerAudio::~MixerAudio() {
    Mix_HaltChannel(-1);
    freeMusic();
    for (auto& [file, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Leaves musicFile_ alone; callers clear it so that the name does not outlive the loaded music.
void MixerAudio::freeMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

void MixerAudio::playBackgroundMusic(const std::string& file, bool loop) {
    // Music that is already loaded is not read again, only started again by Mix_PlayMusic.
    if (file != musicFile_ || !music_) {
        freeMusic();
        // Cleared before the load, so a failure does not leave the old name beside a null music_.
        musicFile_.clear();
        const std::string path = resolve_(file);
        music_ = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
        if (!music_) {
            log("Sound: cannot play music %s: %s", file.c_str(),
                path.empty() ? "file not found" : Mix_GetError());
            return;
        }
        musicFile_ = file;
    }
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    // The mixer counts plays for music but extra repeats for channels, so a single pass is 1 here
    // and 0 in playEffect; -1 loops without end in both.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
        log("Sound: music %s does not start: %s", file.c_str(), Mix_GetError());
}

// Without releaseData the track stays loaded, and playing the same file again skips the load.
void MixerAudio::stopBackgroundMusic(bool releaseData) {
    Mix_HaltMusic();
    if (releaseData) {
        freeMusic();
        musicFile_.clear();
    }
}

void MixerAudio::pauseBackgroundMusic() { Mix_PauseMusic(); }
void MixerAudio::resumeBackgroundMusic() { Mix_ResumeMusic(); }

void MixerAudio::setBackgroundMusicVolume(float v) {
    musicVolume_ = std::clamp(v, 0.0f, 1.0f);
    Mix_VolumeMusic(mixerVolume(musicVolume_));
}

// Returns the cached chunk or loads it, keyed by the name before resolving. The map owns the
// chunk, so callers must not free it. Failures are not remembered: each new request tries the file
// again and logs again.
Mix_Chunk* MixerAudio::chunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    const std::string path = resolve_(file);
    Mix_Chunk* c = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
    if (!c) {
        log("Sound: cannot load effect %s: %s", file.c_str(),
            path.empty() ? "file not found" : Mix_GetError());
        return nullptr;
    }
    return chunks_.emplace(file, c).first->second;
}

void MixerAudio::preloadEffect(const std::string& file) { chunk(file); }

void MixerAudio::unloadEffect(const std::string& file) {
    auto it = chunks_.find(file);
    if (it == chunks_.end()) return;
    // Channels holding this chunk are halted before it is freed, and their ids are cleared so that
    // channelOf no longer finds them.
    for (int ch = 0; ch < kChannels; ++ch)
        if (Mix_GetChunk(ch) == it->second) {
            Mix_HaltChannel(ch);
            channelIds_[size_t(ch)] = 0;
        }
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

unsigned MixerAudio::playEffect(const std::string& file, bool loop) {
    Mix_Chunk* c = chunk(file);
    if (!c) return 0;
    const int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    // With all channels busy the mixer returns -1, and the caller gets 0, the id that stands for
    // no effect.
    if (ch < 0 || ch >= kChannels) {
        log("Sound: no free channel for %s", file.c_str());
        return 0;
    }
    // The channel is known only once the mixer has chosen it, so its volume is set after the
    // start.
    Mix_Volume(ch, mixerVolume(effectsVolume_));
    const unsigned id = nextId_++;
    channelIds_[size_t(ch)] = id;
    return id;
}

// Finds the channel an id was last given. If effect 9 has taken over the channel of effect 5,
// looking up 5 yields -1, so a stale id cannot stop a newer sound.
int MixerAudio::channelOf(unsigned id) const {
    if (id == 0) return -1;
    auto it = std::find(channelIds_.begin(), channelIds_.end(), id);
    return it == channelIds_.end() ? -1 : int(it - channelIds_.begin());
}

void MixerAudio::stopEffect(unsigned id) {
    const int ch = channelOf(id);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channelIds_[size_t(ch)] = 0;
}

void MixerAudio::pauseAllEffects() { Mix_Pause(-1); }
void MixerAudio::resumeAllEffects() { Mix_Resume(-1); }

void MixerAudio::setEffectsVolume(float v) {
    effectsVolume_ = std::clamp(v, 0.0f, 1.0f);
    Mix_Volume(-1, mixerVolume(effectsVolume_));
}

// An id stays in its slot after the sound has run out, so finding it is not enough and the mixer
// is asked as well.
bool MixerAudio::isEffectPlaying(unsigned id) const {
    const int ch = channelOf(id);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

bool MixerAudio::isMusicPlaying() const { return music_ && Mix_PlayingMusic() != 0; }
bool MixerAudio::isMusicPaused() const { return Mix_PausedMusic() != 0; }

}  // namespace engine
