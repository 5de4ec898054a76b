#include "Anim/ParticleSystem.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "Core/GameObject.h"
#include "Core/Transform.h"
#include "Support/EngineTest.h"

using Engine::GameObject;
using Engine::ParticleSystem;

namespace {

class ParticleSystemTest : public EngineTesting::EngineTest {
 protected:
  ParticleSystem* MakeBurstSystem() {
    auto* ps = GameObject::Create("HitVFX")->AddComponent<ParticleSystem>();
    ps->duration = 1;
    ps->looping = false;
    ps->rateOverTime = 0;
    ps->bursts = {{0, 5}, {0.5f, 3}};
    ps->startLifetime = 0.3f;
    return ps;
  }
};

TEST_F(ParticleSystemTest, BurstsEmitOnTheirFrameAndParticlesLiveTheirLifetime) {
  ParticleSystem* ps = MakeBurstSystem();
  Frames(1);  // the burst at 0 fires on the first step
  ASSERT_EQ(ps->particleCount(), 5);
  EXPECT_FLOAT_EQ(ps->particles()[0].remainingLifetime(), 0.3f);
  Frames(29);
  EXPECT_EQ(ps->particleCount(), 5);
  EXPECT_NEAR(ps->particles()[0].remainingLifetime(), 0.01f, 1e-6f);
  Frames(1);  // age 0.30 s: gone
  EXPECT_EQ(ps->particleCount(), 0);
  Frames(18);  // t = 0.49
  EXPECT_EQ(ps->particleCount(), 0);
  Frames(1);  // t = 0.50: the second burst
  EXPECT_EQ(ps->particleCount(), 3);
  EXPECT_TRUE(ps->isPlaying());
  Frames(50);  // past the duration, not looping: emission ended and the last particles died
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);

  ps->Play();  // a finished system plays again from the start
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleSystemTest, AFinishedSystemStillStepsWhatEmitAndClearLeave) {
  // A finished system is passed over by the frame; what wakes it must be
  // stepped as before.
  ParticleSystem* ps = MakeBurstSystem();
  Frames(100);
  ASSERT_FALSE(ps->isPlaying());
  ps->Emit(2);  // by hand, while not playing: they age and die as any other
  Frames(17);
  ASSERT_EQ(ps->particleCount(), 2);
  EXPECT_NEAR(ps->particles()[0].remainingLifetime(), 0.13f, 1e-6f);
  Frames(13);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());

  ps->startLifetime = 2.0f;
  ps->Play();
  Frames(110);  // emission over after 1 s, its particles live on
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  ps->Clear();
  EXPECT_TRUE(ps->isPlaying());
  Frames(1);  // the next step sees nothing left
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, RateOverTimeLoopsAndStop) {
  auto* ps = GameObject::Create("Dust")->AddComponent<ParticleSystem>();
  ps->duration = 0.5f;
  ps->rateOverTime = 20;  // one every 0.05 s
  ps->bursts = {{0, 2}};
  ps->startLifetime = 10.0f;
  Frames(100);  // two cycles of 0.5 s: 2 + 10 each
  EXPECT_EQ(ps->particleCount(), 24);
  Frames(1);  // third cycle starts with its burst
  EXPECT_EQ(ps->particleCount(), 26);
  ps->Play();  // already emitting: no restart
  EXPECT_NEAR(ps->time(), 0.01f, 1e-6f);

  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  Frames(10);
  EXPECT_EQ(ps->particleCount(), 26);  // no new ones, old ones live on
  ps->Stop(true);
  EXPECT_FALSE(ps->IsAlive());

  ps->maxParticles = 4;
  ps->Emit(10);
  EXPECT_EQ(ps->particleCount(), 4);
}

TEST_F(ParticleSystemTest, SameSeedSameParticlesWithinTheirRanges) {
  auto run = [&](uint64_t seed) {
    engine->random().InitState(seed);
    auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    ps->shape = ParticleSystem::Shape::Circle;
    ps->shapeRadius = 2;
    ps->startSize = Engine::MinMaxFloat::Between(1, 2);
    ps->startSpeed = Engine::MinMaxFloat::Between(3, 4);
    ps->startLifetime = Engine::MinMaxFloat::Between(0.5f, 1);
    ps->Emit(20);
    return ps->particles();
  };
  auto a = run(7), b = run(7), c = run(8);
  ASSERT_EQ(a.size(), 20u);
  bool differs = false;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].size, b[i].size);
    differs |= !(a[i].position == c[i].position);
    EXPECT_LE(a[i].position.Magnitude(), 2.0f + 1e-5f);
    EXPECT_GE(a[i].size, 1.0f);
    EXPECT_LE(a[i].size, 2.0f);
    float speed = a[i].velocity.Magnitude();
    EXPECT_GE(speed, 3.0f - 1e-4f);
    EXPECT_LE(speed, 4.0f + 1e-4f);
    EXPECT_GE(a[i].startLifetime(), 0.5f);
    EXPECT_LE(a[i].startLifetime(), 1.0f);
  }
  EXPECT_TRUE(differs);
}

TEST_F(ParticleSystemTest, GravitySizeAndColourOverLifetime) {
  auto* ps = GameObject::Create("Drop")->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->shape = ParticleSystem::Shape::Cone;
  ps->shapeRadius = 0;  // straight up
  ps->startSpeed = 1.0f;
  ps->startLifetime = 1.0f;
  ps->gravityModifier = 1;
  ps->startColor = Engine::Color(1, 0.5f, 1, 1);
  ps->colorOverLifetimeEnabled = true;
  ps->colorOverLifetime = Engine::Gradient::Between(Engine::Color::White(), Engine::Color(1, 1, 1, 0));
  ps->sizeOverLifetimeEnabled = true;  // default: 1 down to 0
  ps->Emit(1);
  Frames(50);
  const Engine::Particle& p = ps->particles().at(0);
  EXPECT_NEAR(p.velocity.y, 1 - 9.81f * 0.5f, 1e-4f);
  EXPECT_NEAR(p.size, 0.5f, 1e-5f);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(p.color.g, 0.5f);
}

// The look (size and colour over lifetime) is worked out when someone reads
// the particles: read once after many steps, it must be the look read at
// every step, to the bit, for particles old and newly emitted alike.
TEST_F(ParticleSystemTest, TheLookIsTheSameHoweverSeldomItIsRead) {
  auto run = [&](bool readEveryFrame) {
    engine->random().InitState(11);
    auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    ps->rateOverTime = 40;
    ps->startLifetime = Engine::MinMaxFloat::Between(0.2f, 0.6f);
    ps->startSize = Engine::MinMaxFloat::Between(1, 2);
    ps->colorOverLifetimeEnabled = true;
    ps->colorOverLifetime = Engine::Gradient::Between(Engine::Color(1, 0, 0, 1), Engine::Color(0, 0, 1, 0));
    ps->sizeOverLifetimeEnabled = true;
    for (int f = 0; f < 45; ++f) {
      Frames(1);
      if (readEveryFrame) (void)ps->particles();
    }
    ps->Emit(3);  // after the last step: looked at age 0
    std::vector<Engine::Particle> out = ps->particles();
    Engine::Object::DestroyImmediate(ps->gameObject());
    return out;
  };
  const auto everyFrame = run(true), once = run(false);
  ASSERT_EQ(everyFrame.size(), once.size());
  ASSERT_GT(once.size(), 10u);
  for (size_t i = 0; i < once.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::bit_cast<uint32_t>(everyFrame[i].size), std::bit_cast<uint32_t>(once[i].size));
    EXPECT_EQ(everyFrame[i].color, once[i].color);
    EXPECT_LT(once[i].size, 2.0f);
  }
  EXPECT_FLOAT_EQ(once.back().color.a, 1.0f);
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheirSystemWorldOnesStay) {
  for (auto space : {ParticleSystem::SimulationSpace::Local, ParticleSystem::SimulationSpace::World}) {
    auto* ps = GameObject::Create("Trail")->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->simulationSpace = space;
    ps->shape = ParticleSystem::Shape::Cone;
    ps->shapeRadius = 0;
    ps->startSpeed = 0.0f;
    ps->transform()->SetPosition({5, 0, 0});
    ps->Emit(1);
    ps->transform()->SetPosition({8, 0, 0});
    Frames(1);
    float expected = space == ParticleSystem::SimulationSpace::Local ? 8.0f : 5.0f;
    EXPECT_FLOAT_EQ(ps->WorldPosition(ps->particles().at(0)).x, expected);
  }
}

TEST_F(ParticleSystemTest, DeactivatingClearsAndReactivatingReplays) {
  ParticleSystem* ps = MakeBurstSystem();
  Frames(1);
  ps->gameObject()->SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  ps->gameObject()->SetActive(true);
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 5);
}

}  // namespace
