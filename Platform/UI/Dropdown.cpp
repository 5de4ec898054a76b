/*
 * Keeps the index of the chosen option, mirrors it in a caption, and builds the pop-up list anew
 * each time it opens. Every change by index goes through Set, which clamps, refreshes the caption
 * and then notifies. Show puts a blocker and the list under the root canvas, and their buttons
 * call back into Hide and Choose. The _list reference doubles as the open flag, so closing must
 * clear it.
 */
#include "UI/Dropdown.h"

#include <algorithm>

#include "App/Debug.h"
#include "Core/GameObject.h"
#include "UI/Button.h"
#include "UI/Canvas.h"
#include "UI/Image.h"
#include "UI/RectTransform.h"
#include "UI/Text.h"
#include "UI/UIReflect.h"

namespace Engine {

namespace {
RectTransform* CreateRect(const std::string& name, Transform* parent) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  return go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
}

void Close(Ref<GameObject>& ref) {
  if (GameObject* go = ref.Get()) {
    // Raycasts skip inactive objects, so the pop-up stops taking the pointer here, whenever
    // Destroy removes it.
    go->SetActive(false);
    Object::Destroy(go);
  }
  ref = nullptr;
}
}  // namespace

bool Dropdown::IsExpanded() const { return static_cast<bool>(_list); }
GameObject* Dropdown::list() const { return _list.Get(); }

void Dropdown::Set(int index, bool notify) {
  int count = static_cast<int>(options.size());
  // With no options the upper bound would be -1, below the lower one, which std::clamp does not
  // allow. With three options, index 7 becomes 2.
  index = count == 0 ? 0 : std::clamp(index, 0, count - 1);
  bool changed = index != _value;
  _value = index;
  RefreshShownValue();
  // Comes last because a listener may destroy this drop-down.
  if (changed && notify) onValueChanged.Invoke(_value);
}

void Dropdown::SetValue(int index) { Set(index, true); }
void Dropdown::SetValueWithoutNotify(int index) { Set(index, false); }

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  // Written directly rather than through Set, so clearing raises no onValueChanged even when the
  // value moves.
  _value = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  // The options vector is public and can shrink without Set clamping the index; the caption then
  // goes blank instead of reading past the end.
  bool has = _value >= 0 && _value < static_cast<int>(options.size());
  if (Text* caption = captionText.Get()) caption->text = has ? options[_value].text : std::string();
  if (Image* image = captionImage.Get()) {
    image->sprite = has ? options[_value].image : nullptr;
    image->SetEnabled(image->sprite != nullptr);
  }
}

void Dropdown::OnEnable() {
  Selectable::OnEnable();
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  // The list and blocker hang under the root canvas, not under this object, so disabling it would
  // leave them on screen.
  Hide();
  Selectable::OnDisable();
}

void Dropdown::OnPointerClick(const PointerEventData&) {
  if (!TakeClick()) return;
  if (IsExpanded())
    Hide();
  else
    Show();
}

void Dropdown::Choose(int index) {
  Ref<Dropdown> self(this);
  // Listeners run while the list is still open, so IsExpanded() is true inside them.
  SetValue(index);
  // A listener may have destroyed the drop-down, list and all.
  if (self) Hide();
}

void Dropdown::Show() {
  if (IsExpanded() || !IsInteractable()) return;
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas && gameObject()) canvas = gameObject()->GetComponentInParent<Canvas>();
  canvas = canvas ? canvas->rootCanvas() : nullptr;
  RectTransform* canvasRect = canvas ? canvas->rectTransform() : nullptr;
  RectTransform* self = rectTransform();
  if (!canvasRect || !self) {
    Debug::LogError("Dropdown cannot open its list: it is not on a canvas", this);
    return;
  }
  // The buttons below belong to the canvas and may outlive the drop-down, so they capture this
  // reference rather than a raw pointer.
  Ref<Dropdown> me(this);

  RectTransform* blocker = CreateRect("Blocker", canvasRect);
  blocker->SetAnchors({0, 0}, {1, 1});
  blocker->SetSizeDelta({0, 0});
  blocker->SetAnchoredPosition({0, 0});
  // Invisible, but still a raycast target by default, which is what lets it catch presses outside
  // the list.
  blocker->gameObject()->AddComponent<Image>()->color = Color::Clear();
  blocker->gameObject()->AddComponent<Button>()->onClick.AddListener([me] {
    if (Dropdown* d = me.Get()) d->Hide();
  });
  _blocker = blocker->gameObject();

  // Sizes in the canvas's units, whatever scales lie between the two.
  Vector3 selfScale = self->lossyScale(), canvasScale = canvasRect->lossyScale();
  // A drop-down at world scale 3 on a canvas at scale 2 gives 1.5, so a width of 100 becomes 150
  // canvas units.
  float sx = canvasScale.x != 0 ? selfScale.x / canvasScale.x : 1;
  float sy = canvasScale.y != 0 ? selfScale.y / canvasScale.y : 1;
  Rect r = self->rect();
  float width = r.width * sx;
  // A set itemHeight is already in canvas units; only the fallback needs scaling.
  float rowHeight = itemHeight > 0 ? itemHeight : r.height * sy;
  float height = rowHeight * static_cast<float>(options.size());
  Vector3 bottom = self->TransformPoint({r.center().x, r.yMin(), 0});
  Vector3 top = self->TransformPoint({r.center().x, r.yMax(), 0});
  // World y 0 is taken as the screen's bottom edge. With the bottom at 300, five rows of 40 and a
  // canvas scale of 2, 300 - 400 is negative and the list opens upwards.
  bool below = bottom.y - height * canvasScale.y >= 0;

  RectTransform* list = CreateRect("Dropdown List", canvasRect);
  // The pivot sits on the edge that touches the drop-down, so SetPosition pins that edge and the
  // list grows away from it.
  list->SetPivot(below ? Vector2{0.5f, 1} : Vector2{0.5f, 0});
  list->SetSizeDelta({width, height});
  list->SetPosition(below ? bottom : top);
  list->gameObject()->AddComponent<Image>()->color = listColor;
  _list = list->gameObject();

  const Text* caption = captionText.Get();
  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    RectTransform* item = CreateRect("Item " + std::to_string(i), list);
    item->SetAnchors({0, 1}, {1, 1});
    item->SetPivot({0.5f, 1});
    item->SetSizeDelta({0, rowHeight});
    // Measured down from the list's top edge: with rows of 40, row 2 starts at -80.
    item->SetAnchoredPosition({0, -rowHeight * static_cast<float>(i)});
    item->gameObject()->AddComponent<Image>()->color = i == _value ? selectedItemColor : itemColor;
    // The index is fixed at opening; if the options shrink meanwhile, Set clamps it.
    item->gameObject()->AddComponent<Button>()->onClick.AddListener([me, i] {
      if (Dropdown* d = me.Get()) d->Choose(i);
    });

    RectTransform* labelRect = CreateRect("Item Label", item);
    labelRect->SetAnchors({0, 0}, {1, 1});
    // 20 less than the row's width, since the anchors stretch across it.
    labelRect->SetSizeDelta({-20, 0});
    labelRect->SetAnchoredPosition({0, 0});
    Text* label = labelRect->gameObject()->AddComponent<Text>();
    label->text = options[i].text;
    label->supportRichText = false;
    label->alignment = TextAnchor::MiddleLeft;
    label->color = itemTextColor;
    label->raycastTarget = false;
    if (caption) {
      label->font = caption->font;
      label->fontSize = caption->fontSize;
      label->fontStyle = caption->fontStyle;
    }
  }
}

void Dropdown::Hide() {
  Close(_list);
  Close(_blocker);
}

void Dropdown::OptionData::Reflect(Reflector& r) {
  r.Field("text", text);
#if INKDOJO_UI_HAS_SPRITE
  r.Field("image", image);
#endif
}

void Dropdown::Reflect(Reflector& r) {
  Selectable::Reflect(r);
  r.Field("options", options);
  r.Field("captionText", captionText);
  r.Field("captionImage", captionImage);
  // Bound to the field itself, so a value written here skips Set's clamp and event; OnEnable
  // refreshes the caption.
  r.Field("value", _value);
  r.Field("itemHeight", itemHeight);
  r.Field("listColor", listColor);
  r.Field("itemColor", itemColor);
  r.Field("selectedItemColor", selectedItemColor);
  r.Field("itemTextColor", itemTextColor);
}

}  // namespace Engine
