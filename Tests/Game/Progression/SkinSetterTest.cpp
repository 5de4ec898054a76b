/*
 * Checks which sprites a fighter wears for its upgrade levels. Three kinds of upgrade have three
 * sets each, and the set is chosen from the stored level when the component starts and again when
 * the player's upgrade event names that kind. Putting on a set shows its pieces, hides the plain
 * one where the set says so and may swap the hands. The tests compare the outcome as one short
 * string such as "H1 G2 A0-".
 */
#include "Progression/SkinSetter.h"

#include "Game/GameTest.h"
#include "Progression/BUpgrade.h"

namespace {

using InkDojo::SkinSet;
using InkDojo::SkinSetter;
using InkDojo::UpgradeType;

// A fighter with one piece per set (shown while worn) and one plain piece
// per upgrade (hidden while any set but the first is worn).
class SkinSetterTest : public GameTesting::GameTest {
 protected:
  void Start(const std::map<std::string, int>& levels = {}) {
    // Stored before the run starts, so the component finds these levels when it first dresses the
    // fighter.
    for (const auto& [name, level] : levels) Trelvo::Corvane::ADataManager::SetInt("UPG_LEVEL_" + name, level);
    StartRun();
    BuildScene(10, 3);
    Engine::Lifecycle::CreationScope batch;
    Engine::GameObject* fighter = player->gameObject();
    hands = Piece("Hands", true);
    for (const char* kind : {"Health", "Gold", "Attack"}) {
      plain[kind] = Piece(std::string(kind) + "Plain", true);
      // The set pieces start switched off and the plain ones on, so a set piece that is visible
      // was put on by the component.
      for (int i = 0; i < 3; ++i) pieces[kind].push_back(Piece(kind + std::to_string(i), false));
    }
    helmet = pieces["Health"][2];
    crest = pieces["Gold"][2];
    skins = fighter->AddComponent<SkinSetter>();
    skins->handsSprite = hands;
    auto sets = [&](const char* kind) {
      std::vector<SkinSet> out(3);
      for (int i = 0; i < 3; ++i) {
        out[i].display = {pieces[kind][i]};
        // Set 0 hides nothing, so the plain piece stays on beside it and shows as "-" in Worn.
        if (i > 0) out[i].hide = {plain[kind]};
      }
      return out;
    };
    skins->health = sets("Health");
    skins->gold = sets("Gold");
    skins->attack = sets("Attack");
    // Attack set 1 is the one set with its own hands; the others leave this empty.
    skins->attack[1].replaceHandsSprite = wrapped;
    // Reads as: the crest (gold set 2) is not put on while the helmet (health set 2) is showing.
    skins->incompatibleSkins = {{{crest}, helmet}};
  }
  Engine::SpriteRenderer* Piece(const std::string& name, bool on) {
    auto* r = Engine::GameObject::Create(name, player->transform())->AddComponent<Engine::SpriteRenderer>();
    r->SetEnabled(on);
    return r;
  }
  // Which pieces are on, as "H0 G1 A2" with the plain pieces as "-".
  std::string Worn() const {
    std::string out;
    // The kinds are listed by hand to fix the order H, G, A; walking the map would give Attack
    // first.
    for (const char* kind : {"Health", "Gold", "Attack"}) {
      if (!out.empty()) out += " ";
      out += kind[0];
      for (int i = 0; i < 3; ++i)
        if (pieces.at(kind)[i]->enabled()) out += std::to_string(i);
      if (plain.at(kind)->enabled()) out += "-";
    }
    return out;
  }
  void Buy(UpgradeType type, int level) {
    // The level has to be stored before the event is raised, because the event carries just the
    // type and the handler reads the level from the store. Nothing is paid here.
    Trelvo::Corvane::ADataManager::SetInt(InkDojo::BUpgrade::LevelKey(type), level);
    player->onUpgrade.Invoke(type);
  }

  SkinSetter* skins = nullptr;
  Engine::SpriteRenderer* hands = nullptr;
  Engine::SpriteRenderer* helmet = nullptr;
  Engine::SpriteRenderer* crest = nullptr;
  std::map<std::string, Engine::SpriteRenderer*> plain;
  std::map<std::string, std::vector<Engine::SpriteRenderer*>> pieces;
  // The tests compare this pointer with the one in the hands renderer, so it must be the same
  // sprite object and not another with the same name.
  std::shared_ptr<Engine::Sprite> wrapped = Engine::Sprite::Empty("HandWrapped");
};

TEST_F(SkinSetterTest, EveryFiveLevelsTheNextSetAndTheLastBeyond) {
  Start();
  Frames(1);
  EXPECT_EQ(Worn(), "H0- G0- A0-");
  struct Case {
    int level;
    const char* worn;
  };
  // The set is level / 5 in whole numbers, held at 2: level 9 gives 1, level 10 gives 2, and level
  // 40 would give 8 but stays at 2. Going back to level 0 has to take the set off and show the
  // plain piece again.
  for (const Case& c : {Case{4, "H0- G0- A0-"}, Case{5, "H1 G0- A0-"}, Case{9, "H1 G0- A0-"}, Case{10, "H2 G0- A0-"},
                        Case{40, "H2 G0- A0-"}, Case{0, "H0- G0- A0-"}}) {
    Buy(UpgradeType::HealthUp, c.level);
    EXPECT_EQ(Worn(), c.worn) << c.level;
  }
  // Level 50 would pick the last set for a kind that has one, so a wrong mapping of this type
  // would show up in the string.
  Buy(UpgradeType::LongerTimer, 50);
  EXPECT_EQ(Worn(), "H0- G0- A0-") << "the timer has no look";
}

TEST_F(SkinSetterTest, StartWearsTheStoredLevelsAndAPurchaseExchangesOnlyItsOwnSet) {
  Start({{"HealthUp", 5}, {"GoldEarningsUp", 12}, {"AttackUp", 4}});
  Frames(1);
  EXPECT_EQ(Worn(), "H1 G2 A0-");
  // Health and gold must stay as they are: the event names attack alone, and 5 / 5 moves it from
  // set 0 to set 1.
  Buy(UpgradeType::AttackUp, 5);
  EXPECT_EQ(Worn(), "H1 G2 A1");
  EXPECT_EQ(hands->sprite, wrapped);
  Buy(UpgradeType::AttackUp, 10);
  EXPECT_EQ(Worn(), "H1 G2 A2");
  EXPECT_EQ(hands->sprite, wrapped) << "a set without hands keeps the last ones";
}

TEST_F(SkinSetterTest, APieceGivesWayToItsReplacementWhenThatIsShownAsItIsPutOn) {
  // The helmet (health set 2) is on when the gold crest is put on.
  Start({{"HealthUp", 10}, {"GoldEarningsUp", 10}});
  Frames(1);
  EXPECT_EQ(Worn(), "H2 G A0-") << "the crest stays hidden, the belt is off";
  EXPECT_TRUE(Engine::Debug::HasLogged(Engine::LogLevel::Info, "True enabled? Health2"));

  // Without the helmet the crest goes on; a helmet put on later does not
  // take it off again.
  Buy(UpgradeType::HealthUp, 0);
  // The level is 10 already, but the event puts the gold set on again, and this time the helmet is
  // off. The rule is tested at the moment of putting on, not watched afterwards.
  Buy(UpgradeType::GoldEarningsUp, 10);
  EXPECT_EQ(Worn(), "H0- G2 A0-");
  EXPECT_TRUE(Engine::Debug::HasLogged(Engine::LogLevel::Info, "False enabled? Health2"));
  Buy(UpgradeType::HealthUp, 10);
  EXPECT_EQ(Worn(), "H2 G2 A0-");
}

}  // namespace
