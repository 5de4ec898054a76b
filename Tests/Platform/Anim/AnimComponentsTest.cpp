/*
 * Checks that curves, animators and particle systems come out of JSON as working objects. The
 * tests that need assets write them first, load the prefab by its name without the extension,
 * instantiate it and compare the component fields, then step frames to see the components run.
 * Faults are counted through Errors(), so the tests on good data also prove that reading it logs
 * nothing.
 */
#include "Anim/AnimComponents.h"

#include <gtest/gtest.h>

#include "Anim/Animator.h"
#include "Anim/ParticleSystem.h"
#include "Core/Instantiator.h"
#include "Core/JsonReader.h"
#include "Core/JsonWriter.h"
#include "Core/Prefab.h"
#include "Platform/Core/ReflectFixtures.h"
#include "Resources/Resources.h"

using namespace Engine;

namespace {

using AnimComponentsTest = ReflectTesting::ResourceTest;

TEST_F(AnimComponentsTest, CurveReadsAndWritesKeysAsArrays) {
  AnimationCurve curve;
  JsonReader reader("Brush.prefab.json");
  // A key of two numbers gets zero tangents, so [0.5, 0.25] is written back below as
  // [0.5,0.25,0.0,0.0]. preWrapMode is not named here and is written as Clamp.
  reader.Read(Json::parse(R"({"keys": [[0, 0], [1, 1, 2, 0], [0.5, 0.25]], "postWrapMode": "PingPong"})"), curve);
  ASSERT_EQ(curve.length(), 3);
  EXPECT_EQ(curve.keys()[1].time, 0.5f);  // sorted on reading
  EXPECT_EQ(curve.keys()[2].inTangent, 2.0f);
  EXPECT_EQ(curve.postWrapMode, WrapMode::PingPong);
  EXPECT_EQ(JsonWriter().Write(curve).dump(),
            R"({"keys":[[0.0,0.0,0.0,0.0],[0.5,0.25,0.0,0.0],[1.0,1.0,2.0,0.0]],"preWrapMode":"Clamp",)"
            R"("postWrapMode":"PingPong"})");
  EXPECT_TRUE(Errors().empty());

  reader.Read(Json::parse(R"({"postWrapMode": "Loop"})"), curve);  // keys not named: kept
  EXPECT_EQ(curve.length(), 3);
}

TEST_F(AnimComponentsTest, PrefabBuildsAnimatorAndParticlesThenClonesThem) {
  Write("Anims/Flash.controller.json", R"({
    "parameters": [ {"name": "Hit", "type": "Trigger"} ],
    "clips": { "Flash": { "length": 0.2, "curves": [ {"path": "", "property": "localScale.x", "keys": [[0, 1], [0.2, 2]]} ] } },
    "states": [ {"name": "Rest"}, {"name": "Flash", "clip": "Flash", "transitions": [ {"to": "Rest", "hasExitTime": true} ]} ],
    "anyStateTransitions": [ {"to": "Flash", "conditions": [ {"parameter": "Hit"} ]} ] })");
  // startSize gives its range as one array, startSpeed as a value plus startSpeedMax, and
  // startLifetime as a single number, which leaves its max unset. With rateOverTime at 0,
  // particles can come only from the burst.
  Write("Fx.prefab.json", R"({ "name": "Fx", "components": [
    { "type": "Animator", "controller": { "asset": "Anims/Flash" }, "speed": 2 },
    { "type": "ParticleSystem", "duration": 1, "looping": false, "rateOverTime": 0, "startLifetime": 0.5,
      "startSize": [1, 2], "startSpeed": 3, "startSpeedMax": 4, "shape": "Circle", "shapeRadius": 0.5,
      "bursts": [ {"time": 0, "count": 4} ],
      "sizeOverLifetimeEnabled": true, "sizeOverLifetime": { "keys": [[0, 1], [1, 0]] },
      "colorOverLifetime": { "keys": [[0, 1, 1, 1, 1], [1, 1, 0, 0, 0]] } } ] })");
  auto prefab = Resources::Load<Prefab>("Fx");
  ASSERT_NE(prefab, nullptr);
  GameObject* fx = Instantiate(prefab);
  ASSERT_NE(fx, nullptr);
  EXPECT_TRUE(Errors().empty());
  auto* animator = fx->GetComponent<Animator>();
  auto* ps = fx->GetComponent<ParticleSystem>();
  ASSERT_NE(animator, nullptr);
  ASSERT_NE(ps, nullptr);
  ASSERT_NE(animator->controller, nullptr);
  EXPECT_EQ(animator->controller->name, "Flash");
  EXPECT_EQ(animator->speed, 2.0f);
  EXPECT_EQ(ps->startSize, MinMaxFloat::Between(1, 2));
  EXPECT_EQ(ps->startSpeed, MinMaxFloat::Between(3, 4));  // the older two-field form still reads
  EXPECT_FALSE(ps->startLifetime.max.has_value());
  EXPECT_EQ(ps->shape, ParticleSystem::Shape::Circle);
  ASSERT_EQ(ps->bursts.size(), 1u);
  EXPECT_EQ(ps->bursts[0].count, 4);
  // Green runs from 1 at time 0 to 0 at time 1, so halfway it is 0.5.
  EXPECT_FLOAT_EQ(ps->colorOverLifetime.Evaluate(0.5f).g, 0.5f);

  GameObject* copy = Instantiate(fx);
  auto* psCopy = copy->GetComponent<ParticleSystem>();
  EXPECT_EQ(psCopy->sizeOverLifetime, ps->sizeOverLifetime);
  EXPECT_EQ(psCopy->bursts[0].count, 4);
  EXPECT_EQ(psCopy->startSize.max, 2.0f);
  EXPECT_EQ(copy->GetComponent<Animator>()->controller, animator->controller);  // assets are shared

  // The burst is due at time 0, so the copy's four particles are there after a single frame.
  Frames(1);
  EXPECT_EQ(psCopy->particleCount(), 4);
  // Flash takes x from 1 to 2 in 0.2 s, so 0.1 s of clip time gives 1.5.
  animator->SetTrigger("Hit");
  Frames(6);  // enters Flash on the first frame, then 5 × 0.02 s at speed 2: halfway
  EXPECT_NEAR(fx->transform()->localScale().x, 1.5f, 1e-5f);
}

TEST_F(AnimComponentsTest, MissingControllerAssetIsOneLineAndAnIdleAnimator) {
  Write("Fx.prefab.json",
        R"({ "name": "Fx", "components": [ { "type": "Animator", "controller": { "asset": "Anims/Nope" } } ] })");
  GameObject* fx = Instantiate(Resources::Load<Prefab>("Fx"));
  ASSERT_NE(fx, nullptr);
  // Counted before any frame runs, so this one line comes from loading the prefab and must name
  // the asset that was not found.
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("Anims/Nope"), std::string::npos) << Errors()[0];
  Frames(2);
  EXPECT_EQ(fx->GetComponent<Animator>()->GetCurrentStateName(), "");
}

}  // namespace
