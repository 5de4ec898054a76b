#include "Audio/SdlAudioBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "App/Debug.h"
#include "Audio/AudioClip.h"
#include "Audio/AudioSource.h"
#include "Audio/AudioSystem.h"
#include "Audio/Mixer.h"
#include "Core/GameObject.h"
#include "Support/EngineTest.h"

namespace {

float Peak(const std::vector<float>& samples) {
  float peak = 0;
  for (float v : samples) peak = std::max(peak, std::fabs(v));
  return peak;
}

std::shared_ptr<Engine::AudioClip> Constant(int16_t value, int frames, int channels = 1, int frequency = 100) {
  return std::make_shared<Engine::AudioClip>("Constant", std::vector<int16_t>(size_t(frames) * channels, value),
                                             channels, frequency);
}

Engine::VoiceRequest Request(const std::shared_ptr<Engine::AudioClip>& clip, float gain = 1, float pitch = 1,
                             bool loop = false) {
  Engine::VoiceRequest r;
  r.clip = clip;
  r.gain = gain;
  r.pitch = pitch;
  r.loop = loop;
  return r;
}

// The mixer's arithmetic on clips whose samples are known: where each
// voice's samples land, at what level, and when it ends.
TEST(Mixer, MixesKnownSamplesAtTheirLevelAndEndsVoicesOnTheirLastFrame) {
  const float half = 16384.0f / 32768.0f;
  struct Case {
    const char* what;
    int clipFrequency;
    float pitch;
    int channels;
    float gain;
    int framesHeard;  // of the 100 mixed
    float left;       // the level of the first mixed frame
  };
  // 10 clip frames; the mixer runs at 100 Hz.
  for (const Case& c : {
           Case{"mono, same rate: both sides at -4.5 dB", 100, 1, 1, 1, 10, half * Engine::Mixer::MONO_SIDE_GAIN},
           Case{"stereo at half gain", 100, 1, 2, 0.5f, 10, half * 0.5f},
           Case{"half the rate lasts twice as long", 50, 1, 1, 1, 20, half * Engine::Mixer::MONO_SIDE_GAIN},
           Case{"pitch 2 ends in half the time", 100, 2, 1, 1, 5, half * Engine::Mixer::MONO_SIDE_GAIN},
       }) {
    SCOPED_TRACE(c.what);
    Engine::Mixer mixer(100);
    auto clip = Constant(16384, 10, c.channels, c.clipFrequency);
    Engine::VoiceId id = mixer.Add(Request(clip, c.gain, c.pitch), &clip->data(), false);
    ASSERT_NE(id, 0u);
    std::vector<float> out(200);
    mixer.Render(out.data(), 100);
    EXPECT_FLOAT_EQ(out[0], c.left);
    EXPECT_FLOAT_EQ(out[1], c.left);
    // The last frame fades towards the silence after the clip; the frame
    // after it is silent.
    EXPECT_GT(out[2 * (c.framesHeard - 1)], 0.0f);
    EXPECT_EQ(out[2 * c.framesHeard], 0.0f);
    EXPECT_EQ(mixer.State(id), Engine::VoiceState::Stopped);
    EXPECT_TRUE(mixer.Collect().empty());
    EXPECT_EQ(mixer.VoiceCount(), 0u);
  }
}

TEST(Mixer, LoopsPausesRampsGainChangesAndClipsTheSum) {
  Engine::Mixer mixer(100);
  auto clip = Constant(32767, 10);
  Engine::VoiceId a = mixer.Add(Request(clip, 1, 1, true), &clip->data(), false);
  std::vector<float> out(2 * 25);
  mixer.Render(out.data(), 25);
  EXPECT_EQ(mixer.State(a), Engine::VoiceState::Playing) << "a looping voice goes on past its end";
  EXPECT_GT(out[2 * 24], 0.5f);
  EXPECT_NEAR(mixer.Position(a), 0.05, 1e-9) << "25 frames of a 10-frame loop";

  mixer.Pause(a);
  mixer.Render(out.data(), 25);
  EXPECT_EQ(Peak(out), 0.0f);
  EXPECT_NEAR(mixer.Position(a), 0.05, 1e-9) << "a paused voice keeps its place";
  mixer.Resume(a);

  // A gain change is reached over the next render, not in one step.
  mixer.SetGain(a, 0);
  mixer.Render(out.data(), 25);
  EXPECT_GT(out[0], out[2 * 12]);
  EXPECT_GT(out[2 * 12], out[2 * 23]);
  EXPECT_NEAR(out[2 * 24], 0.0f, 1e-6f);
  mixer.Render(out.data(), 25);
  EXPECT_EQ(Peak(out), 0.0f);

  // Three loud voices add past full scale: clipped, never wrapped.
  mixer.SetGain(a, 1);
  mixer.Add(Request(clip, 1, 1, true), &clip->data(), false);
  mixer.Add(Request(clip, 1, 1, true), &clip->data(), false);
  mixer.Render(out.data(), 25);
  mixer.Render(out.data(), 25);
  EXPECT_EQ(out[0], 1.0f);
  EXPECT_EQ(Peak(out), 1.0f);
}

TEST(Mixer, PositionsOffsetsPendingVoicesAndTheVoiceLimit) {
  Engine::Mixer mixer(100);
  auto clip = Constant(1000, 100);
  Engine::VoiceRequest r = Request(clip);
  r.offsetSeconds = 0.5;
  Engine::VoiceId id = mixer.Add(r, &clip->data(), false);
  EXPECT_DOUBLE_EQ(mixer.Position(id), 0.5);
  mixer.SetPosition(id, 2.0);  // past the end: ignored
  EXPECT_DOUBLE_EQ(mixer.Position(id), 0.5);
  mixer.SetPosition(id, 0.25);
  mixer.Render(nullptr, 10);  // advanced unheard
  EXPECT_DOUBLE_EQ(mixer.Position(id), 0.35);
  mixer.Render(nullptr, 100);
  EXPECT_EQ(mixer.State(id), Engine::VoiceState::Stopped);
  EXPECT_EQ(mixer.Position(id), 0);

  // A pending voice plays silently until its samples come; an offset past
  // its end given meanwhile ends it when they do.
  Engine::VoiceId waiting = mixer.Add(Request(clip), nullptr, true);
  Engine::VoiceId late = mixer.Add(Request(clip), nullptr, true);
  mixer.SetPosition(late, 5.0);
  EXPECT_EQ(mixer.State(waiting), Engine::VoiceState::Playing);
  std::vector<float> out(20);
  mixer.Render(out.data(), 10);
  EXPECT_EQ(Peak(out), 0.0f);
  EXPECT_EQ(mixer.Collect().size(), 2u);
  mixer.Start(waiting, clip->data());
  mixer.Start(late, clip->data());
  EXPECT_EQ(mixer.State(late), Engine::VoiceState::Stopped);
  mixer.Render(out.data(), 10);
  EXPECT_GT(Peak(out), 0.0f);

  // A full mixer drops the sound with one error line.
  Engine::Debug::ClearCaptured();
  while (mixer.VoiceCount() < Engine::Mixer::MAX_VOICES) ASSERT_NE(mixer.Add(Request(clip), &clip->data(), false), 0u);
  EXPECT_EQ(mixer.Add(Request(clip), &clip->data(), false), 0u);
  EXPECT_EQ(mixer.Add(Request(clip), &clip->data(), false), 0u);
  ASSERT_EQ(Engine::Debug::Captured().size(), 1u);
  EXPECT_EQ(Engine::Debug::Captured()[0].message,
            "The mixer has no voice left to play Constant (64 are playing); the sound is dropped");
}

class SdlAudioBackendTest : public EngineTesting::EngineTest {};

// Through the back end and a source, on real sound files, mixed silently.
TEST_F(SdlAudioBackendTest, RendersAPlayingClipAsNonSilentSamples) {
  auto backend = Engine::SdlAudioBackend::OpenSilent(22050);
  Engine::SdlAudioBackend* mixer = backend.get();
  Engine::AudioSystem audio(std::move(backend));
  EXPECT_TRUE(mixer->isSilent());

  std::vector<float> mix(2 * 1024);
  ASSERT_TRUE(mixer->RenderSamples(mix.data(), 1024));
  EXPECT_EQ(Peak(mix), 0.0f);

  auto clip = Engine::AudioClip::LoadFile(INKDOJO_SOURCE_DIR "/Src/Resources/Sounds/Effects/Hit.wav");
  ASSERT_NE(clip, nullptr);
  auto* s = Engine::GameObject::Create("Sfx")->AddComponent<Engine::AudioSource>();
  s->PlayOneShot(clip);
  EXPECT_TRUE(s->isPlaying());
  mixer->RenderSamples(mix.data(), 1024);
  EXPECT_GT(Peak(mix), 0.05f);

  s->Pause();
  mixer->RenderSamples(mix.data(), 1024);
  EXPECT_EQ(Peak(mix), 0.0f);
  s->UnPause();
  s->volume = 0;  // reaches the voice in LateUpdate
  Frames(1);
  mixer->RenderSamples(mix.data(), 1024);  // the gain ramps down over the next mix
  mixer->RenderSamples(mix.data(), 1024);
  EXPECT_EQ(Peak(mix), 0.0f);

  // 0.15 s of clip at 22050 Hz: after enough mixing the voice has ended.
  std::vector<float> rest(2 * 4096);
  mixer->RenderSamples(rest.data(), 4096);
  EXPECT_FALSE(s->isPlaying());
}

// Waits (up to a few seconds) for a background decoding to finish.
bool AwaitDecoding(const Engine::AudioClip& clip) {
  for (int i = 0; i < 500 && !clip.decodeReady(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return clip.decodeReady();
}

// Music (compressed) is decoded on a worker thread at its first play: the
// frame goes on, the voice counts as playing (or paused) meanwhile and
// sounds from the frame its samples are ready. Sound effects (plain WAV)
// still play at once: the test above.
TEST_F(SdlAudioBackendTest, AMusicClipsFirstPlayWaitsForItsSamplesWithoutHoldingTheFrame) {
  auto backend = Engine::SdlAudioBackend::OpenSilent(22050);
  Engine::SdlAudioBackend* mixer = backend.get();
  Engine::AudioSystem audio(std::move(backend));
  std::vector<float> mix(2 * 1024);
  const char* path = INKDOJO_SOURCE_DIR "/Src/Resources/Sounds/Musics/Home.ogg";
  auto* s = Engine::GameObject::Create("Music")->AddComponent<Engine::AudioSource>();

  struct Case {
    const char* what;
    bool pauseFirst;
    bool stopFirst;
  };
  for (const Case& c : {Case{"played", false, false}, Case{"paused while decoding", true, false},
                        Case{"stopped while decoding", false, true}}) {
    SCOPED_TRACE(c.what);
    auto clip = Engine::AudioClip::LoadFile(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->costlyToDecode());
    s->clip = clip;
    s->Play();
    EXPECT_FALSE(clip->decoded()) << "decoding does not hold up the frame";
    EXPECT_TRUE(s->isPlaying());
    if (c.pauseFirst) s->Pause();
    if (c.stopFirst) s->Stop();
    mixer->RenderSamples(mix.data(), 1024);
    EXPECT_EQ(Peak(mix), 0.0f);  // nothing to play yet
    ASSERT_TRUE(AwaitDecoding(*clip));
    Frames(1);  // the voice starts in the frame its samples are ready
    EXPECT_TRUE(clip->decoded() || c.stopFirst);
    mixer->RenderSamples(mix.data(), 1024);
    mixer->RenderSamples(mix.data(), 1024);
    if (c.stopFirst) {
      EXPECT_FALSE(s->isPlaying());
      EXPECT_EQ(Peak(mix), 0.0f);
      continue;
    }
    if (c.pauseFirst) {
      EXPECT_FALSE(s->isPlaying());
      EXPECT_EQ(Peak(mix), 0.0f);
      s->UnPause();
      mixer->RenderSamples(mix.data(), 1024);
      mixer->RenderSamples(mix.data(), 1024);
    }
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GT(Peak(mix), 0.01f);
    EXPECT_GT(s->time(), 0.0f);
    s->Stop();
  }
}

// A device, fed by SDL's own thread: on the dummy driver (which the test
// command sets) it takes samples in real time, so a short clip ends.
TEST_F(SdlAudioBackendTest, ADeviceVoiceAdvancesOnTheDevicesThreadAndEnds) {
  if (!Engine::SdlAudioBackend::InitSubsystem()) GTEST_SKIP() << "SDL has no audio driver here";
  auto device = Engine::SdlAudioBackend::OpenDevice();
  if (!device) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    GTEST_SKIP() << "no sound device opens here";
  }
  EXPECT_FALSE(device->isSilent());
  EXPECT_EQ(device->Name().rfind("SDL ", 0), 0u) << device->Name();
  float out[2];
  EXPECT_FALSE(device->RenderSamples(out, 1)) << "a device is fed by its own thread";
  auto clip = Constant(1000, 441, 1, 44100);  // 10 ms
  Engine::VoiceId id = device->Play(Request(clip));
  for (int i = 0; i < 300 && device->State(id) != Engine::VoiceState::Stopped; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(device->State(id), Engine::VoiceState::Stopped);
}

}  // namespace

namespace {

// Whatever this machine has, the default back end is usable and says how it
// got there: a device (one info line), else the silent mixer (one warning).
// Opened on a thread of its own, it says the same, once, when it is taken.
TEST(AudioSystemDefault, FallsBackWithOneLogLine) {
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "opened in the background" : "opened at once");
    Engine::Debug::ClearCaptured();
    std::unique_ptr<Engine::AudioBackend> backend;
    if (background) {
      auto opening = Engine::AudioSystem::OpenDefaultBackendInBackground();
      opening.wait();
      EXPECT_TRUE(Engine::Debug::Captured().empty());
      backend = Engine::AudioSystem::TakeDefaultBackend(opening);
    } else {
      backend = Engine::AudioSystem::CreateDefaultBackend();
    }
    ASSERT_NE(backend, nullptr);
    std::string name = backend->Name();
    const auto& log = Engine::Debug::Captured();
    ASSERT_EQ(log.size(), 1u) << name;
    if (name == "silent mixer")
      EXPECT_EQ(log[0].message, "No sound device; sound is mixed and not heard");
    else
      EXPECT_EQ(log[0].message, "Sound plays on " + name);
  }

  Engine::Debug::ClearCaptured();
  auto headless = Engine::AudioSystem::CreateDefaultBackend(true);
  EXPECT_EQ(headless->Name(), "null");
  EXPECT_TRUE(Engine::Debug::HasLogged(Engine::LogLevel::Info, "Headless run; sound goes to the null back end"));
}

}  // namespace
