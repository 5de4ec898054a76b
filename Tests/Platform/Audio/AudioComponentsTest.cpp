/*
 * Runs the audio classes through the resource system: clips are loaded by path and by folder, and
 * a source is built from a prefab in JSON. The fixture copies the game's sounds under the test's
 * resource root, so the lookups work on real files. Playback goes to the null back end, whose
 * event list shows what would have been heard.
 */
#include "Audio/AudioComponents.h"

#include <gtest/gtest.h>

#include "Audio/AudioClip.h"
#include "Audio/AudioSource.h"
#include "Audio/AudioSystem.h"
#include "Audio/NullAudioBackend.h"
#include "Core/Instantiator.h"
#include "Core/Prefab.h"
#include "Platform/Core/ReflectFixtures.h"
#include "Resources/Resources.h"

using namespace Engine;

namespace {

class AudioComponentsTest : public ReflectTesting::ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    std::filesystem::copy(INKDOJO_SOURCE_DIR "/Src/Resources/Sounds", root / "Sounds",
                          std::filesystem::copy_options::recursive);
  }
};

TEST_F(AudioComponentsTest, ClipsLoadByResourcePathAndByFolder) {
  auto click = Resources::Load<AudioClip>("Sounds/Effects/Button");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->name, "Button");
  // A second load gives the same clip object, not another copy.
  EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Effects/Button"), click);
  auto effects = Resources::LoadAll<AudioClip>("Sounds/Effects");
  EXPECT_TRUE(effects.contains("Hit"));
  EXPECT_EQ(effects.at("Button"), click);
  auto musics = Resources::LoadAll<AudioClip>("Sounds/Musics");
  ASSERT_TRUE(musics.contains("Home"));
  EXPECT_NEAR(musics.at("Home")->length(), 22.857f, 1e-2f);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(AudioComponentsTest, SourceFromAPrefabPlaysOnAwake) {
  // The audio system has to exist before the prefab is instantiated, because the source starts
  // playing during that call.
  Engine::AudioSystem audio(std::make_unique<NullAudioBackend>());
  // The cast holds because this very back end was passed in on the line before.
  auto& null = static_cast<NullAudioBackend&>(audio.backend());
  Write("SoundElement.prefab.json", R"({ "name": "SoundElement", "components": [
    { "type": "AudioSource", "clip": { "asset": "Sounds/Musics/Home" }, "volume": 0.5, "loop": true,
      "spatialBlend": 1, "rolloffMode": "Custom", "maxDistance": 10,
      "customRolloffCurve": { "keys": [[0, 1], [1, 0]] } } ] })");
  GameObject* go = Instantiate(Resources::Load<Prefab>("SoundElement"));
  ASSERT_NE(go, nullptr);
  EXPECT_TRUE(Errors().empty());
  auto* s = go->GetComponent<AudioSource>();
  EXPECT_EQ(s->rolloffMode, AudioRolloffMode::Custom);
  EXPECT_EQ(s->customRolloffCurve.length(), 2);
  EXPECT_TRUE(s->isPlaying());
  ASSERT_EQ(null.events().size(), 1u);
  EXPECT_EQ(null.events()[0].clip, "Home");
  EXPECT_TRUE(null.events()[0].loop);
  EXPECT_FLOAT_EQ(null.events()[0].gain, 0.5f);  // no listener: heard as if at the listener
}

}  // namespace
