// The sounds as a player hears them, decoded with libmpg123 (gapless, as the mixer plays
// them): the three music tracks are loops of 20 to 40 seconds that keep playing to their
// end and join their start without a gap or a click, and differ from each other; the
// effects are short, not silent and not copies of each other.
#include <gtest/gtest.h>

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "content_util.h"

using namespace engine;

namespace {

struct Pcm {
    long rate = 0;
    std::vector<float> samples;  // mono
    double seconds() const { return rate ? double(samples.size()) / double(rate) : 0; }
};

Pcm decode(const std::string& name) {
    Pcm out;
    std::string path = FileUtils::instance().fullPath(name);
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    EXPECT_NE(mh, nullptr) << mpg123_plain_strerror(err);
    if (!mh) return out;
    mpg123_param(mh, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET | MPG123_FORCE_MONO, 0);
    if (mpg123_open(mh, path.c_str()) != MPG123_OK) {
        ADD_FAILURE() << name << ": " << mpg123_strerror(mh);
        mpg123_delete(mh);
        return out;
    }
    int channels = 0, encoding = 0;
    mpg123_getformat(mh, &out.rate, &channels, &encoding);
    mpg123_format_none(mh);
    mpg123_format(mh, out.rate, MPG123_MONO, MPG123_ENC_SIGNED_16);
    std::vector<unsigned char> buf(16384);
    for (;;) {
        size_t got = 0;
        int r = mpg123_read(mh, buf.data(), buf.size(), &got);
        for (size_t k = 0; k + 1 < got; k += 2)
            out.samples.push_back(float(int16_t(buf[k] | (buf[k + 1] << 8))) / 32768.0f);
        if (r == MPG123_DONE) break;
        if (r != MPG123_OK && r != MPG123_NEW_FORMAT) {
            ADD_FAILURE() << name << ": " << mpg123_strerror(mh);
            break;
        }
    }
    mpg123_close(mh);
    mpg123_delete(mh);
    return out;
}

double rms(const std::vector<float>& x, size_t from, size_t count) {
    double sum = 0;
    count = std::min(count, x.size() - std::min(from, x.size()));
    for (size_t k = from; k < from + count; ++k) sum += double(x[k]) * x[k];
    return count ? std::sqrt(sum / double(count)) : 0;
}

class ContentSounds : public ::testing::Test {
protected:
    void SetUp() override {
        content::useGameResources();
        for (const auto& e : content::readManifest())
            if (e.home == "sound") sounds.push_back(e.name);
        ASSERT_FALSE(sounds.empty());
    }
    std::vector<std::string> sounds;
};

const char* kMusic[] = {"Music/main.mp3", "Music/checkmap.mp3", "Music/game.mp3"};

TEST_F(ContentSounds, EachMusicTrackIsALoopThatPlaysToItsEndAndJoinsItsStart) {
    for (const char* name : kMusic) {
        SCOPED_TRACE(name);
        Pcm p = decode(name);
        ASSERT_GT(p.rate, 0);
        EXPECT_GE(p.seconds(), 20.0);
        EXPECT_LE(p.seconds(), 40.0);
        const auto& x = p.samples;
        double whole = rms(x, 0, x.size());
        ASSERT_GT(whole, 0.05);
        // it keeps playing: no two seconds anywhere fall quiet (a note dying away would)
        size_t window = size_t(p.rate) * 2;
        for (size_t at = 0; at + window <= x.size(); at += window / 2)
            EXPECT_GT(rms(x, at, window), 0.25 * whole) << "quiet from " << double(at) / double(p.rate) << " s";
        // the end flows into the start: as loud on both sides, and no step at the join
        // larger than the music's own quick changes
        size_t edge = size_t(p.rate) / 10;
        double head = rms(x, 0, edge), tail = rms(x, x.size() - edge, edge);
        EXPECT_GT(head, 0.2 * whole);
        EXPECT_GT(tail, 0.2 * whole) << "the loop fades out";
        std::vector<float> steps;
        for (size_t k = 1; k < x.size(); ++k) steps.push_back(std::fabs(x[k] - x[k - 1]));
        std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 99 / 100), steps.end());
        float quick = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::fabs(x.back() - x.front()), quick) << "a click where the loop joins";
    }
}

// Menu, map and battle each have their own music: no track is another's copy (compared
// by their loudness over time, tenths of a second, as correlation).
TEST_F(ContentSounds, TheThreeMusicTracksDiffer) {
    std::vector<std::vector<double>> shapes;
    for (const char* name : kMusic) {
        Pcm p = decode(name);
        std::vector<double> s;
        size_t step = size_t(p.rate) / 10;
        for (size_t at = 0; at + step <= p.samples.size() && s.size() < 200; at += step) s.push_back(rms(p.samples, at, step));
        shapes.push_back(s);
    }
    for (size_t a = 0; a < shapes.size(); ++a)
        for (size_t b = a + 1; b < shapes.size(); ++b) {
            size_t n = std::min(shapes[a].size(), shapes[b].size());
            ASSERT_GT(n, 100u);
            double ma = 0, mb = 0;
            for (size_t k = 0; k < n; ++k) ma += shapes[a][k], mb += shapes[b][k];
            ma /= double(n), mb /= double(n);
            double sab = 0, saa = 0, sbb = 0;
            for (size_t k = 0; k < n; ++k) {
                sab += (shapes[a][k] - ma) * (shapes[b][k] - mb);
                saa += (shapes[a][k] - ma) * (shapes[a][k] - ma);
                sbb += (shapes[b][k] - mb) * (shapes[b][k] - mb);
            }
            EXPECT_LT(sab / std::sqrt(saa * sbb), 0.9) << kMusic[a] << " and " << kMusic[b];
        }
}

TEST_F(ContentSounds, EffectsAreShortAudibleAndDistinct) {
    std::map<std::string, std::vector<float>> effects;
    for (const auto& name : sounds) {
        if (std::find(std::begin(kMusic), std::end(kMusic), name) != std::end(kMusic)) continue;
        SCOPED_TRACE(name);
        Pcm p = decode(name);
        ASSERT_GT(p.rate, 0);
        EXPECT_LE(p.seconds(), 2.0);
        EXPECT_GT(rms(p.samples, 0, p.samples.size()), 0.02) << "silent";
        effects[name] = p.samples;
    }
    ASSERT_GT(effects.size(), 20u);
    // no effect is a copy of another: their samples, over the shorter one, correlate less
    for (auto a = effects.begin(); a != effects.end(); ++a)
        for (auto b = std::next(a); b != effects.end(); ++b) {
            size_t n = std::min(a->second.size(), b->second.size());
            double sab = 0, saa = 0, sbb = 0;
            for (size_t k = 0; k < n; ++k) {
                sab += double(a->second[k]) * b->second[k];
                saa += double(a->second[k]) * a->second[k];
                sbb += double(b->second[k]) * b->second[k];
            }
            EXPECT_LT(std::fabs(sab) / std::sqrt(saa * sbb + 1e-12), 0.95) << a->first << " and " << b->first;
        }
}

}  // namespace
