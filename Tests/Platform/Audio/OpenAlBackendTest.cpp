#include "Audio/OpenAl/OpenAlBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "App/Debug.h"
#include "Audio/AudioClip.h"
#include "Audio/AudioSource.h"
#include "Audio/AudioSystem.h"
#include "Core/GameObject.h"
#include "Support/EngineTest.h"

namespace {

float Peak(const std::vector<float>& samples) {
  float peak = 0;
  for (float v : samples) peak = std::max(peak, std::fabs(v));
  return peak;
}

class OpenAlLoopbackTest : public EngineTesting::EngineTest {};

// Mixes through OpenAL Soft's loopback device: real OpenAL, no sound card.
TEST_F(OpenAlLoopbackTest, RendersAPlayingClipAsNonSilentSamples) {
  auto backend = Engine::OpenAlBackend::OpenLoopback(22050);
  if (!backend) GTEST_SKIP() << "OpenAL cannot open its loopback device here";
  Engine::OpenAlBackend* al = backend.get();
  Engine::AudioSystem audio(std::move(backend));
  EXPECT_TRUE(al->isLoopback());

  std::vector<float> mix(2 * 1024);
  ASSERT_TRUE(al->RenderSamples(mix.data(), 1024));
  EXPECT_EQ(Peak(mix), 0.0f);

  auto clip = Engine::AudioClip::LoadFile(INKDOJO_SOURCE_DIR "/Src/Resources/Sounds/Effects/Hit.wav");
  ASSERT_NE(clip, nullptr);
  auto* s = Engine::GameObject::Create("Sfx")->AddComponent<Engine::AudioSource>();
  s->PlayOneShot(clip);
  EXPECT_TRUE(s->isPlaying());
  al->RenderSamples(mix.data(), 1024);
  EXPECT_GT(Peak(mix), 0.05f);

  s->Pause();
  al->RenderSamples(mix.data(), 1024);
  EXPECT_EQ(Peak(mix), 0.0f);
  s->UnPause();
  s->volume = 0;  // reaches the voice in LateUpdate
  Frames(1);
  al->RenderSamples(mix.data(), 1024);  // OpenAL ramps a gain change over the next mix
  al->RenderSamples(mix.data(), 1024);
  EXPECT_LT(Peak(mix), 1e-4f);

  // 0.15 s of clip at 22050 Hz: after enough mixing the voice has ended.
  std::vector<float> rest(2 * 4096);
  al->RenderSamples(rest.data(), 4096);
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
TEST_F(OpenAlLoopbackTest, AMusicClipsFirstPlayWaitsForItsSamplesWithoutHoldingTheFrame) {
  auto backend = Engine::OpenAlBackend::OpenLoopback(22050);
  if (!backend) GTEST_SKIP() << "OpenAL cannot open its loopback device here";
  Engine::OpenAlBackend* al = backend.get();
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
    al->RenderSamples(mix.data(), 1024);
    EXPECT_EQ(Peak(mix), 0.0f);  // nothing to play yet
    ASSERT_TRUE(AwaitDecoding(*clip));
    Frames(1);  // the voice starts in the frame its samples are ready
    EXPECT_TRUE(clip->decoded() || c.stopFirst);
    al->RenderSamples(mix.data(), 1024);
    al->RenderSamples(mix.data(), 1024);
    if (c.stopFirst) {
      EXPECT_FALSE(s->isPlaying());
      EXPECT_EQ(Peak(mix), 0.0f);
      continue;
    }
    if (c.pauseFirst) {
      EXPECT_FALSE(s->isPlaying());
      EXPECT_EQ(Peak(mix), 0.0f);
      s->UnPause();
      al->RenderSamples(mix.data(), 1024);
      al->RenderSamples(mix.data(), 1024);
    }
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GT(Peak(mix), 0.01f);
    EXPECT_GT(s->time(), 0.0f);
    s->Stop();
  }
}

}  // namespace

namespace {

// Whatever this machine has, the default back end is usable and says how it
// got there: a device (one info line), else the loopback device or the null
// back end (one warning each). Opened on a thread of its own, it says the
// same, once, when it is taken.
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
    if (name == "OpenAL loopback") {
      EXPECT_EQ(log[0].message, "No sound device; sound is mixed by OpenAL's loopback device and not heard");
    } else if (name == "null") {
      EXPECT_EQ(log[0].message,
                "OpenAL cannot open a sound device or its loopback device; sound goes to the null back end");
    } else {
      EXPECT_EQ(log[0].message, "Sound plays on " + name);
    }
  }

  Engine::Debug::ClearCaptured();
  auto headless = Engine::AudioSystem::CreateDefaultBackend(true);
  EXPECT_EQ(headless->Name(), "null");
  EXPECT_TRUE(Engine::Debug::HasLogged(Engine::LogLevel::Info, "Headless run; sound goes to the null back end"));
}

}  // namespace
