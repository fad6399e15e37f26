// The authored sound content (every sound the game names, both music loops, each clip audible
// and short) and the mixer's volumes, loops and overlapping one-shots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/AssetLoader.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundSynth.h"

namespace mf::test {
namespace {

// The largest absolute sample; a clip with no samples gives 0 and so fails the audible check.
float Peak(const SoundClip& c) {
    float p = 0;
    for (float s : c.samples) p = std::max(p, std::fabs(s));
    return p;
}

TEST(SoundContentTest, EveryNamedSoundAndBothMusicLoopsAreAuthoredAndAudible) {
    std::ifstream in(AssetLoader::Root() / "Audio" / "Sounds.json");
    ASSERT_TRUE(in) << "assets/Audio/Sounds.json";
    nlohmann::json j = nlohmann::json::parse(in);
    std::set<std::string> sounds, musics;
    // A missing "sounds" list would read as null and loop zero times, so it shows up only as
    // missing names in the checks further down.
    for (const auto& s : j["sounds"]) {
        std::string name = s["name"];
        sounds.insert(name);
        ASSERT_FALSE(s["clips"].empty()) << name;
        for (size_t k = 0; k < s["clips"].size(); ++k) {
            std::string err;
            auto tones = SoundSynth::ParseTones(s["clips"][k], name, &err);
            ASSERT_TRUE(tones) << err;
            // Each clip is parsed and rendered by itself, so one silent clip cannot hide behind
            // the others of the same sound.
            SoundClip c = SoundSynth::Render(name, *tones);
            EXPECT_GT(Peak(c), 0.05f) << name << " clip " << k << " is silent";
            EXPECT_LE(Peak(c), 1.0f) << name;
            EXPECT_LT(c.Length(), 2.0f) << name << " is not a short effect";
        }
    }
    for (const auto& m : j["musics"]) {
        std::string name = m["name"], err;
        musics.insert(name);
        float length = 0;
        // Music takes its own parser, which also reports the loop length, but renders through the
        // same call as the effects.
        auto tones = SoundSynth::ParseMusic(m["music"], name, &err, &length);
        ASSERT_TRUE(tones) << err;
        EXPECT_GE(length, 8.0f) << name << " loop is too short";
        EXPECT_GT(Peak(SoundSynth::Render(name, *tones)), 0.05f) << name;
    }
    // Names must match exactly, including case and odd spelling; sounds in the file beyond this
    // list are allowed.
    for (const char* n : {"BtnClick",
                          "BtnSelect",
                          "Coin",
                          "Shoot",
                          "Spawn",
                          "SpawnQua",
                          "RocketExplosion",
                          "NewHero",
                          "UnlockHero",
                          "UpgradeHero",
                          "PopupEvovleDone",
                          "LuckySpin",
                          "Rewarded",
                          "Win",
                          "Lose",
                          "Death",
                          "Wind",
                          "ICE",
                          "BALL",
                          "GUN_Shoot",
                          "GUN_Hit",
                          "CAB_Run",
                          "CAB_Beep"})
        EXPECT_TRUE(sounds.count(n)) << "no sound " << n;
    EXPECT_TRUE(musics.count("Menu"));
    EXPECT_TRUE(musics.count("Battle"));
}

TEST(SoundSynthTest, BadDescriptionsNameTheirPlace) {
    // Each message is only a fragment to be found in the error, so the wording around it may
    // change while the place must stay.
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"([])", "clip: expected a non-empty list"},
        {R"([{"wave":"bell"}])", "clip[0].wave"},
        {R"([{"dur":0}])", "clip[0]: dur must be"},
        {R"([{"f0":"high"}])", "clip[0]: /f0: expected a number, found a string"},
    };
    for (const auto& c : cases) {
        std::string err;
        EXPECT_FALSE(SoundSynth::ParseTones(nlohmann::json::parse(c.json), "clip", &err)) << c.json;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    std::string err;
    float len = 0;
    // C4 is a valid note, so the error has to come from the second one and quote it.
    EXPECT_FALSE(SoundSynth::ParseMusic(
        nlohmann::json::parse(R"({"tracks":[{"notes":"C4:1 H9:1"}]})"), "m", &err, &len));
    EXPECT_NE(err.find("unknown note \"H9\""), std::string::npos) << err;
    EXPECT_NEAR(*SoundSynth::NoteFrequency("A4"), 440.0f, 1e-3);
}

// Samples that are all equal make the mixed value computable by hand at any playback position.
std::shared_ptr<SoundClip> Constant(float v, size_t frames) {
    auto c = std::make_shared<SoundClip>();
    c->samples.assign(frames, v);
    return c;
}

TEST(AudioMixerTest, VolumesScaleAndOneShotsOverlapAndEnd) {
    AudioMixer mx;
    mx.SetMasterVolume(1);
    int p = mx.AddPlayer();
    mx.SetVolume(p, 0.5f);
    mx.Play(p, Constant(0.4f, 100), true);
    mx.PlayOneShot(p, Constant(0.2f, 10));
    // Mix writes interleaved stereo, two floats per frame, so the buffer holds 20 frames and index
    // 2 * 15 is the first channel of frame 15.
    float out[2 * 20];
    mx.Mix(out, 20);
    // The player volume scales loop and one-shot alike: 0.5 * (0.4 + 0.2) = 0.3, which tanh brings
    // to about 0.291.
    EXPECT_NEAR(out[0], std::tanh(0.5f * (0.4f + 0.2f)),
                1e-4);                                       // one-shot on top, soft-limited
    EXPECT_NEAR(out[1], out[0], 1e-6);                       // stereo
    EXPECT_NEAR(out[2 * 15], std::tanh(0.5f * 0.4f), 1e-4);  // the one-shot has ended
    mx.Advance(1.0f);                                        // a loop plays on
    EXPECT_TRUE(mx.IsPlaying(p));
    // A volume change reaches a clip that is already playing, so the next Mix is silent.
    mx.SetVolume(p, 0);
    mx.Mix(out, 20);
    EXPECT_NEAR(out[0], 0.0f, 1e-6);
    mx.Stop(p);
    EXPECT_FALSE(mx.IsPlaying(p));
    int q = mx.AddPlayer();
    mx.Play(q, Constant(0.1f, 50), false);
    // One second outlasts the 50 frames of this clip, and with looping off the player stops by
    // itself.
    mx.Advance(1.0f);
    EXPECT_FALSE(mx.IsPlaying(q));  // a single clip ends
}

}  // namespace
}  // namespace mf::test
