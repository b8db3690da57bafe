// The SDL2_mixer backend on SDL's silent "dummy" device: effects by id, looping music,
// volumes, and files that are missing or not sound at all.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "MixerAudio.h"
#include "base/Log.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// A mono 16-bit WAV of `seconds` of a square wave.
void writeWav(const fs::path& path, double seconds) {
    // Each mono sample takes two bytes: 0.5 seconds make 11025 samples and 22050 bytes.
    const uint32_t rate = 22050, samples = uint32_t(rate * seconds), bytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // WAV fields are little-endian and these write the machine's own byte order, so the helper
    // relies on a little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus the
    // sample data.
    u32(36 + bytes);
    out << "WAVEfmt ";
    // The format chunk in order: its length of 16, PCM, one channel, sample rate, bytes per
    // second, bytes per sample frame, bits per sample.
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    out << "data";
    u32(bytes);
    // The sign flips every 50 samples, a period of 100, or about 220 Hz. As signed 16-bit values
    // the two levels are 8192 and -8192.
    for (uint32_t i = 0; i < samples; ++i) u16((i / 50) % 2 ? 0x2000 : 0xE000);
}

// Gives each test a temporary folder with two real sounds and one fake, and a backend that finds
// its files there through a callback.
class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir_ = fs::temp_directory_path() / ("mixer-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "Music");
        writeWav(dir_ / "Music/click.wav", 0.2);
        writeWav(dir_ / "Music/theme.wav", 0.5);
        std::ofstream(dir_ / "Music/broken.mp3") << "this is not sound";
        // SDL picks its audio driver when audio is initialised, so this has to be set before the
        // backend opens.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio_ = MixerAudio::open([this](const std::string& file) {
            // An empty path tells the backend that there is no such file.
            return fs::exists(dir_ / file) ? (dir_ / file).string() : std::string();
        });
        if (!audio_) GTEST_SKIP() << "SDL's dummy audio device is not available";
    }
    void TearDown() override {
        // The backend goes first, as its callback reads dir_ and it may still be playing from
        // these files. After a skipped set-up the pointer is null and reset does nothing.
        audio_.reset();
        fs::remove_all(dir_);
    }

    fs::path dir_;
    std::unique_ptr<MixerAudio> audio_;
};

TEST_F(MixerAudioTest, EffectsPlayWithIdsAndStopByThem) {
    // Looped, because the click lasts only 0.2 seconds and might otherwise end by itself before
    // the checks.
    const unsigned a = audio_->playEffect("Music/click.wav", true);
    const unsigned b = audio_->playEffect("Music/click.wav", true);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(audio_->loadedEffects(), 1u) << "one decoded copy serves every play";
    EXPECT_TRUE(audio_->isEffectPlaying(a));
    audio_->stopEffect(a);
    EXPECT_FALSE(audio_->isEffectPlaying(a));
    EXPECT_TRUE(audio_->isEffectPlaying(b));
    audio_->stopEffect(a);  // again: harmless, and b plays on
    // 0 is what playEffect returns when nothing plays, so stopping it must leave the other effects
    // alone.
    audio_->stopEffect(0);
    EXPECT_TRUE(audio_->isEffectPlaying(b));
    // Unloading also stops the plays still using the sound, here b.
    audio_->unloadEffect("Music/click.wav");
    EXPECT_FALSE(audio_->isEffectPlaying(b));
    EXPECT_EQ(audio_->loadedEffects(), 0u);
}

TEST_F(MixerAudioTest, MusicLoopsPausesAndStops) {
    audio_->playBackgroundMusic("Music/theme.wav", true);
    EXPECT_EQ(audio_->musicFile(), "Music/theme.wav");
    EXPECT_TRUE(audio_->isMusicPlaying());
    SDL_Delay(700);  // longer than the file: a looping track is still on
    EXPECT_TRUE(audio_->isMusicPlaying());
    audio_->pauseBackgroundMusic();
    EXPECT_TRUE(audio_->isMusicPaused());
    audio_->resumeBackgroundMusic();
    EXPECT_FALSE(audio_->isMusicPaused());
    audio_->stopBackgroundMusic(true);
    EXPECT_FALSE(audio_->isMusicPlaying());
    EXPECT_EQ(audio_->musicFile(), "");
}

TEST_F(MixerAudioTest, VolumesStayInTheirRange) {
    // Pairs of the volume set and the one read back: values are clamped to 0..1, so -1 becomes 0
    // and 3 becomes 1.
    const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {0, 0}};
    for (auto [set, want] : cases) {
        audio_->setEffectsVolume(set);
        audio_->setBackgroundMusicVolume(set);
        EXPECT_FLOAT_EQ(audio_->effectsVolume(), want);
        EXPECT_FLOAT_EQ(audio_->backgroundMusicVolume(), want);
    }
}

TEST_F(MixerAudioTest, MissingAndBrokenFilesAreLoggedAndPlayNothing) {
    LogCapture logs;
    EXPECT_EQ(audio_->playEffect("Music/none.mp3", false), 0u);
    EXPECT_TRUE(logs.contains("Music/none.mp3"));
    // Unlike the missing file, this one exists and gets a path, so it fails only when it is
    // decoded.
    EXPECT_EQ(audio_->playEffect("Music/broken.mp3", false), 0u);
    EXPECT_TRUE(logs.contains("Music/broken.mp3"));
    audio_->playBackgroundMusic("Music/none.mp3", true);
    EXPECT_FALSE(audio_->isMusicPlaying());
    EXPECT_EQ(audio_->musicFile(), "");
    audio_->preloadEffect("Music/none.mp3");
    EXPECT_EQ(audio_->loadedEffects(), 0u);
}

TEST_F(MixerAudioTest, TheGamesMp3SoundsDecode) {
    const fs::path music = fs::path(TOWERDEF_SOURCE_DIR) / "Resources/Music";
    if (!fs::exists(music / "click.mp3")) GTEST_SKIP() << "no game sounds in this tree";
    // SDL_mixer's device is shared by the whole process, so the old backend is closed first;
    // assignment alone would open the new one before destroying the old.
    audio_.reset();
    audio_ = MixerAudio::open([&](const std::string& file) { return (music / file).string(); });
    ASSERT_TRUE(audio_);
    const unsigned id = audio_->playEffect("click.mp3", false);
    EXPECT_NE(id, 0u);
    audio_->playBackgroundMusic("checkmap.mp3", true);
    EXPECT_TRUE(audio_->isMusicPlaying());
}

}  // namespace
}  // namespace engine::test
