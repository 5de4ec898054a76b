// The shipped scene in each language: authored labels and the texts the
// menus write follow the player's language, and no text lacks a translation.
#include "Frame/GameTexts.h"

#include <gmock/gmock.h>

#include "Core/Scene.h"
#include "Game/GameTest.h"
#include "I18n/I18nManager.h"

namespace {

using States = InkDojo::GameStateMachine::States;

// Loads the shipped scene and keeps the running game and its language manager. Both pointers
// belong to the loaded game and are valid only after LoadGame has run.
class GameTextsTest : public GameTesting::GameTest {
 protected:
  void LoadGame() {
    engine = std::make_unique<Engine::EngineLoop>();
    InkDojo::RegisterGameComponents();
    Trelvo::Corvane::TrelvoBootstrapper::ExecuteTrelvoManager();
    ASSERT_TRUE(engine->scenes().LoadScene("Game"));
    Frames(1);
    game = InkDojo::Game::Instance();
    ASSERT_NE(game, nullptr);
    i18n = game->trelvoManager()->i18nManager().Get();
    ASSERT_NE(i18n, nullptr);
  }
  std::string Label(const std::string& path) const {
    Engine::GameObject* go = engine->scenes().activeScene()->Find(path);
    return go && go->GetComponent<Engine::Text>() ? go->GetComponent<Engine::Text>()->text : "<none>";
  }
  InkDojo::Game* game = nullptr;
  Trelvo::Corvane::I18nManager* i18n = nullptr;
};

TEST_F(GameTextsTest, ScreensReadInEveryLanguageAndFollowAChangeAtOnce) {
  LoadGame();
  struct Case {
    const char* lang;
    const char* play;
    const char* stage;
    const char* retry;
    const char* results;  // after winning stage 1 with no gold
  };
  const Case cases[] = {
      {"FR", "JOUER", "NIVEAU 1", "RÉESSAYER",
       "<color=#FFFF00>0</color> PIÈCES D'OR GAGNÉES !\n<color=#FFFF00>NIVEAU 2</color> DÉBLOQUÉ !"},
      {"ES", "JUGAR", "NIVEL 1", "REINTENTAR",
       "¡HAS GANADO <color=#FFFF00>0</color> DE ORO!\n¡<color=#FFFF00>NIVEL 2</color> DESBLOQUEADO!"},
      {"DE", "SPIELEN", "LEVEL 1", "NOCHMAL",
       "<color=#FFFF00>0</color> GOLD VERDIENT!\n<color=#FFFF00>LEVEL 2</color> FREIGESCHALTET!"},
      // English reads exactly as the texts the menus have always written.
      {"EN", "PLAY", "STAGE 1", "RETRY",
       "<color=#FFFF00>0</color> GOLD EARNED!\n<color=#FFFF00>STAGE 2</color> UNLOCKED!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    // The previous round ended in Win, which raised the level to 2. Each round therefore returns
    // to Home, sets the level to 1 and has the menu write its texts again before the language
    // changes.
    game->StateMachine()->SetState(States::Home);
    Frames(1);
    game->dataManager()->SetLevel(1);
    game->menuHome->Display();
    i18n->SetLanguage(c.lang);  // while the home screen shows
    EXPECT_EQ(Label("Canvas/MenuHome/bPlay/Label"), c.play);
    EXPECT_EQ(Label("Canvas/MenuHome/tLevel"), c.stage);
    // Read without entering Lose: a change of language must reach the labels of menus that are not
    // the current one.
    EXPECT_EQ(Label("Canvas/MenuLose/bRetry/Label"), c.retry);
    // The title is the same in all four languages.
    EXPECT_EQ(Label("Canvas/MenuHome/tTitle"), "<color=#C8372D>Ink</color> Dojo");
    game->StateMachine()->SetState(States::Playing);
    EXPECT_EQ(Label("Canvas/MenuGame/tLevel"), c.stage);
    game->StateMachine()->SetState(States::Win);
    // Winning stage 1 unlocks stage 2, so the text names 2 though the round began at 1; the gold
    // is 0 because nothing was collected.
    EXPECT_EQ(Label("Canvas/MenuWin/tResults"), c.results);
  }
  // Looks over the log of the whole run, so an error in any of the four rounds fails the test.
  for (const auto& e : Engine::Debug::Captured()) EXPECT_NE(e.level, Engine::LogLevel::Error) << e.message;
}

}  // namespace
