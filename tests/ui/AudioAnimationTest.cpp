// Named sounds and clips: the audio assistant's mix window, its 20 reused players, music that
// does not restart and remembered volumes; an object's local sound names; and an object's
// animation clips with "complete" and real-time play under a pause.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "characters/AnimData.h"
#include "characters/AnimEffect.h"
#include "characters/AnimInfo.h"
#include "characters/CharacterData.h"
#include "characters/CharacterDataManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "services/IAudio.h"
#include "ui/AudioAssistant.h"
#include "ui/ContentAnimation.h"
#include "ui/ContentSound.h"
#include "ui/SoundReferences.h"

namespace mf::test {

namespace {
// Only the frame count is set, with no samples: Silent(0.5f) has half of kRate frames. That is
// enough for tests that look at lengths and playback time.
SoundClipPtr Silent(float seconds) {
    SoundClip c;
    c.frames = size_t(seconds * SoundClip::kRate);
    return std::make_shared<SoundClip>(c);
}
}  // namespace

// Each test gets its own scene and preferences, but the mixer and the mix buffer are static and
// shared by every assistant, so SetUp has to bring them back to a quiet state.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::Install(&prefs);
        Time::Reset();
        // Static, so entries from an earlier test would still be here after the clock has been
        // reset.
        AudioAssistant::mixBuffer.clear();
        audio = scene.CreateGameObject("AudioAssistant")->AddComponent<AudioAssistant>();
        for (const char* n : {"Coin", "BtnClick"})
            audio->sounds.push_back({n, "", "", {Silent(0.5f)}, 0});
        // Two special cases: "Empty" is a known name with no clip behind it, and "Hit" sits under
        // the path "Fx", so its full name is "Fx/Hit".
        audio->sounds.push_back({"Empty", "", "", {}, 0});
        audio->sounds.push_back({"Hit", "Fx", "", {Silent(0.5f)}, 0});
        audio->musics.push_back({"Menu", "", "", Silent(8), 0});
        audio->musics.push_back({"Battle", "", "", Silent(8), 0});
        // Init comes after the lists are filled; a test that adds sounds later calls Init again
        // before playing them.
        audio->Init();
        // The mixer outlives the assistant, so its players are stopped to make Busy() count from
        // zero.
        for (int p : audio->soundSources) AudioAssistant::Mixer().Stop(p);
        AudioAssistant::Mixer().Stop(audio->musicSource);
    }
    void TearDown() override {
        Prefs::Install(nullptr);
        Time::Reset();
    }
    // Counts the sound players running at this moment. The music source is not included, and a
    // finished clip drops out of the count.
    int Busy() {
        int n = 0;
        for (int p : audio->soundSources) n += AudioAssistant::Mixer().IsPlaying(p) ? 1 : 0;
        return n;
    }
    void Frames(int n) { Engine::Tick(scene, n); }

    Prefs prefs;
    Scene scene{"test"};
    AudioAssistant* audio = nullptr;
};

TEST_F(AudioTest, OneSoundNameStartsOncePerTenthOfASecond) {
    // No frame passes between these calls, so the first starts a player and the other nine fall
    // inside its window.
    for (int k = 0; k < 10; ++k) audio->PlaySound("Coin");
    EXPECT_EQ(Busy(), 1);
    EXPECT_EQ(audio->PlaySound("Coin"), 0.0f);
    EXPECT_GT(audio->PlaySound("BtnClick"), 0.0f);  // another name is not held back
    // At 60 frames a second, 7 frames are about 0.117 s, just past the window.
    Frames(7);                                      // the window (0.1 s) has passed
    EXPECT_GT(audio->PlaySound("Coin"), 0.0f);
    // The clips last 0.5 s, so the first "Coin" and "BtnClick" are still running beside the new
    // "Coin".
    EXPECT_EQ(Busy(), 3);
}

TEST_F(AudioTest, UnknownEmptyOrPathedNamesPlayNothingButTheFullNameDoes) {
    EXPECT_EQ(audio->PlaySound("Nope"), 0.0f);
    EXPECT_EQ(audio->PlaySound("Empty"), 0.0f);
    EXPECT_EQ(audio->PlaySound("Hit"), 0.0f);
    EXPECT_GT(audio->PlaySound("Fx/Hit"), 0.0f);
}

TEST_F(AudioTest, WithEveryPlayerBusyTheFirstPlaysTheNewSoundToo) {
    for (int k = 0; k < 20; ++k) {
        // Every sound has its own name, so the mix window holds none back. No frame runs during
        // the test, so none of the clips can end and free a player.
        audio->sounds.push_back({"S" + std::to_string(k), "", "", {Silent(2)}, 0});
    }
    audio->sounds.push_back({"Extra", "", "", {Silent(2)}, 0});
    audio->Init();
    for (int k = 0; k < 20; ++k) audio->PlaySound("S" + std::to_string(k));
    ASSERT_EQ(Busy(), 20);
    // A length above zero means the sound was accepted although all 20 players were taken; the
    // count then stays at 20 because no further player is made.
    EXPECT_GT(audio->PlaySound("Extra"), 0.0f);
    EXPECT_EQ(Busy(), 20);
}

TEST_F(AudioTest, SoundWhileConditionHoldsThenStops) {
    bool on = true;
    // The condition captures the flag by reference, so changing it below is seen at the next
    // check.
    audio->PlaySoundWhile("Coin", [&] { return on; });
    // 90 frames are 1.5 s, three times the length of the clip.
    Frames(90);  // longer than the clip: it loops
    EXPECT_EQ(Busy(), 1);
    on = false;
    Frames(1);
    EXPECT_EQ(Busy(), 0);
}

TEST_F(AudioTest, PlayingTheSameMusicAgainDoesNotRestartIt) {
    EXPECT_NEAR(audio->PlayMusic("Menu"), 8.0f, 1e-3);
    Frames(60);
    float t = AudioAssistant::Mixer().Time(audio->musicSource);
    EXPECT_GT(t, 0.5f);
    // Zero means nothing was started, since "Menu" is already the current track. The playhead
    // checked below keeps moving on from t, where a restart would have put it back near 0.
    EXPECT_EQ(audio->PlayMusic("Menu"), 0.0f);
    Frames(1);
    EXPECT_GT(AudioAssistant::Mixer().Time(audio->musicSource), t);
    // A new track fades the old one out and the new one in.
    EXPECT_GT(audio->PlayMusic("Battle"), 0.0f);
    // Three frames (0.05 s) land inside the fade; the 40 after them are enough for the volume to
    // be full again.
    Frames(3);
    EXPECT_LT(AudioAssistant::Mixer().Volume(audio->musicSource), 1.0f);
    Frames(40);
    EXPECT_EQ(AudioAssistant::Mixer().Clip(audio->musicSource)->frames,
              audio->musics[1].track->frames);
    EXPECT_FLOAT_EQ(AudioAssistant::Mixer().Volume(audio->musicSource), 1.0f);
    EXPECT_EQ(audio->PlayMusic("Nope"), 0.0f);
    audio->StopMusic();
    EXPECT_TRUE(audio->currentMusic.empty());
}

TEST_F(AudioTest, VolumesAreStoredAndAppliedAtTheNextStart) {
    audio->SetMusicVolume(0);
    audio->SetSoundVolume(0.5f);
    // The default passed here is 1, so a value that was never stored would fail the check.
    EXPECT_EQ(prefs.GetFloat("Music Volume", 1), 0.0f);
    // A second assistant reading the same preferences plays the part of the next launch. Its
    // players must have the stored volumes straight after Init, before anything is played.
    AudioAssistant* next = scene.CreateGameObject("Next")->AddComponent<AudioAssistant>();
    next->Init();
    EXPECT_EQ(next->musicVolume(), 0.0f);
    EXPECT_EQ(AudioAssistant::Mixer().Volume(next->musicSource), 0.0f);
    EXPECT_EQ(AudioAssistant::Mixer().Volume(next->soundSources[0]), 0.5f);
}

TEST_F(AudioTest, ContentSoundMapsLocalNamesToSounds) {
    RecordingAudio played;
    GameObject* go = scene.CreateGameObject("unit");
    auto* cs = go->AddComponent<ContentSound>(played);
    // "hit" is listed twice on purpose: the first entry wins, which is why "Coin" is recorded
    // below.
    cs->clips = {{"hit", "Coin"}, {"click", "BtnClick"}, {"hit", "BtnClick"}};
    cs->BuildMap();
    EXPECT_TRUE(cs->Play("hit"));
    EXPECT_FALSE(cs->Play("missing"));  // logged, nothing plays
    cs->onlyDuringSession = true;
    EXPECT_FALSE(cs->Play("missing"));
    cs->PlayWhile("click", [] { return true; });
    // PlayWhile reaches the audio service as well, so its "BtnClick" follows "Coin"; the two
    // missing names leave no entry.
    EXPECT_EQ(played.played, (std::vector<std::string>{"Coin", "BtnClick"}));
    GameObject* child = scene.CreateGameObject("weapon", &go->transform());
    child->AddComponent<ContentSound>(played)->clips = {{"shot", "Coin"}, {"z", "Fx/Hit"}};
    // The names are gathered from the object and its child, each one once and in sorted order:
    // "Coin" is used by both and appears a single time.
    EXPECT_EQ(cs->GetClipNames(), (std::vector<std::string>{"BtnClick", "Coin", "Fx/Hit"}));
}

// Clips have two names here: the local one that ContentAnimation takes ("spin") and the clip's
// own, by which the player knows it ("fx_spin"). "spin" loops over 1 s and writes its time to
// last, "pop" plays once for 0.5 s, and "none" has no clip.
class ContentAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        go = scene.CreateGameObject("fx");
        player = go->AddComponent<AnimationPlayer>();
        anim = go->AddComponent<ContentAnimation>();
        AnimationPlayer::Clip spin{"fx_spin", 1.0f, true, [this](float t) { last = t; }};
        AnimationPlayer::Clip pop{"fx_pop", 0.5f, false, {}};
        anim->clips = {{"spin", spin}, {"pop", pop}, {"none", std::nullopt}};
        anim->PutAnimations();
    }
    void TearDown() override { Time::Reset(); }
    void Frames(int n) { Engine::Tick(scene, n); }

    Scene scene{"test"};
    GameObject* go = nullptr;
    AnimationPlayer* player = nullptr;
    ContentAnimation* anim = nullptr;
    float last = -1;
};

TEST_F(ContentAnimationTest, PlaysRegisteredClipsByLocalNameOnly) {
    anim->Play("none");
    anim->Play("nope");
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FALSE(anim->current_clip);
    // PlayAndWait returns a condition that holds while the clip runs. For an unknown name it is
    // false from the start, so a caller waiting on it does not hang.
    EXPECT_FALSE(anim->PlayAndWait("nope")());
    auto waiting = anim->PlayAndWait("pop");
    EXPECT_EQ(anim->current_clip, "pop");
    EXPECT_TRUE(waiting());
    // 32 frames are about 0.53 s, just over the 0.5 s of "pop".
    Frames(32);
    EXPECT_FALSE(waiting());  // a clip that plays once ends after its length
    EXPECT_EQ(anim->Item("spin")->clip->name, "fx_spin");
    EXPECT_TRUE(player->HasClip("fx_spin"));
}

TEST_F(ContentAnimationTest, CompleteLetsALoopingClipFinishItsCycle) {
    anim->Play("spin");
    Frames(24);  // 0.4 s into a 1 s cycle
    anim->Complete("spin");
    Frames(24);  // 0.8 s: still running
    EXPECT_TRUE(anim->IsPlaying("spin"));
    Frames(12);  // within 0.1 s of the end: rewound to 0, stopped a frame later
    Frames(2);
    EXPECT_FALSE(anim->IsPlaying("spin"));
    EXPECT_FALSE(anim->current_clip);
    EXPECT_LT(last, 0.05f);  // back at the start of the cycle
}

TEST_F(ContentAnimationTest, CompleteAndPlayWaitsForTheRunningClip) {
    anim->Play("pop");
    anim->CompleteAndPlay("spin");
    // After 10 frames (0.17 s) "pop" is still running; after 40 (0.67 s) it has ended and "spin"
    // has taken over.
    Frames(10);
    EXPECT_TRUE(anim->IsPlaying("pop"));
    Frames(30);
    EXPECT_TRUE(anim->IsPlaying("spin"));
}

TEST_F(ContentAnimationTest, IgnoreTimeScaleRunsTheClipWhileTheGameIsPaused) {
    anim->Play("spin");
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(player->Time("fx_spin"), 0.0f);
    // The flag is set while the clip is already playing and takes effect without another Play. 30
    // frames then give 0.5 s, and the tolerance allows for about one frame.
    anim->ignoreTimeScale = true;
    Frames(30);
    EXPECT_NEAR(player->Time("fx_spin"), 0.5f, 0.02f);
    anim->Stop();
    EXPECT_FALSE(anim->IsPlaying());
}

}  // namespace mf::test

namespace mf::test {

TEST(AudioContentTest, ShippedSoundsHaveEveryNameTheGamePlaysAndAMissingOneIsNamed) {
    std::string error;
    // The shipped content has to pass first, so that the failure below can only come from the
    // entry removed from the copy.
    EXPECT_TRUE(AudioAssistant::ValidateContent(MF_SOURCE_ASSETS, &error)) << error;
    auto dir = std::filesystem::path(MF_BINARY_DIR) / "ui_tests" / "audio_content";
    std::filesystem::create_directories(dir / "Audio");
    nlohmann::json j;
    {
        std::ifstream in(std::filesystem::path(MF_SOURCE_ASSETS) / "Audio" / "Sounds.json");
        j = nlohmann::json::parse(in);
    }
    auto& sounds = j["sounds"];
    // Erasing moves the next entry into slot k, so k steps back to look at that slot again. At k =
    // 0 the unsigned index wraps round and ++k returns it to 0.
    for (size_t k = 0; k < sounds.size(); ++k)
        if (sounds[k]["name"] == "Coin") sounds.erase(k--);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is validated.
    std::ofstream(dir / "Audio" / "Sounds.json") << j.dump();
    error.clear();
    EXPECT_FALSE(AudioAssistant::ValidateContent(dir.string(), &error));
    EXPECT_NE(error.find("Sounds.json: sounds: no sound named \"Coin\""), std::string::npos)
        << error;
}

// Merges, purchases, the card spin and animation effects ask for sounds by names that come from
// content; the shipped sounds have all of them, and each one missing is named with who asks.
TEST(AudioContentTest, EverySoundContentAsksForExistsAndAMissingOneIsNamed) {
    auto defs = CharacterDataManager::Load();
    // With no characters loaded, the check below could find no errors simply because there was
    // nothing to ask for.
    ASSERT_FALSE(defs->meelesMergerOrder.empty());
    EXPECT_EQ(SoundReferences::Check(MF_SOURCE_ASSETS, *defs), std::vector<std::string>{});

    // A reference, not a copy: the new name has to reach the definitions that Check reads.
    CharacterData& knight = defs->meelesMergerOrder[3];
    knight.characterName = "Squire 4";
    std::shared_ptr<AnimEffect> effect;
    for (AnimInfo& info : knight.animInfos)
        for (AnimData& a : info.animDatas)
            if (!effect && !a.effects.empty()) effect = a.effects.front();
    ASSERT_TRUE(effect);
    // The effect is held by shared pointer, so this also changes the one inside the definitions.
    effect->sounds.push_back("Clang");
    const auto errors = SoundReferences::Check(MF_SOURCE_ASSETS, *defs);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("no sound named \"Squire 4\" (the characterName of Danh_Gan_4"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("no sound named \"Clang\" (an animation effect of Danh_Gan_4"),
              std::string::npos)
        << errors[1];

    // The card spin names its prizes' sounds by identifier.
    std::set<std::string, std::less<>> have;
    // Starting from every sound that is asked for, including the "Squire 4" and "Clang" added
    // above, leaves the one erased name as the only gap.
    for (const auto& r : SoundReferences::Collect(*defs)) have.insert(r.sound);
    have.erase("Danh_Xa_3");
    const auto spin = SoundReferences::Missing(SoundReferences::Collect(*defs), have, "f");
    ASSERT_EQ(spin.size(), 1u);
    EXPECT_NE(spin[0].find("\"Danh_Xa_3\" (the card spin's prize"), std::string::npos) << spin[0];
}

}  // namespace mf::test
