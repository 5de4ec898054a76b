#pragma once

#include <functional>
#include <string>

#include "Core/Behaviour.h"
#include "Core/Ref.h"

namespace Engine {
class Button;
class Image;
}  // namespace Engine

namespace Trelvo::Corvane {

// One flag of the settings panel's language list. The panel binds the
// authored entry to "EN" and clones of it to the other languages.
class LangSelector : public Engine::Behaviour {
 public:
  Engine::Ref<Engine::Button> bLang;
  Engine::Ref<Engine::Image> icon;

  // Shows the flag of `lang`; a click then sets that language and calls
  // `onChoose`. Whatever the button did before is dropped.
  void Init(const std::string& lang, std::function<void()> onChoose);
  const std::string& lang() const { return _lang; }

  void Reflect(Engine::Reflector& r) override;

 private:
  void Choose(const std::function<void()>& onChoose);

  std::string _lang;
};

}  // namespace Trelvo::Corvane
