#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Anim/Animator.h"
#include "Anim/ParticleSystem.h"
#include "Core/GameObject.h"
#include "Core/Instantiator.h"
#include "Core/Prefab.h"
#include "Core/Scene.h"
#include "Core/Transform.h"
#include "Game/Resources/ArtShot.h"
#include "Render/Camera.h"
#include "Render/Screen.h"
#include "Render/SpriteRenderer.h"
#include "Resources/Resources.h"
#include "Support/EngineTest.h"
#include "UI/Image.h"

namespace {

using namespace Engine;

const std::filesystem::path SOURCE(INKDOJO_SOURCE_DIR);
const std::filesystem::path OUTPUT = std::filesystem::path(INKDOJO_BINARY_DIR) / "art";

constexpr const char* HAND = "Body/Torso/ArmFront/Forearm/Hand";
constexpr const char* HEAD = "Body/Torso/Head";

struct RigCase {
  const char* name;
  float facing;  // +1: faces right (the player); -1: faces left (the enemies)
  bool fadesOut;
  float size;  // over the fighter's
};

const RigCase RIGS[] = {
    {"Fighter", 1, false, 1}, {"Bandit", -1, true, 1},  {"Ronin", -1, true, 1},
    {"Ninja", -1, true, 1},   {"Oni", -1, true, 1.35f},
};

class RigsTest : public EngineTesting::EngineTest, public ::testing::WithParamInterface<RigCase> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    previousRoot = Resources::Root();
    Resources::ClearCache();
    Resources::SetRoot((SOURCE / "Src/Resources").string());
    ASSERT_TRUE(engine->scenes().LoadScene("Gallery"));
    Frames(1);
    Debug::ClearCaptured();
  }
  void TearDown() override {
    engine->render = nullptr;
    EngineTest::TearDown();
    Screen::Reset();
    Resources::ClearCache();
    Resources::SetRoot(previousRoot);
  }

  GameObject* Spawn(const std::string& name, Vector3 at) {
    auto prefab = Resources::Load<Prefab>("Prefabs/Rigs/" + name);
    if (!prefab) return nullptr;
    GameObject* go = Instantiate(prefab);
    go->transform()->SetLocalPosition(at);
    return go;
  }
  static Vector3 At(GameObject* rig, const char* path) { return rig->transform()->Find(path)->position(); }
  // The pose of `state` at `seconds` into it, written at once.
  static void Pose(GameObject* rig, const char* state, float seconds) {
    auto* a = rig->GetComponent<Animator>();
    a->Play(state, 0);
    a->Advance(static_cast<int64_t>(seconds * 1e6));
  }

  // The next frame into art/NAME under the build folder; INKDOJO_UPDATE_ART=1
  // copies it to docs/art/.
  void Save(int width, int height, const std::string& name) {
    auto path = OUTPUT / name;
    EXPECT_TRUE(ArtTesting::RenderWholeTarget(*engine, width, height, path.string()));
    if (std::getenv("INKDOJO_UPDATE_ART"))
      std::filesystem::copy_file(path, SOURCE / "docs/art" / name, std::filesystem::copy_options::overwrite_existing);
  }

  std::string previousRoot;
};

// The poses read as intended in the game's terms: the strike reaches toward
// the other side at the moment the hit lands (0.2 s after the trigger), the
// chop comes down from above the head, a hurt fighter recoils away, and a
// dead one ends lying on the ground (an enemy faded out as well).
TEST_P(RigsTest, TheMotionsReadAsStrikeRecoilAndFall) {
  const RigCase& c = GetParam();
  GameObject* rig = Spawn(c.name, {0, 0, 0});
  ASSERT_NE(rig, nullptr);
  auto* animator = rig->GetComponent<Animator>();
  ASSERT_TRUE(animator->IsInState("Idle"));
  Pose(rig, "Idle", 0);
  const Vector3 hand = At(rig, HAND), head = At(rig, HEAD);

  Pose(rig, "AttackA", 0.18f);
  EXPECT_GT((At(rig, HAND).x - hand.x) * c.facing, 0.4f) << "the lunge reaches toward the other side";

  Pose(rig, "AttackB", 0.1f);
  const Vector3 raised = At(rig, HAND);
  EXPECT_GT(raised.y, At(rig, HEAD).y) << "the chop starts above the head";
  Pose(rig, "AttackB", 0.19f);
  EXPECT_LT(At(rig, HAND).y, raised.y - 0.5f);
  EXPECT_GT((At(rig, HAND).x - hand.x) * c.facing, 0.3f);

  Pose(rig, "Hurt", 0.1f);
  EXPECT_LT((At(rig, HEAD).x - head.x) * c.facing, -0.15f) << "the head snaps away from the blow";
  EXPECT_LT(rig->transform()->Find("Body/Torso")->gameObject()->GetComponent<SpriteRenderer>()->color().g, 0.6f)
      << "and flashes red";

  Pose(rig, "Dead", 0);
  EXPECT_LT(At(rig, HEAD).y, 0.85f * c.size) << "lying down";
  float alpha = rig->transform()->Find("Body/Torso")->gameObject()->GetComponent<SpriteRenderer>()->color().a;
  EXPECT_EQ(alpha, c.fadesOut ? 0.0f : 1.0f);
  EXPECT_EQ(Debug::CountLogged(LogLevel::Warning), 0u);
  EXPECT_EQ(Debug::CountLogged(LogLevel::Error), 0u);
}

// What the damage code drives: "Attack" with "AttackType" 1 plays the second
// variant and any other value the first; "Hurt" interrupts; each returns to
// Idle when its clip ends; "Death" ends in Dead, which stays put while more
// hits and deaths arrive (a fighter struck again at 0 hit points).
TEST_P(RigsTest, TriggersDriveTheFightStates) {
  GameObject* rig = Spawn(GetParam().name, {0, 0, 0});
  ASSERT_NE(rig, nullptr);
  auto* a = rig->GetComponent<Animator>();
  struct Step {
    const char* trigger;
    int attackType;
    const char* state;
  };
  for (const Step& s : {Step{"Attack", 1, "AttackB"}, Step{"Attack", 0, "AttackA"}, Step{"Attack", 3, "AttackA"},
                        Step{"Hurt", 0, "Hurt"}}) {
    a->SetTrigger(s.trigger);
    a->SetInteger("AttackType", s.attackType);
    Frames(1);
    EXPECT_TRUE(a->IsInState(s.state)) << s.trigger << " " << s.attackType << " -> " << a->GetCurrentStateName();
    Frames(100);  // every fight clip is shorter than a second
    EXPECT_TRUE(a->IsInState("Idle")) << s.state << " -> " << a->GetCurrentStateName();
  }
  a->SetTrigger("Attack");
  Frames(10);
  a->SetTrigger("Hurt");
  Frames(1);
  EXPECT_TRUE(a->IsInState("Hurt")) << "a hit interrupts an attack";

  a->SetTrigger("Hurt");
  a->SetTrigger("Death");
  Frames(1);
  EXPECT_TRUE(a->IsInState("Death"));
  for (int i = 0; i < 5; ++i) {
    Frames(60);
    a->SetTrigger("Hurt");
    a->SetTrigger("Death");
  }
  Frames(60);
  EXPECT_TRUE(a->IsInState("Dead")) << a->GetCurrentStateName();
  EXPECT_EQ(Debug::CountLogged(LogLevel::Warning), 0u);
}

INSTANTIATE_TEST_SUITE_P(Rigs, RigsTest, ::testing::ValuesIn(RIGS),
                         [](const auto& info) { return std::string(info.param.name); });

// A sheet per rig: its clips in rows (Idle, AttackA, AttackB, Hurt, Death),
// five moments of each, written to art/motion-NAME.png for looking at.
TEST_F(RigsTest, MotionSheetsRender) {
  const char* states[] = {"Idle", "AttackA", "AttackB", "Hurt", "Death"};
  const float times[][5] = {{0, 0.3f, 0.6f, 0.9f, 1.2f},
                            {0, 0.08f, 0.17f, 0.27f, 0.38f},
                            {0, 0.1f, 0.19f, 0.28f, 0.4f},
                            {0, 0.06f, 0.16f, 0.25f, 0.34f},
                            {0, 0.12f, 0.4f, 0.55f, 1.2f}};
  for (const RigCase& c : RIGS) {
    std::vector<GameObject*> roots, animated;
    const float dx = 3.2f * c.size, dy = 4.6f * c.size, y0 = -200;
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 5; ++col) {
        GameObject* rig = Spawn(c.name, {col * dx, y0 - row * dy, 0});
        ASSERT_NE(rig, nullptr);
        Pose(rig, states[row], times[row][col]);
        roots.push_back(rig);
        animated.push_back(rig);
        if (row == 1 || row == 2) {  // the strike effect as the damage code fires it
          GameObject* fx = rig->transform()->Find(row == 1 ? "Fx/AttackA" : "Fx/AttackB")->gameObject();
          fx->SetActive(true);
          Pose(fx, "Show", times[row][col]);
          animated.push_back(fx);
        }
      }
    Scene* scene = engine->scenes().activeScene();
    Transform* cam = scene->Find(Camera::MAIN_NAME)->transform();
    cam->SetLocalPosition({2 * dx, y0 - 2 * dy + 1.7f, -10});
    cam->gameObject()->GetComponent<Camera>()->orthographicSize = 2.5f * dy;
    const int width = static_cast<int>(5 * dx * 60 / c.size), height = static_cast<int>(5 * dy * 60 / c.size);
    for (GameObject* go : animated) go->GetComponent<Animator>()->SetEnabled(false);  // hold the poses
    Save(width, height, std::string("motion-") + c.name + ".png");
    for (GameObject* rig : roots) Object::DestroyImmediate(rig);
  }
}

// The effects every rig carries: a splash bursts only when played and is
// gone within a second; a strike effect shows only after "Attack", peaks as
// the blow lands (0.2 s) and hides again; the bar flash likewise on "Hit".
// The sheet art/effects.png shows each at five ages.
TEST_F(RigsTest, EffectsPlayOnlyWhenFiredAndRenderAtFiveAges) {
  const char* splashes[] = {"Prefabs/Rigs/Fx/HitSplash", "Prefabs/Rigs/Fx/DeathSplash"};
  const char* strikes[] = {"Prefabs/Rigs/Fx/StrikeThrust", "Prefabs/Rigs/Fx/StrikeArc"};
  const int ages[] = {3, 10, 17, 26, 40};  // frames of 10 ms
  const float y0 = -300;
  std::vector<ParticleSystem*> splash[2];
  std::vector<Animator*> strike[2];
  std::vector<Animator*> flash;
  for (int col = 0; col < 5; ++col) {
    for (int k = 0; k < 2; ++k) {
      GameObject* s = Instantiate(Resources::Load<Prefab>(splashes[k]));
      s->transform()->SetLocalPosition({col * 2.0f, y0 - k * 2.0f, 0});
      splash[k].push_back(s->GetComponent<ParticleSystem>());
      GameObject* a = Instantiate(Resources::Load<Prefab>(strikes[k]));
      a->transform()->SetLocalPosition({col * 2.0f, y0 - 4 - k * 1.8f, 0});
      strike[k].push_back(a->GetComponent<Animator>());
    }
    GameObject* bar = Instantiate(Resources::Load<Prefab>("Prefabs/Rigs/HealthBar"));
    bar->transform()->SetLocalPosition({col * 2.0f, y0 - 7.4f, 0});
    GameObject* f = bar->transform()->Find("Bar/Flash")->gameObject();
    f->SetActive(true);
    flash.push_back(f->GetComponent<Animator>());
  }
  Frames(5);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(splash[k][0]->particleCount(), 0) << "no splash before it is played";
    EXPECT_EQ(strike[k][0]->transform()->Find("Slash")->gameObject()->GetComponent<SpriteRenderer>()->color().a, 0);
  }
  // Fire each column so that it is ages[col] frames old at the end.
  for (int frame = 40; frame > 0; --frame) {
    for (int col = 0; col < 5; ++col)
      if (ages[col] == frame) {
        for (int k = 0; k < 2; ++k) {
          splash[k][col]->Play();
          strike[k][col]->SetTrigger("Attack");
        }
        flash[col]->SetTrigger("Hit");
      }
    Frames(1);
  }
  EXPECT_EQ(splash[0][0]->particleCount(), 16);
  auto alpha = [](Animator* a) {
    return a->transform()->Find("Slash")->gameObject()->GetComponent<SpriteRenderer>()->color().a;
  };
  EXPECT_GT(alpha(strike[0][2]), 0.8f) << "the strike shows as the blow lands";
  EXPECT_LT(alpha(strike[0][0]), 0.1f);
  EXPECT_GT(flash[0]->GetComponent<Image>()->color.a, 0.5f);

  Scene* scene = engine->scenes().activeScene();
  Transform* cam = scene->Find(Camera::MAIN_NAME)->transform();
  cam->SetLocalPosition({4, y0 - 3.6f, -10});
  cam->gameObject()->GetComponent<Camera>()->orthographicSize = 4.6f;
  Save(1000, 920, "effects.png");

  Frames(100);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(splash[k][4]->particleCount(), 0) << "a splash is gone within a second";
    EXPECT_EQ(alpha(strike[k][4]), 0);
  }
  EXPECT_EQ(flash[4]->GetComponent<Image>()->color.a, 0);
  EXPECT_EQ(Debug::CountLogged(LogLevel::Warning), 0u);
  EXPECT_EQ(Debug::CountLogged(LogLevel::Error), 0u);
}

}  // namespace
