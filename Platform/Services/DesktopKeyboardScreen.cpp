/*
 * Builds a canvas of buttons once, hidden, and mirrors one shared keyboard object onto it. Presses
 * on the character keys leave the text line alone: they change the keyboard's own text, and Sync,
 * run from Show and twice a frame, copies that text to the label and hides the overlay once the
 * keyboard is no longer active. Create runs Build before it returns the screen, because Show only
 * fills in objects that Build made. The click handlers capture this, and their connections are
 * kept in _clicks.
 */
#include "Services/DesktopKeyboardScreen.h"

#include <cctype>

#include "App/EngineLoop.h"
#include "Core/GameObject.h"
#include "Services/OnScreenKeyboard.h"
#include "UI/Button.h"
#include "UI/Canvas.h"
#include "UI/CanvasScaler.h"
#include "UI/Image.h"
#include "UI/RectTransform.h"
#include "UI/Text.h"
#include "UI/Utf8.h"

namespace Engine {

namespace {

// Laid out for a phone's 360 x 640 points, as the other stand-ins are.
constexpr Vector2 REFERENCE{360, 640};
constexpr float PANEL_HEIGHT = 300;
constexpr float MARGIN = 6;
// Ten keys reach from 6 to 6 + 9 * 34.8 + 31 = 350.2, inside the 360 reference width, with gaps of
// 3.8 between them.
constexpr float KEY_PITCH = 34.8f;
constexpr float KEY_WIDTH = 31;
constexpr float KEY_HEIGHT = 40;
// Five rows fit the panel: their centres run from -88 to -88 - 4 * 46 = -272, so the last one ends
// at -292, above the bottom at -300.
constexpr float ROW_PITCH = 46;
constexpr float FIRST_ROW_Y = -88;  // centre of the first key row below the panel's top
constexpr Color INK{0.11f, 0.11f, 0.12f, 1};
constexpr Color PAPER{0.95f, 0.92f, 0.85f, 1};
constexpr Color KEY{1, 1, 1, 1};
constexpr Color MUTED{0.45f, 0.45f, 0.47f, 1};
constexpr Color RED{0.78f, 0.22f, 0.18f, 1};

// Four rows of ten; the last row's ends are the shift and backspace keys.
constexpr const char* ROWS[] = {"1234567890", "qwertyuiop", "asdfghjkl-", " zxcvbnm. "};

// With equal anchors `size` is the size itself; with stretched anchors it is added to the parent's
// extent, so a width of -12 leaves 6 free on each side.
GameObject* Node(GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                 Vector2 size) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent ? parent->transform() : nullptr);
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return go;
}

Image* Fill(GameObject* go, Color color) {
  auto* image = go->AddComponent<Image>();
  image->color = color;
  return image;
}

Text* Label(GameObject* go, const std::string& text, int size, Color color, TextAnchor alignment, bool bold) {
  auto* label = go->AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->alignment = alignment;
  label->fontStyle = bold ? Text::FontStyle::Bold : Text::FontStyle::Normal;
  // Typed text must read exactly as entered, so markup in it is not interpreted.
  label->supportRichText = false;
  // Labels lie on top of their key's image and must let the press through to it.
  label->raycastTarget = false;
  return label;
}

// The cast to unsigned char is needed because toupper is undefined for negative values. Digits and
// punctuation come back unchanged.
std::string Shifted(char c, bool shift) {
  return std::string(1, shift ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c);
}

}  // namespace

DesktopKeyboardScreen* DesktopKeyboardScreen::Create() {
  EngineLoop* engine = EngineLoop::Current();
  if (!engine) return nullptr;
  GameObject* root = GameObject::CreateWith<RectTransform>(OBJECT_NAME);
  engine->scenes().DontDestroyOnLoad(root);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = SORTING_ORDER;
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->referenceResolution = REFERENCE;
  // The whole reference area fits on any screen, so a window narrower than
  // a phone's 9:16 (or a 9:19.5 phone) still shows every key.
  scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
  auto* screen = root->AddComponent<DesktopKeyboardScreen>();
  screen->Build();
  return screen;
}

// x is the key's left edge and y its centre, below the panel's top. For the shift key, 6 + 31 / 2
// - 180 puts the centre 158.5 left of the panel's middle. Returns the label, so that Build can
// collect the letters.
Text* DesktopKeyboardScreen::AddKey(GameObject* panel, const std::string& name, const std::string& label, float x,
                                    float y, float width, bool accent, std::function<void()> onClick) {
  // x counts from the left of a reference-wide keyboard, centred on wider screens.
  GameObject* key = Node(panel, name, {0.5f, 1}, {0.5f, 1}, {x + width / 2 - REFERENCE.x / 2, y}, {width, KEY_HEIGHT});
  Fill(key, accent ? RED : KEY);
  auto* button = key->AddComponent<Button>();
  _clicks.push_back(button->onClick.Connect(std::move(onClick)));
  GameObject* text = Node(key, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  // Labels of several characters, such as "Cancel", take the smaller size to fit their key.
  return Label(text, label, label.size() > 1 ? 12 : 17, accent ? Color::White() : INK, TextAnchor::MiddleCenter, true);
}

void DesktopKeyboardScreen::Build() {
  GameObject* overlay = Node(gameObject(), "Overlay", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  _overlay = overlay;
  // The dimmed screen around the keyboard takes every other press.
  Fill(overlay, Color(0, 0, 0, 0.45f));
  _clicks.push_back(overlay->AddComponent<Button>()->onClick.Connect([this] {
    // Close only sets the keyboard's status; the overlay disappears at the next Sync.
    if (_keyboard) _keyboard->Close(OnScreenKeyboard::Status::LostFocus);
  }));

  // Anchored to the bottom edge and raised by half its height, so it covers 0 to 300 at full
  // screen width.
  GameObject* panel = Node(overlay, "Panel", {0, 0}, {1, 0}, {0, PANEL_HEIGHT / 2}, {0, PANEL_HEIGHT});
  Fill(panel, PAPER);  // a raycast target: presses between the keys stay on the keyboard
  GameObject* field = Node(panel, "Field", {0, 1}, {1, 1}, {0, -32}, {-2 * MARGIN, 40});
  Fill(field, KEY);
  GameObject* text = Node(field, "tText", {0, 0}, {1, 1}, {0, 0}, {-16, 0});
  _tText = Label(text, "", 17, INK, TextAnchor::MiddleLeft, false);

  for (int row = 0; row < 4; ++row) {
    const float y = FIRST_ROW_Y - row * ROW_PITCH;
    const std::string keys = ROWS[row];
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
      const float x = MARGIN + i * KEY_PITCH;
      const char c = keys[static_cast<size_t>(i)];
      // A space in ROWS is a placeholder, not a character to type: shift at the start of a row,
      // backspace elsewhere. The real space comes from bSpace.
      if (c == ' ' && i == 0) {
        AddKey(panel, "bShift", "Aa", x, y, KEY_WIDTH, false, [this] { ToggleShift(); });
      } else if (c == ' ') {
        AddKey(panel, "bBackspace", "DEL", x, y, KEY_WIDTH, false, [this] {
          if (_keyboard) _keyboard->Backspace();
        });
      } else {
        // c is copied into the handler but _shift is read at the press, so one handler types both
        // "q" and "Q".
        Text* label = AddKey(panel, std::string("Key_") + c, std::string(1, c), x, y, KEY_WIDTH, false,
                             [this, c] { TypeKey(Shifted(c, _shift)); });
        if (std::isalpha(static_cast<unsigned char>(c))) _letters.emplace_back(label);
      }
    }
  }
  const float y = FIRST_ROW_Y - 4 * ROW_PITCH;
  AddKey(panel, "bCancel", "Cancel", MARGIN, y, 90, false, [this] {
    if (_keyboard) _keyboard->Close(OnScreenKeyboard::Status::Canceled);
  });
  // The bottom row runs 6 to 96, 102 to 258 and 264 to 354, which keeps a gap of MARGIN between
  // its keys.
  AddKey(panel, "bSpace", "space", MARGIN + 96, y, 156, false, [this] { TypeKey(" "); });
  AddKey(panel, "bOk", "OK", MARGIN + 258, y, 90, true, [this] {
    if (_keyboard) _keyboard->Close(OnScreenKeyboard::Status::Done);
  });
  // Hidden last, when the whole tree exists; Sync turns it on for an active keyboard.
  overlay->SetActive(false);
}

// SetText applies the character limit, so with a limit of 3, "abc" plus "d" stays "abc".
void DesktopKeyboardScreen::TypeKey(const std::string& character) {
  if (_keyboard) _keyboard->SetText(_keyboard->text() + character);
}

void DesktopKeyboardScreen::ToggleShift() {
  _shift = !_shift;
  for (const Ref<Text>& label : _letters)
    if (Text* t = label.Get(); t && !t->text.empty()) t->text = Shifted(t->text[0], _shift);
}

// Syncing here brings the overlay up within the call instead of a frame later. A null or already
// closed keyboard hides it.
void DesktopKeyboardScreen::Show(std::shared_ptr<OnScreenKeyboard> keyboard) {
  _keyboard = std::move(keyboard);
  if (_shift) ToggleShift();
  Sync();
}

// Tells the state of the last Sync: a keyboard closed since then still counts as visible.
bool DesktopKeyboardScreen::isVisible() const { return _overlay && _overlay->activeSelf(); }

// Leaves out the cursor, which Sync adds for drawing only.
std::string DesktopKeyboardScreen::shownText() const {
  if (!_keyboard) return {};
  if (_keyboard->request().secure) return std::string(Utf8::Count(_keyboard->text()), '*');
  return _keyboard->text();
}

void DesktopKeyboardScreen::Sync() {
  const bool open = _keyboard && _keyboard->active();
  // Dropping a closed keyboard turns later presses into no-ops, since the handlers test _keyboard
  // first.
  if (!open) _keyboard.reset();
  if (GameObject* overlay = _overlay.Get(); overlay && overlay->activeSelf() != open) overlay->SetActive(open);
  Text* label = _tText.Get();
  if (!open || !label) return;
  const bool empty = _keyboard->text().empty();
  // A secure "abc" is drawn as "***|"; an empty text shows the placeholder unmasked and without
  // the cursor.
  label->text = empty ? _keyboard->request().placeholder : shownText() + "|";
  label->color = empty ? MUTED : INK;
}

// The early pass notices a keyboard closed from outside before presses are routed; the late one
// draws what this frame's presses changed.
void DesktopKeyboardScreen::Update() { Sync(); }
void DesktopKeyboardScreen::LateUpdate() { Sync(); }

}  // namespace Engine
