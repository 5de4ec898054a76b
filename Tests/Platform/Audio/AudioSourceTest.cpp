/*
 * Plays clips through AudioSource components into the null back end, which makes no sound but
 * records events and counts voices. Tests set fields on a source, advance the engine by whole
 * frames and then read the events. A call such as Play is recorded at once, whereas later changes
 * to volume, pitch or position reach the back end during a frame, so tests step one frame before
 * checking them. A frame lasts 0.01 s here, which fixes the frame counts used throughout. The last
 * tests load real sound files.
 */
#include "Audio/AudioSource.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "Audio/AudioClip.h"
#include "Audio/AudioListener.h"
#include "Audio/AudioSystem.h"
#include "Audio/NullAudioBackend.h"
#include "Core/GameObject.h"
#include "Core/Transform.h"
#include "Support/EngineTest.h"
#include "Time/Time.h"

using Engine::AudioClip;
using Engine::AudioRolloffMode;
using Engine::AudioSource;
using Engine::GameObject;
using Kind = Engine::NullAudioBackend::EventKind;

namespace {

// Builds a mono clip in memory of seconds * frequency samples; at the default 1000 Hz one frame of
// 0.01 s is 10 samples. The peak of 8000 stays well inside 16 bits.
std::shared_ptr<AudioClip> Tone(std::string name, float seconds, int frequency = 1000) {
  std::vector<int16_t> samples(static_cast<size_t>(seconds * frequency));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(8000 * std::sin(0.3 * i));
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), 1, frequency);
}

class AudioSourceTest : public EngineTesting::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto backend = std::make_unique<Engine::NullAudioBackend>();
    // The raw pointer is taken before ownership moves to the audio system, and it is valid only
    // while that system lives.
    null = backend.get();
    audio = std::make_unique<Engine::AudioSystem>(std::move(backend));
  }
  void TearDown() override {
    // Base teardown comes first, so anything it destroys can still reach the audio system.
    EngineTest::TearDown();
    audio.reset();
  }
  // The clip is assigned after the component was added to an active object, so a source made here
  // starts only when a test plays it.
  AudioSource* MakeSource(const char* name, std::shared_ptr<AudioClip> clip = nullptr) {
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    return s;
  }

  Engine::NullAudioBackend* null = nullptr;
  std::unique_ptr<Engine::AudioSystem> audio;
};

TEST_F(AudioSourceTest, RecordsPlayPauseResumeAndStop) {
  AudioSource* s = MakeSource("Music", Tone("Theme", 1.0f));
  s->volume = 0.5f;
  s->pitch = 1.5f;
  s->Play();
  Frames(10);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.15f, 1e-4f);  // 0.1 s of real time at pitch 1.5
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  Frames(20);
  EXPECT_NEAR(s->time(), 0.15f, 1e-4f);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  s->Stop();
  EXPECT_FALSE(s->isPlaying());

  const auto& ev = null->events();
  ASSERT_EQ(ev.size(), 4u);
  Kind expected[] = {Kind::Play, Kind::Pause, Kind::Resume, Kind::Stop};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(ev[i].kind, expected[i]) << i;
    EXPECT_EQ(ev[i].clip, "Theme");
    EXPECT_EQ(ev[i].source, "Music");
    // Pausing and resuming keep the voice that Play opened; a restart would show a new number.
    EXPECT_EQ(ev[i].voice, ev[0].voice);
  }
  EXPECT_FLOAT_EQ(ev[0].gain, 0.5f);
  EXPECT_FLOAT_EQ(ev[0].pitch, 1.5f);
  EXPECT_EQ(ev[1].frame, 10);
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheMainClip) {
  auto hit = Tone("Hit", 0.2f);
  AudioSource* s = MakeSource("Effects", Tone("Loop", 0.5f));
  s->loop = true;
  s->volume = 0.8f;
  s->Play();
  s->PlayOneShot(hit, 0.5f);
  Frames(5);
  s->PlayOneShot(hit);
  EXPECT_EQ(null->PlayingCount(), 3);

  auto shots = null->EventsOf(Kind::OneShot);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_NE(shots[0].voice, shots[1].voice);
  // Source volume times the scale of the shot: 0.8 * 0.5 = 0.4, and 0.8 * 1 for the shot without a
  // scale.
  EXPECT_FLOAT_EQ(shots[0].gain, 0.4f);
  EXPECT_FLOAT_EQ(shots[1].gain, 0.8f);
  EXPECT_FALSE(shots[0].loop);

  Frames(15);  // the first one-shot has ended (0.2 s), the second not yet
  EXPECT_EQ(null->PlayingCount(), 2);
  // Frame 25 is 0.2 s after the second shot, which began at frame 5.
  Frames(5);
  EXPECT_EQ(null->PlayingCount(), 1);  // only the looping main clip
  EXPECT_TRUE(s->isPlaying());

  s->PlayOneShot(hit);
  s->Stop();  // stops the main clip and the one-shots
  EXPECT_EQ(null->PlayingCount(), 0);
  // One stop for the main clip, one for the latest shot; the two earlier shots ran out by
  // themselves and are not recorded as stopped.
  EXPECT_EQ(null->EventsOf(Kind::Stop).size(), 2u);
}

TEST_F(AudioSourceTest, TheRecordOfAnEndlessRunStaysBounded) {
  // A headless run plays through this back end for hours: every touch sound
  // used to stay in the record, a few hundred kilobytes a minute.
  auto hit = Tone("Hit", 0.01f);
  AudioSource* s = MakeSource("Effects");
  const size_t cap = Engine::NullAudioBackend::RECORD_CAP;
  // Only the last shot is played at 0.25, so the newest event can be recognised.
  for (size_t i = 0; i < 10 * cap; ++i) s->PlayOneShot(hit, i == 10 * cap - 1 ? 0.25f : 1.0f);
  const auto& ev = null->events();
  EXPECT_GE(ev.size(), cap);
  EXPECT_LE(ev.size(), 2 * cap);
  // The newest events are the ones kept, in order.
  EXPECT_FLOAT_EQ(ev.back().gain, 0.25f);
  // Each shot gets a higher voice number than the one before, so rising numbers prove that
  // trimming kept the order.
  for (size_t i = 1; i < ev.size(); ++i) ASSERT_LT(ev[i - 1].voice, ev[i].voice) << i;
}

TEST_F(AudioSourceTest, ClipEndsAfterItsLengthOverPitchOnRealTime) {
  AudioSource* s = MakeSource("Sfx", Tone("Click", 0.1f));
  Engine::Time::SetTimeScale(0);  // sound ignores the time scale
  s->Play();
  // 0.1 s at pitch 1 lasts 10 frames: still playing after 9, over after 10. At pitch 2 the same
  // clip needs 5.
  Frames(9);
  EXPECT_TRUE(s->isPlaying());
  Frames(1);
  EXPECT_FALSE(s->isPlaying());

  s->pitch = 2;
  s->Play();
  Frames(4);
  EXPECT_TRUE(s->isPlaying());
  Frames(1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, RolloffCurves) {
  // Curve time is distance divided by maxDistance: 2.5 / 10 = 0.25 lies halfway down the slope
  // from 1 to 0, giving 0.5, and 0.8 is past the last key, giving 0.
  auto custom = Engine::AnimationCurve::Linear(0, 1, 0.5f, 0);
  struct Case {
    AudioRolloffMode mode;
    float distance, expected;
  } cases[] = {
      {AudioRolloffMode::Logarithmic, 0.5f, 1.0f}, {AudioRolloffMode::Logarithmic, 4, 0.5f},
      {AudioRolloffMode::Logarithmic, 100, 0.2f},  // held at maxDistance 10
      {AudioRolloffMode::Linear, 2, 1.0f},         {AudioRolloffMode::Linear, 6, 0.5f},
      {AudioRolloffMode::Linear, 20, 0.0f},        {AudioRolloffMode::Custom, 2.5f, 0.5f},
      {AudioRolloffMode::Custom, 8, 0.0f},
  };
  // With a minimum of 2 and a maximum of 10, logarithmic gain is 2 / distance, so 4 gives 0.5;
  // linear gain at distance 6 is (10 - 6) / (10 - 2) = 0.5.
  for (auto [mode, d, expected] : cases)
    EXPECT_NEAR(AudioSource::RolloffGain(mode, d, 2, 10, custom), expected, 1e-5f)
        << static_cast<int>(mode) << " at " << d;
}

TEST_F(AudioSourceTest, EffectiveGainFollowsTheListenerDistance) {
  auto* cam = GameObject::Create("Camera");
  cam->AddComponent<Engine::AudioListener>();
  AudioSource* s = MakeSource("Enemy", Tone("Hit", 1.0f));
  // The listener stays at the origin, so the distance is 4 of 8 and linear rolloff gives 0.5.
  s->transform()->SetPosition({4, 0, 0});
  s->spatialBlend = 1;
  s->rolloffMode = AudioRolloffMode::Linear;
  s->minDistance = 0;
  s->maxDistance = 8;
  s->Play();
  EXPECT_FLOAT_EQ(null->events().back().gain, 0.5f);

  s->transform()->SetPosition({0, 6, 0});
  s->spatialBlend = 0.5f;  // half flat, half attenuated: 0.5 + 0.5 * 0.25
  Frames(1);
  ASSERT_EQ(null->events().back().kind, Kind::Gain);
  EXPECT_FLOAT_EQ(null->events().back().gain, 0.625f);

  s->mute = true;
  Frames(1);
  EXPECT_FLOAT_EQ(null->events().back().gain, 0.0f);
  size_t count = null->events().size();
  Frames(3);  // nothing changed, nothing sent
  EXPECT_EQ(null->events().size(), count);
}

TEST_F(AudioSourceTest, ASourceThatFellSilentPassesChangesOnOnceItPlaysAgain) {
  // A silent source is left out of the frame's pass; every way back to
  // playing must bring it back, or its changes never reach the voice.
  auto hit = Tone("Hit", 0.05f);
  AudioSource* s = MakeSource("Effects", Tone("Theme", 1.0f));
  struct Case {
    const char* how;
    std::function<void()> play;
    float volume;
  };
  // Cases share one source and run in order; each volume differs from the one before, so a change
  // is due every time.
  const Case cases[] = {{"a one-shot", [&] { s->PlayOneShot(hit); }, 0.5f},
                        {"a one-shot after the last one ended", [&] { s->PlayOneShot(hit); }, 0.25f},
                        {"the main clip", [&] { s->Play(); }, 0.75f},
                        {"the main clip after a stop",
                         [&] {
                           s->Stop();
                           Frames(2);
                           s->Play();
                         },
                         0.125f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Frames(10);  // any one-shot before has ended (0.05 s)
    c.play();
    // Set after playing has begun, so the new values can reach the voice only through the frame's
    // pass.
    s->volume = c.volume;
    s->pitch = c.volume * 3;
    Frames(1);
    auto gains = null->EventsOf(Kind::Gain);
    ASSERT_FALSE(gains.empty());
    EXPECT_FLOAT_EQ(gains.back().gain, c.volume);
    EXPECT_EQ(gains.back().frame, Engine::Time::frameCount());
    auto pitches = null->EventsOf(Kind::Pitch);
    ASSERT_FALSE(pitches.empty());
    EXPECT_FLOAT_EQ(pitches.back().pitch, c.volume * 3);
  }
}

TEST_F(AudioSourceTest, MissingClipLogsOnceAndPlaysNothing) {
  auto clip = AudioClip::LoadFile("/nonexistent/Sounds/Boom.wav");
  EXPECT_EQ(clip, nullptr);
  EXPECT_EQ(Engine::Debug::CountLogged(Engine::LogLevel::Error), 1u);
  EXPECT_TRUE(Engine::Debug::HasLoggedContaining(Engine::LogLevel::Error,
                                                 "Audio clip /nonexistent/Sounds/Boom.wav could not be read"));
  AudioSource* s = MakeSource("Boom", clip);
  s->Play();
  s->Play();
  s->PlayOneShot(nullptr);
  Frames(2);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(null->events().empty());
  EXPECT_EQ(Engine::Debug::CountLogged(Engine::LogLevel::Warning), 2u);
  EXPECT_TRUE(
      Engine::Debug::HasLogged(Engine::LogLevel::Warning, "AudioSource.Play: the source has no clip; nothing plays"));
}

TEST_F(AudioSourceTest, PlayOnAwakeDisableAndClipRemoval) {
  auto* go = GameObject::Create("Ambience");
  // Inactive while it is set up, so the clip is already there when activation plays it.
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->clip = Tone("Wind", 1.0f);
  go->SetActive(true);  // playOnAwake
  EXPECT_TRUE(s->isPlaying());
  go->SetActive(false);  // disabling stops
  EXPECT_EQ(null->PlayingCount(), 0);
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  s->clip = nullptr;  // taking the clip away silences the source
  EXPECT_FALSE(s->isPlaying());
  // One frame gives the source the chance to stop the voice of the clip it lost.
  Frames(1);
  EXPECT_EQ(null->PlayingCount(), 0);
  EXPECT_EQ(null->EventsOf(Kind::Play).size(), 2u);
  EXPECT_EQ(null->EventsOf(Kind::Stop).size(), 2u);
}

TEST(AudioClip, LoadsTheCommittedWavAndOgg) {
  auto click = AudioClip::LoadFile(INKDOJO_SOURCE_DIR "/Src/Resources/Sounds/Effects/Button.wav");
  auto theme = AudioClip::LoadFile(INKDOJO_SOURCE_DIR "/Src/Resources/Sounds/Musics/Home.ogg");
  ASSERT_NE(click, nullptr);
  ASSERT_NE(theme, nullptr);
  EXPECT_EQ(click->name, "Button");
  EXPECT_EQ(click->channels(), 1);
  EXPECT_EQ(click->frequency(), 22050);
  EXPECT_NEAR(click->length(), 0.09f, 1e-3f);
  EXPECT_EQ(theme->name, "Home");
  // 32 beats at 84 per minute, to the sample.
  EXPECT_EQ(theme->samples(), 504000);
}

// A clip from a file reads the header at load and decodes on first use: the
// null back end (headless runs) plays it without ever decoding it. A file
// gone by then is one error and a silent clip, not a crash.
TEST_F(AudioSourceTest, AFileClipDecodesOnFirstUseOnly) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("inkdojo-clip-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::copy_file(INKDOJO_SOURCE_DIR "/Src/Resources/Sounds/Musics/Home.ogg", dir / "Home.ogg");
  fs::copy_file(INKDOJO_SOURCE_DIR "/Src/Resources/Sounds/Effects/Hit.wav", dir / "Hit.wav");
  auto theme = AudioClip::LoadFile((dir / "Home.ogg").string());
  auto hit = AudioClip::LoadFile((dir / "Hit.wav").string());
  ASSERT_TRUE(theme && hit);
  EXPECT_EQ(theme->samples(), 504000);
  MakeSource("Music", theme)->Play();
  Frames(3);
  EXPECT_EQ(null->EventsOf(Kind::Play).size(), 1u);
  EXPECT_FALSE(theme->decoded());
  // Asking for the samples is what triggers decoding; the count matches the one read from the
  // header.
  EXPECT_EQ(theme->data().size(), 504000u);
  EXPECT_TRUE(theme->decoded());

  // The theme is already decoded; the effect has only had its header read, so its file is gone
  // when the samples are first wanted.
  fs::remove_all(dir);
  EXPECT_TRUE(hit->data().empty());
  EXPECT_EQ(hit->samples(), 0);
  // A second request must not log the failure again: the error count below stays at 1.
  EXPECT_TRUE(hit->data().empty());
  EXPECT_EQ(Engine::Debug::CountLogged(Engine::LogLevel::Error), 1u);
  EXPECT_TRUE(Engine::Debug::HasLoggedContaining(Engine::LogLevel::Error, "Hit.wav could not be decoded"));
}

}  // namespace
