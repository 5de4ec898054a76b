/*
 * Checks effect and music playback against a null audio backend that records events instead of
 * making sound. Each test asks the sound manager for a clip, then inspects the returned player,
 * the manager's pool and the recorded play, stop, pause and resume events. Frames of 10 ms move
 * the game time that the repeat interval is measured in. Effects get a pooled player per clip and
 * key, while music keeps one player for all tracks. Both depend on switches in the stored data, so
 * several tests flip these between calls.
 */
#include "Sound/SoundManager.h"

#include "Audio/AudioClip.h"
#include "Audio/AudioSystem.h"
#include "Audio/NullAudioBackend.h"
#include "Core/GameObject.h"
#include "Corvane/CorvaneTest.h"
#include "Data/TrelvoDataManager.h"
#include "Time/Time.h"

using namespace Trelvo::Corvane;
using Engine::AudioSource;
using Kind = Engine::NullAudioBackend::EventKind;

namespace {

class SoundManagerTest : public CorvaneTesting::CorvaneTest {
 protected:
  // The audio system has to exist before a run starts, since players need it. The cast is sound
  // because the backend passed in on the line before is of exactly that type; the system owns it
  // and the fixture just borrows it.
  void SetUp() override {
    CorvaneTest::SetUp();
    audio = std::make_unique<Engine::AudioSystem>(std::make_unique<Engine::NullAudioBackend>());
    backend = static_cast<Engine::NullAudioBackend*>(&audio->backend());
  }
  // The base goes first so that whatever it tears down still finds an audio system. Resetting then
  // frees the backend too, and the borrowed pointer must not be used afterwards.
  void TearDown() override {
    CorvaneTest::TearDown();
    audio.reset();
  }
  // Clears the log last, so error counts in a test start from zero and leave out startup lines. A
  // test about those lines has to call StartRun itself.
  void Start() {
    StartRun();
    Frames(1);
    sound = hub->soundManager().Get();
    ASSERT_NE(sound, nullptr);
    Engine::Debug::ClearCaptured();
  }
  // Looks at direct children of the manager, so a positioned effect parented to another object is
  // not counted here, although the pool does count it.
  int EffectPlayers() const {
    int n = 0;
    for (int i = 0; i < sound->transform()->childCount(); ++i)
      n += sound->transform()->GetChild(i)->gameObject()->name.starts_with(SoundManager::EFFECT_OBJECT_PREFIX);
    return n;
  }
  // Counts since the backend was made in SetUp. Nothing clears it between steps, so expected
  // numbers in a test are running totals.
  size_t Count(Kind kind) const { return backend->EventsOf(kind).size(); }

  std::unique_ptr<Engine::AudioSystem> audio;
  Engine::NullAudioBackend* backend = nullptr;
  SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, ClipsLoadOnceFromBothFoldersWithTheLoaderLine) {
  // Enabled before the run starts, because the loader writes its line during startup and would
  // otherwise stay silent.
  config->activeLogs = TrelvoLogCategories::CorvaneResourceLoad;
  StartRun();
  SoundResourcesManager* rc = hub->soundManager()->resources();
  ASSERT_NE(rc, nullptr);
  EXPECT_EQ(rc->gameObject()->name, "SoundResourcesManager");
  EXPECT_EQ(rc->transform()->parent(), hub->soundManager()->transform());
  EXPECT_TRUE(rc->effects.contains("Button"));
  EXPECT_TRUE(rc->musics.contains("Home"));
  EXPECT_EQ(hub->soundManager()->GetEffectAudioClip("Hit"), rc->effects.at("Hit"));
  EXPECT_EQ(hub->soundManager()->GetMusicAudioClip("Fight"), rc->musics.at("Fight"));
  const std::string line =
      "[Corvane - Ressource Loader] [Sounds/Effects] : " + std::to_string(rc->effects.size()) + " AudioClip load !";
  EXPECT_TRUE(Engine::Debug::HasLoggedContaining(Engine::LogLevel::Info, line)) << line;
}

// Each row is one request, `frames` frames of 10 ms after the previous one.
TEST_F(SoundManagerTest, RepeatsWithinTheIntervalAreSwallowedPerEffectKey) {
  Start();
  struct Row {
    int frames;
    const char* key;
    bool plays;
    int player;  // which player plays it, by order of first appearance
  };
  // The rows fall at 0, 0.01, 0.01, 0.03, 0.04 and 0.05 s. The last one is swallowed because the
  // empty key played again at 0.03, just 0.02 s earlier. A swallowed request does not restart the
  // interval: the fourth row is measured from 0, not from the refusal at 0.01.
  const Row rows[] = {
      {0, "", true, 0},   // first request
      {1, "", false, 0},  // 0.01 s later: swallowed
      {0, "b", true, 1},  // the same clip under another key: its own player
      {2, "", true, 0},   // exactly 0.03 s after the first: plays, same player
      {1, "b", true, 1},  // 0.03 s after its own first
      {1, "", false, 0},
  };
  std::vector<AudioSource*> players;
  for (const Row& row : rows) {
    Frames(row.frames);
    AudioSource* got = sound->PlayEffect("Hit", 1.0f, row.key);
    SCOPED_TRACE(std::string("key '") + row.key + "' at " + std::to_string(Engine::Time::time()));
    EXPECT_EQ(got != nullptr, row.plays);
    if (!got) continue;
    // A row whose number equals the list size introduces a new player, which is stored. A lower
    // number must match the one stored earlier.
    if (static_cast<int>(players.size()) == row.player) players.push_back(got);
    EXPECT_EQ(got, players[row.player]);
  }
  EXPECT_EQ(players.size(), 2u);
  EXPECT_NE(players[0], players[1]);
  EXPECT_EQ(EffectPlayers(), 2);
  EXPECT_EQ(sound->PoolSize(), 2u);
  // Named after the clip, without the request's key.
  EXPECT_EQ(players[1]->gameObject()->name, "AudioSourceEffects-Hit");
  // Four of the six rows play, on two players, so a repeat neither cuts off the sound before it
  // nor needs another player.
  EXPECT_EQ(Count(Kind::OneShot), 4u);  // overlapping one-shots
  EXPECT_EQ(Engine::Debug::CountLogged(Engine::LogLevel::Error), 0u);
}

// Twenty frames would be 0.2 s, far beyond the interval of 0.05 s, yet nothing plays because game
// time did not move. Five frames at normal scale then add exactly the 0.05 s needed.
TEST_F(SoundManagerTest, IntervalIsGameTimeAndStandsStillAtTimeScaleZero) {
  Start();
  ASSERT_NE(sound->PlayEffect("Hit", 1.0f, "", 0.05f), nullptr);
  Engine::Time::SetTimeScale(0);
  Frames(20);
  EXPECT_EQ(sound->PlayEffect("Hit", 1.0f, "", 0.05f), nullptr);
  Engine::Time::SetTimeScale(1);
  Frames(5);
  EXPECT_NE(sound->PlayEffect("Hit", 1.0f, "", 0.05f), nullptr);
}

TEST_F(SoundManagerTest, VolumeAndPitchReachThePlayer) {
  Start();
  // The type of the third argument picks the overload: a number is the pitch, a text is the key.
  // The player is later looked up under clip name and key joined without a separator, 'DotTouch'
  // plus 'combo'.
  AudioSource* s = sound->PlayEffect("DotTouch", 0.4f, 1.5f, "combo");
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->volume, 0.4f);
  EXPECT_FLOAT_EQ(s->pitch, 1.5f);
  EXPECT_FALSE(s->loop);
  EXPECT_EQ(sound->GetEffectAudioSource("DotTouchcombo"), s);
}

TEST_F(SoundManagerTest, LoopRestartsOnItsPlayerAndPausesAndResumes) {
  Start();
  AudioSource* first = sound->PlayEffect("Whoosh", 1.0f, 1.0f, true);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->loop);
  // 0.05 s is past the default interval, so the second request is a real restart and is not
  // swallowed.
  Frames(5);
  AudioSource* again = sound->PlayEffect("Whoosh", 1.0f, 1.0f, true);
  EXPECT_EQ(again, first);
  // Loops go through Play rather than OneShot. Restarting stops the running sound first, which
  // gives two Play events and one Stop on the same player.
  EXPECT_EQ(Count(Kind::Play), 2u);
  EXPECT_EQ(Count(Kind::Stop), 1u);  // the restart
  sound->PauseEffect("Whoosh");
  EXPECT_EQ(Count(Kind::Pause), 1u);
  EXPECT_FALSE(first->isPlaying());
  sound->UnPauseEffect("Whoosh");
  EXPECT_EQ(Count(Kind::Resume), 1u);
  EXPECT_TRUE(first->isPlaying());
  sound->StopEffect("Whoosh");
  EXPECT_FALSE(first->isPlaying());
  EXPECT_EQ(Engine::Debug::CountLogged(Engine::LogLevel::Error), 0u);
}

TEST_F(SoundManagerTest, MissingOrNotLoopingEffectsAreLoggedExactly) {
  Start();
  struct Row {
    std::function<void()> call;
    const char* error;  // nullptr: silent
  };
  // The rows run in order on one manager. Pausing or resuming an effect that never played is
  // silent, while stopping it or asking for its player logs an error.
  const Row rows[] = {
      {[&] { EXPECT_EQ(sound->PlayEffect("Nope"), nullptr); }, "[SOUNDMANAGER] EFFECT NOT FOUND Nope"},
      {[&] { sound->PauseEffect("Never"); }, nullptr},
      {[&] { sound->UnPauseEffect("Never"); }, nullptr},
      {[&] { sound->StopEffect("Never"); }, "[SOUNDMANAGER] EFFECT NOT FOUND Never"},
      {[&] { EXPECT_EQ(sound->GetEffectAudioSource("Never"), nullptr); }, "[SOUNDMANAGER] EFFECT NOT FOUND Never"},
      {[&] {
         // Button has a player but was not started as a loop, so the message differs and no Pause
         // event reaches the backend.
         sound->PlayEffect("Button");
         sound->PauseEffect("Button");
       },
       "[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING Button"},
      {[&] { EXPECT_EQ(sound->GetMusicAudioClip("Nope"), nullptr); }, "[SOUNDMANAGER] MUSIC NOT FOUND Nope"},
  };
  for (const Row& row : rows) {
    Engine::Debug::ClearCaptured();
    row.call();
    std::vector<std::string> errors;
    for (const auto& e : Engine::Debug::Captured())
      if (e.level == Engine::LogLevel::Error) errors.push_back(e.message);
    // Comparing the full list means a row fails on a second error as well as on a wrong or missing
    // one.
    EXPECT_EQ(errors, row.error ? std::vector<std::string>{row.error} : std::vector<std::string>{});
  }
  EXPECT_EQ(Count(Kind::Pause), 0u);
  EXPECT_EQ(sound->PoolSize(), 1u);  // only Button played
}

TEST_F(SoundManagerTest, SwitchedOffEffectsCreateNoPlayerAndLogNothing) {
  Start();
  for (int off = 0; off < 2; ++off) {
    // The first pass turns off the config switch and leaves the stored one on, the second does the
    // reverse. Either one alone must silence effects, and the check has to come before the clip
    // lookup or 'Nope' would be logged.
    config->SoundEffect = off == 1;
    hub->dataManager()->SetSoundEffect(off == 0);
    EXPECT_EQ(sound->PlayEffect("Hit"), nullptr);
    EXPECT_EQ(sound->PlayEffect("Nope"), nullptr);  // not even the missing clip is logged
  }
  EXPECT_EQ(EffectPlayers(), 0);
  EXPECT_EQ(sound->PoolSize(), 0u);
  EXPECT_TRUE(backend->events().empty());
  EXPECT_TRUE(Engine::Debug::Captured().empty());
}

TEST_F(SoundManagerTest, PositionedEffectFollowsItsParentAndLeavesThePoolWithIt) {
  Start();
  Engine::GameObject* enemy = Engine::GameObject::Create("Enemy");
  AudioSource* s = sound->PlayEffect("Hit", 1.0f, 1.0f, enemy->transform(), 6.0f);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->transform()->parent(), enemy->transform());
  EXPECT_EQ(s->transform()->localPosition(), Engine::Vector3(0, 0, 0));
  EXPECT_FLOAT_EQ(s->spatialBlend, 1.0f);
  EXPECT_FLOAT_EQ(s->maxDistance, 6.0f);
  EXPECT_EQ(s->rolloffMode, Engine::AudioRolloffMode::Custom);
  EXPECT_EQ(s->customRolloffCurve.length(), 5);  // the template's curve
  // Copied while the player is alive, because the pointer dangles once the enemy is gone. Ids are
  // compared later since a new object could reuse the old address.
  const int64_t firstId = s->GetInstanceID();

  Engine::Object::Destroy(enemy);
  // Destruction is carried out with the frame. The pool must drop its entry then, or the next
  // request would reach a dead player.
  Frames(1);
  EXPECT_EQ(sound->PoolSize(), 0u);
  // Lets the repeat interval of 'Hit' run out, so the next request is not swallowed. It gets a
  // fresh player under the manager because no parent is given.
  Frames(3);
  AudioSource* next = sound->PlayEffect("Hit");
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next->GetInstanceID(), firstId);
  EXPECT_EQ(next->transform()->parent(), sound->transform());
}

TEST_F(SoundManagerTest, MusicNeedsItsSwitchesAndFollowsTheStoredOne) {
  // The player is created by the first PlayMusic, so calls made before it have to cope with having
  // none.
  Start();
  // Before any PlayMusic every music operation does nothing.
  sound->PauseMusic();
  sound->UnPauseMusic();
  sound->StopMusic();
  sound->CheckStartStopMusic();
  EXPECT_EQ(sound->GetMusicAudiosource(), nullptr);
  EXPECT_TRUE(backend->events().empty());

  sound->PlayMusic("Home");
  AudioSource* music = sound->GetMusicAudiosource();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->gameObject()->name, "AudioSourceMusics");
  EXPECT_EQ(music->transform()->parent(), sound->transform());
  EXPECT_TRUE(music->loop);
  EXPECT_FLOAT_EQ(music->volume, 0.5f);
  EXPECT_TRUE(music->isPlaying());

  sound->PlayMusic("Nope", 0.9f);  // logged; the player is left as it was
  EXPECT_TRUE(Engine::Debug::HasLoggedContaining(Engine::LogLevel::Error, "[SOUNDMANAGER] MUSIC NOT FOUND Nope"));
  EXPECT_EQ(music->clip->name, "Home");
  EXPECT_FLOAT_EQ(music->volume, 0.5f);

  hub->dataManager()->SetSoundMusic(false);
  sound->PauseMusic();
  sound->UnPauseMusic();  // the switch is off: stays paused
  EXPECT_FALSE(music->isPlaying());
  sound->PlayMusic("Fight");  // nor does a new track start
  EXPECT_EQ(music->clip->name, "Home");
  hub->dataManager()->SetSoundMusic(true);
  // Resumes playback according to the stored switch, without a new PlayMusic. Changing the switch
  // by itself does not touch the player, so this call has to follow it.
  sound->CheckStartStopMusic();
  EXPECT_TRUE(music->isPlaying());
  hub->dataManager()->SetSoundMusic(false);
  sound->CheckStartStopMusic();
  EXPECT_FALSE(music->isPlaying());
  // Turned on again so that the next PlayMusic is not refused and replaces a track that is already
  // loaded.
  hub->dataManager()->SetSoundMusic(true);
  sound->CheckStartStopMusic();

  sound->PlayMusic("Fight", 0.8f);  // replaces the track, from its start
  EXPECT_EQ(music->clip->name, "Fight");
  EXPECT_FLOAT_EQ(music->volume, 0.8f);
  EXPECT_EQ(sound->GetMusicAudiosource(), music);  // one player, kept
  // Stopping also drops the clip, unlike pausing, so the player is kept but has nothing left to
  // resume.
  sound->StopMusic();
  EXPECT_EQ(music->clip, nullptr);
  EXPECT_FALSE(music->isPlaying());
}

}  // namespace
