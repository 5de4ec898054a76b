// Input script text as --input reads it: parsed, then fed to a running
// engine frame by frame, with taps on paths resolved and typed text pumped
// into the keyboard.
#include "FuzzWorld.h"
#include "Input/InputScript.h"
#include "Services/Keyboard.h"

using InkDojo::Fuzzing::FuzzWorld;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto engine = FuzzWorld::NewEngine();
  Engine::InputScript script = Engine::InputScript::Parse(FuzzWorld::Text(data, size), "fuzz.txt");
  script.SetResolver([](const std::string& path) -> std::optional<Engine::Vector2> {
    if (path.empty() || path.size() % 2) return std::nullopt;
    return Engine::Vector2{static_cast<float>(path.size()), 10.0f};
  });
  engine->beforeInput = [&script, &engine](int64_t frame, int64_t realTimeUs) {
    script.Feed(engine->input(), frame, realTimeUs);
  };
  engine->afterFrame.push_back([&engine] { Engine::Keyboard::Current().Pump(engine->input().textEvents()); });
  for (int i = 0; i < 200 && !script.Finished(); ++i) engine->Step(0.05);
  // Whatever is left (far times and frames) is fed at the end of time.
  script.Feed(engine->input(), Engine::InputScript::NEVER - 1, Engine::InputScript::NEVER - 1);
  engine->beforeInput = nullptr;
  engine->Step(0.05);
  engine->afterFrame.clear();
  return 0;
}
