// Animator controller text: parsed, then run on a small rig (a root with a
// "Body" child that has a sprite renderer) while every parameter is set and
// every state is played.
#include "Anim/Animator.h"
#include "Anim/AnimatorController.h"
#include "Core/GameObject.h"
#include "FuzzWorld.h"
#include "Render/SpriteRenderer.h"

using InkDojo::Fuzzing::FuzzWorld;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto engine = FuzzWorld::NewEngine();
  auto controller =
      Engine::AnimatorController::FromText(FuzzWorld::Text(data, size), "Fuzz", "Anims/Fuzz.controller.json");
  if (!controller) return 0;
  Engine::GameObject* root = Engine::GameObject::Create("Rig");
  Engine::GameObject* body = Engine::GameObject::Create("Body", root->transform());
  body->AddComponent<Engine::SpriteRenderer>();
  auto* animator = root->AddComponent<Engine::Animator>();
  animator->controller = controller;
  animator->Rebind();
  FuzzWorld::Frames(*engine, 3);
  int value = 0;
  for (const auto& p : controller->parameters) {
    animator->SetTrigger(p.name);
    animator->SetInteger(p.name, ++value);
    animator->SetFloat(p.name, static_cast<float>(value) * 0.5f);
    animator->SetBool(p.name, value % 2 == 0);
    FuzzWorld::Frames(*engine, 2);
  }
  for (const auto& s : controller->states) {
    animator->Play(s.name, 0.5f);
    FuzzWorld::Frames(*engine, 2);
  }
  FuzzWorld::Frames(*engine, 10);
  return 0;
}
