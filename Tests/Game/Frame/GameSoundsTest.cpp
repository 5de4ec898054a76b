// The shipped scene's sound and vibration: music per state, a press on every
// menu button, the result jingles and the lost stage's heavy tick.
#include "Frame/GameSounds.h"

#include <gmock/gmock.h>

#include "Audio/AudioClip.h"
#include "Audio/AudioSystem.h"
#include "Audio/NullAudioBackend.h"
#include "Core/Scene.h"
#include "Data/TrelvoDataManager.h"
#include "Game/GameTest.h"
#include "Services/RecordingHaptics.h"
#include "Sound/SoundManager.h"

namespace {

using Kind = Engine::NullAudioBackend::EventKind;
using States = InkDojo::GameStateMachine::States;

// Runs the shipped "Game" scene against a null audio backend and recording haptics, so the tests
// read what was played from their event lists. Both raw pointers look into objects owned
// elsewhere: sound into audio's backend, haptics into the installed service.
class GameSoundsTest : public GameTesting::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    audio = std::make_unique<Engine::AudioSystem>(std::make_unique<Engine::NullAudioBackend>());
    sound = static_cast<Engine::NullAudioBackend*>(&audio->backend());
    auto fake = std::make_unique<Engine::RecordingHaptics>();
    haptics = fake.get();
    Engine::Haptics::Install(std::move(fake));
  }
  // The base teardown goes first, so the audio system and the recording haptics still exist while
  // it runs. After this method neither sound nor haptics may be used.
  void TearDown() override {
    GameTest::TearDown();
    audio.reset();
    Engine::Haptics::Install(nullptr);
  }
  // The components are registered and the bootstrapper has run before the scene loads. One frame
  // then passes before the Game instance is read.
  void LoadGame() {
    engine = std::make_unique<Engine::EngineLoop>();
    InkDojo::RegisterGameComponents();
    Trelvo::Corvane::TrelvoBootstrapper::ExecuteTrelvoManager();
    ASSERT_TRUE(engine->scenes().LoadScene("Game"));
    Frames(1);
    game = InkDojo::Game::Instance();
    ASSERT_NE(game, nullptr);
  }
  // Clip names of the events of one kind since the last call.
  std::vector<std::string> Take(Kind kind) {
    std::vector<std::string> names;
    for (const auto& e : sound->EventsOf(kind)) names.push_back(e.clip);
    return names;
  }
  // An empty string means no source, no clip or a source that is not playing; the tests do not
  // tell these apart.
  std::string Music() const {
    auto* music = game->trelvoManager()->soundManager()->GetMusicAudiosource();
    return music && music->clip && music->isPlaying() ? music->clip->name : "";
  }
  void Click(Engine::Button* button) {
    button->onClick.Invoke();
    Frames(5);  // past the repeat interval
  }

  std::unique_ptr<Engine::AudioSystem> audio;
  Engine::NullAudioBackend* sound = nullptr;
  Engine::RecordingHaptics* haptics = nullptr;
  InkDojo::Game* game = nullptr;
};

TEST_F(GameSoundsTest, EachStateHasItsMusicAndEveryMenuButtonPresses) {
  LoadGame();
  EXPECT_EQ(Music(), "Home");
  Click(game->menuHome->bPlay.Get());
  EXPECT_EQ(Music(), "Fight");
  Click(game->menuGame->bBack.Get());
  EXPECT_EQ(Music(), "Home");
  // Set directly, not by a click, so this round adds no "Button" to the list checked at the end.
  game->StateMachine()->SetState(States::Playing);
  game->StateMachine()->SetState(States::Win);
  Frames(5);
  EXPECT_EQ(Music(), "");  // the jingle plays alone
  Click(game->menuWin->bNext.Get());
  EXPECT_EQ(Music(), "Home");
  game->StateMachine()->SetState(States::Playing);
  game->StateMachine()->SetState(States::Lose);
  Frames(5);
  Click(game->menuLose->bRetry.Get());
  Click(game->menuHome->bSetting.Get());
  // Two clicks, the win jingle, the click on Next, the lose jingle, then the clicks on Retry and
  // Settings: seven one-shots in that order.
  EXPECT_THAT(Take(Kind::OneShot),
              testing::ElementsAre("Button", "Button", "Win", "Button", "Lose", "Button", "Button"));
  // The run holds five presses, a win and a loss, yet only one vibration: the loss gives the heavy
  // impact and the others add none.
  EXPECT_EQ(haptics->played(), std::vector<Engine::HapticPattern>{Engine::HapticPattern::HeavyImpact});
  // Every press went through the service's one pooled player for the clip.
  for (const auto& e : sound->EventsOf(Kind::OneShot)) EXPECT_EQ(e.source, "AudioSourceEffects-" + e.clip);
}

TEST_F(GameSoundsTest, ThePlayersSwitchesSilenceTheGame) {
  LoadGame();
  Trelvo::Corvane::TrelvoDataManager* data = game->trelvoManager()->dataManager().Get();
  data->SetSoundEffect(false);
  data->SetSoundMusic(false);
  data->SetVibration(false);
  // The home music was already playing when its switch went off, so the sound manager is asked to
  // check again before silence is expected.
  game->trelvoManager()->soundManager()->CheckStartStopMusic();
  EXPECT_EQ(Music(), "");
  Take(Kind::Play);
  Click(game->menuHome->bPlay.Get());
  // Lose is the state that gives both a jingle and a vibration in the test above, so one state
  // change covers both switches.
  game->StateMachine()->SetState(States::Lose);
  Frames(5);
  EXPECT_EQ(Music(), "");
  EXPECT_TRUE(sound->EventsOf(Kind::OneShot).empty());
  EXPECT_TRUE(haptics->played().empty());
}

}  // namespace
