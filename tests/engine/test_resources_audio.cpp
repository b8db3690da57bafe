// Recording audio backend: remembers what was asked, in order.
#include <gtest/gtest.h>

#include "audio/Audio.h"

using namespace engine;

namespace {

TEST(RecordingAudio, RemembersEveryRequestInOrder) {
    // The backend is shared by the whole process, so each test starts with a fresh recorder, free
    // of earlier requests.
    Audio::reset();
    AudioBackend& a = Audio::instance();
    a.playBackgroundMusic("Music/game.mp3", true);
    a.preloadEffect("Music/click.mp3");
    unsigned id1 = a.playEffect("Music/click.mp3", false);
    unsigned id2 = a.playEffect("Music/palpitation.mp3", true);
    a.stopEffect(id2);
    a.pauseBackgroundMusic();
    a.pauseAllEffects();
    a.resumeAllEffects();
    a.resumeBackgroundMusic();
    a.unloadEffect("Music/click.mp3");
    a.stopBackgroundMusic(true);

    RecordingAudio* r = Audio::recording();
    ASSERT_TRUE(r);
    EXPECT_NE(id1, 0u);
    EXPECT_NE(id1, id2);
    std::vector<std::string> what;
    // Each event becomes its kind, a space and its file. Requests that name no file leave the
    // space at the end, as in "stopEffect ", while pausing, resuming and stopping music name the
    // track they apply to.
    for (const auto& e : r->events()) what.push_back(e.what + " " + e.file);
    EXPECT_EQ(what, (std::vector<std::string>{
                        "music Music/game.mp3", "preload Music/click.mp3", "effect Music/click.mp3",
                        "effect Music/palpitation.mp3", "stopEffect ", "pauseMusic Music/game.mp3",
                        "pauseEffects ", "resumeEffects ", "resumeMusic Music/game.mp3",
                        "unload Music/click.mp3", "stopMusic Music/game.mp3"}));
    EXPECT_TRUE(r->events()[3].loop);
    // Event 4 is the stop, which identifies the sound by the id that playing it returned.
    EXPECT_EQ(r->events()[4].id, id2);
    // Stopping clears the current track, and unloading undoes the preload. The effect played
    // without a preload does not count as preloaded.
    EXPECT_TRUE(r->currentMusic().empty());
    EXPECT_TRUE(r->preloadedEffects().empty());
}

TEST(RecordingAudio, TakePlayedEffectsReturnsEachEffectOnce) {
    Audio::reset();
    RecordingAudio* r = Audio::recording();
    r->playEffect("a.mp3", false);
    r->playBackgroundMusic("m.mp3", true);
    r->playEffect("b.mp3", false);
    // Taking skips the music between the two effects and empties the list, so the next call gives
    // only what was played since.
    EXPECT_EQ(r->takePlayedEffects(), (std::vector<std::string>{"a.mp3", "b.mp3"}));
    r->playEffect("c.mp3", false);
    EXPECT_EQ(r->takePlayedEffects(), (std::vector<std::string>{"c.mp3"}));
    r->pauseBackgroundMusic();
    EXPECT_TRUE(r->isMusicPaused());
    // Pausing, unlike stopping, keeps the track as the current one.
    EXPECT_EQ(r->currentMusic(), "m.mp3");
}

TEST(RecordingAudio, VolumesAreClampedAndABackendCanBeInstalled) {
    Audio::reset();
    // Both ends of the range from 0 to 1 are tried: 1.5 becomes 1 and -1 becomes 0.
    Audio::instance().setBackgroundMusicVolume(1.5f);
    Audio::instance().setEffectsVolume(-1);
    EXPECT_EQ(Audio::instance().backgroundMusicVolume(), 1.0f);
    EXPECT_EQ(Audio::instance().effectsVolume(), 0.0f);
    auto mine = std::make_unique<RecordingAudio>();
    // Taken before the move below, after which the unique_ptr is empty.
    RecordingAudio* p = mine.get();
    Audio::setBackend(std::move(mine));
    EXPECT_EQ(&Audio::instance(), p);
    Audio::reset();
    EXPECT_NE(&Audio::instance(), p);
}

// Hours of headless play ask for millions of sounds: the backend keeps a bounded tail of
// them, and still hands every effect over to a reader that takes them as they come.
TEST(RecordingAudio, KeepsABoundedTailOfRequests) {
    Audio::reset();
    RecordingAudio* r = Audio::recording();
    std::vector<std::string> taken;
    // Each round makes two requests, so the total is 40 times what is kept.
    for (size_t i = 0; i < 20 * RecordingAudio::kKept; ++i) {
        r->playEffect("Music/shot" + std::to_string(i % 7) + ".mp3", false);
        // The argument is the round number rather than an id from playEffect; it lets the last
        // event be recognised below.
        r->stopEffect(unsigned(i));
        // Reading every 100 rounds stands for a reader that keeps up and so must lose nothing.
        if (i % 100 == 99)
            for (std::string& e : r->takePlayedEffects()) taken.push_back(std::move(e));
    }
    EXPECT_EQ(r->events().size(), RecordingAudio::kKept);
    EXPECT_EQ(r->events().back().what, "stopEffect");
    EXPECT_EQ(r->events().back().id, unsigned(20 * RecordingAudio::kKept - 1));
    for (std::string& e : r->takePlayedEffects()) taken.push_back(std::move(e));
    // The regular reads and the one after the loop together give every effect, though the event
    // list dropped most of its requests.
    ASSERT_EQ(taken.size(), 20 * RecordingAudio::kKept);
    // Round 8 gives 8 % 7 = 1, which shows that the order was kept. The seven remainders 0 to 6
    // also give the seven distinct files.
    EXPECT_EQ(taken[8], "Music/shot1.mp3");
    EXPECT_EQ(r->files().size(), 7u);

    // A reader that never takes them gets the newest.
    for (int i = 0; i < 3000; ++i) r->playEffect(std::to_string(i), false);
    const std::vector<std::string> newest = r->takePlayedEffects();
    ASSERT_EQ(newest.size(), RecordingAudio::kKept);
    EXPECT_EQ(newest.back(), "2999");
    // The effects are named 0 to 2999, so with n kept the oldest one left is 3000 - n.
    EXPECT_EQ(newest.front(), std::to_string(3000 - RecordingAudio::kKept));
}

}  // namespace
