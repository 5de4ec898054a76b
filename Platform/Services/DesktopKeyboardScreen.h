#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Behaviour.h"
#include "Core/Event.h"
#include "Core/Ref.h"

namespace Engine {

class GameObject;
class OnScreenKeyboard;
class Text;

// What the desktop keyboard stand-in draws while one of its keyboards is
// open: a modal overlay above everything else, with the typed text (masked
// for secure requests, the placeholder while empty), a key grid, Cancel and
// OK. A press on a key types into the keyboard, OK confirms it (Done),
// Cancel cancels it, and a press on the dimmed screen around the keyboard
// takes the focus away (LostFocus), as a tap outside a phone's keyboard
// does. A persistent root object; the overlay hides once the keyboard it
// shows has closed, whoever closed it.
class DesktopKeyboardScreen : public Behaviour {
 public:
  static constexpr const char* OBJECT_NAME = "DesktopKeyboard";
  static constexpr int SORTING_ORDER = 32000;

  // In the running engine, built and hidden; nullptr without one.
  static DesktopKeyboardScreen* Create();

  // Shows `keyboard` (replacing the one shown before).
  void Show(std::shared_ptr<OnScreenKeyboard> keyboard);
  bool isVisible() const;
  const std::shared_ptr<OnScreenKeyboard>& keyboard() const { return _keyboard; }
  // What the text line reads now.
  std::string shownText() const;

  // Before the event system, so a keyboard closed from outside is gone
  // before the next press is routed.
  int HookOrder() const override { return -9600; }
  std::string TypeName() const override { return "DesktopKeyboardScreen"; }

 protected:
  void Update() override;
  void LateUpdate() override;

 private:
  void Build();
  Text* AddKey(GameObject* panel, const std::string& name, const std::string& label, float x, float y, float width,
               bool accent, std::function<void()> onClick);
  void TypeKey(const std::string& character);
  void ToggleShift();
  void Sync();

  std::shared_ptr<OnScreenKeyboard> _keyboard;
  bool _shift = false;
  std::vector<Connection> _clicks;
  Ref<GameObject> _overlay;
  Ref<Text> _tText;
  // The letter keys' labels, relabelled by the shift key.
  std::vector<Ref<Text>> _letters;
};

}  // namespace Engine
