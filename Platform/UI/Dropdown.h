#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Core/Color.h"
#include "Core/Ref.h"
#include "UI/Selectable.h"
#include "Core/Event.h"

namespace Engine {

class Reflector;

class GameObject;
class Image;
class Sprite;
class Text;

// A choice of one option. The caption shows the chosen option; a click opens
// a pop-up list of every option below the drop-down (above it when there is
// no room below), on top of everything else on its canvas, with a
// transparent blocker behind it: choosing an option sets the value and
// closes the list, a press anywhere else just closes it. The list is built
// from the settings below and the caption's font.
class Dropdown : public Selectable {
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;

    void Reflect(Reflector& r);
  };

  std::vector<OptionData> options;
  Ref<Text> captionText;
  Ref<Image> captionImage;
  // Raised with the new index when the value changes.
  Event<int> onValueChanged;

  // The look of the pop-up list. An item height of 0 uses the drop-down's.
  float itemHeight = 0;
  Color listColor = Color::White();
  Color itemColor = Color::White();
  Color selectedItemColor{0.8f, 0.8f, 0.8f, 1};
  Color itemTextColor = Color::Black();

  int value() const { return _value; }
  // Clamped to the options; the caption follows.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  // Shows the chosen option in the caption.
  void RefreshShownValue();

  bool IsExpanded() const;
  void Show();
  void Hide();
  // The pop-up list's object while it is shown (its items are its children,
  // in option order).
  GameObject* list() const;

  void OnPointerClick(const PointerEventData& e) override;

  std::string TypeName() const override { return "Dropdown"; }
  void Reflect(Reflector& r) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(int index, bool notify);
  void Choose(int index);

  int _value = 0;
  Ref<GameObject> _list;
  Ref<GameObject> _blocker;
};

}  // namespace Engine
