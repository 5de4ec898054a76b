#include "Demo/DemoScene.h"

#include <cmath>
#include <memory>

#include "Core/GameObject.h"
#include "Core/Lifecycle.h"
#include "Core/Transform.h"
#include "Demo/DemoMotion.h"
#include "Render/Camera.h"
#include "Render/SortingGroup.h"
#include "Render/Sprite.h"
#include "Render/SpriteRenderer.h"
#include "Render/Texture2D.h"
#include "Sdl/SdlSpriteLoader.h"
#include "UI/Button.h"
#include "UI/Canvas.h"
#include "UI/CanvasScaler.h"
#include "UI/Dropdown.h"
#include "UI/EventSystem.h"
#include "UI/HorizontalLayoutGroup.h"
#include "UI/Image.h"
#include "UI/InputField.h"
#include "UI/RawImage.h"
#include "UI/RectTransform.h"
#include "UI/Slider.h"
#include "UI/Text.h"
#include "UI/Toggle.h"

namespace InkDojo {

using namespace Engine;

namespace {

constexpr Color PAPER{0.95f, 0.92f, 0.85f, 1};
constexpr Color INK{0.08f, 0.08f, 0.10f, 1};
constexpr Color VERMILION{0.78f, 0.22f, 0.18f, 1};
constexpr Color INDIGO{0.18f, 0.33f, 0.55f, 1};

struct Art {
  std::string root;
  std::shared_ptr<Sprite> Load(const std::string& name, Vector2 pivot = {0.5f, 0.5f}) const {
    return SdlSpriteLoader::LoadSprite(root + "/Sprites/" + name + ".svg", 100, pivot);
  }
};

SpriteRenderer* AddSprite(const std::string& name, std::shared_ptr<Sprite> sprite, Vector3 position, float scale,
                          int order, Transform* parent = nullptr) {
  auto* go = GameObject::Create(name, parent);
  go->transform()->localPosition = position;
  go->transform()->localScale = {scale, scale, 1};
  auto* r = go->AddComponent<SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->sortingOrder = order;
  return r;
}

RectTransform* AddRect(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
  auto* go = GameObject::CreateWith<RectTransform>(name, parent);
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->SetAnchors(anchor, anchor);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

Text* AddLabel(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
               const std::string& text, int fontSize, TextAnchor alignment, Color color = INK) {
  auto* label = AddRect(name, parent, anchor, position, size)->gameObject()->AddComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = color;
  label->raycastTarget = false;
  return label;
}

Image* AddPanel(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                Color color) {
  auto* image = AddRect(name, parent, anchor, position, size)->gameObject()->AddComponent<Image>();
  image->color = color;
  return image;
}

// A round dab with a soft rim: white, so each dab's colour tints it.
std::shared_ptr<Texture2D> MakeDab() {
  constexpr int SIZE = 32;
  auto tex = std::make_shared<Texture2D>(SIZE, SIZE);
  tex->name = "Dab";
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      float dx = (x + 0.5f) / SIZE * 2 - 1, dy = (y + 0.5f) / SIZE * 2 - 1;
      float d = std::sqrt(dx * dx + dy * dy);
      float t = std::clamp((1 - d) / 0.35f, 0.0f, 1.0f);
      tex->SetPixel(x, y, Color(1, 1, 1, t * t * (3 - 2 * t)));
    }
  tex->Apply();
  return tex;
}

void BuildWorld(const Art& art) {
  auto* cam = GameObject::Create(Camera::MAIN_NAME)->AddComponent<Camera>();
  cam->orthographicSize = 6.4f;
  cam->backgroundColor = PAPER;
  cam->transform()->localPosition = {0, 0, -10};

  AddSprite("Sun", art.Load("Sun"), {1.5f, 2.3f, 0}, 1.2f, -30);
  auto cloud = art.Load("Cloud");
  AddSprite("Cloud1", cloud, {-2.0f, 3.1f, 0}, 0.9f, -25)->gameObject()->AddComponent<DemoMotion>()->drift = 0.12f;
  AddSprite("Cloud2", cloud, {2.7f, 1.2f, 0}, 0.6f, -25)->gameObject()->AddComponent<DemoMotion>()->drift = -0.08f;
  AddSprite("Cloud3", cloud, {-0.4f, 1.9f, 0}, 0.45f, -28)->color = Color(1, 1, 1, 0.6f);
  AddSprite("Mountains", art.Load("Mountains", {0.5f, 0}), {0, -1.2f, 0}, 1.0f, -20);
  AddSprite("Floor", art.Load("Floor", {0.5f, 1}), {0, -1.2f, 0}, 1.0f, -10)->transform()->localScale = {1, 1.4f, 1};

  auto bamboo = art.Load("Bamboo", {0.5f, 0});
  for (int i = 0; i < 20; ++i) {
    bool left = i % 2 == 0;
    int k = i / 2;
    float x = (left ? -3.5f : 3.5f) + (left ? 1 : -1) * (k % 5) * 0.28f;
    float scale = 0.7f + 0.08f * ((i * 7) % 5);
    auto* r = AddSprite("Bamboo" + std::to_string(i), bamboo, {x, -2.6f + 0.1f * (k % 3), 0}, scale, k < 5 ? -15 : 5);
    r->flipX = k % 2 == 1;
    if (k < 5) r->color = Color(0.75f, 0.82f, 0.72f, 1);  // the far row, paler
  }

  auto fighter = art.Load("Fighter", {0.5f, 0});
  auto shadow = art.Load("Shadow");
  struct Spec {
    const char* name;
    float x;
    bool flip;
    Color gi;
  };
  const Spec fighters[] = {{"Kenji", -1.3f, false, Color(1, 1, 1, 1)}, {"Aiko", 1.3f, true, Color(0.7f, 0.8f, 1, 1)}};
  for (const auto& f : fighters) {
    auto* root = GameObject::Create(f.name);
    root->transform()->localPosition = {f.x, -2.5f, 0};
    root->AddComponent<SortingGroup>()->sortingOrder = 0;
    AddSprite("Shadow", shadow, {0, 0, 0}, 0.9f, -1, root->transform());
    auto* body = AddSprite("Body", fighter, {0, 0, 0}, 1.0f, 0, root->transform());
    body->flipX = f.flip;
    body->color = f.gi;
    root->AddComponent<DemoMotion>()->bob = 0.06f;
  }
}

void BuildOverlay() {
  auto* go = GameObject::CreateWith<RectTransform>("Canvas");
  go->AddComponent<Canvas>()->sortingOrder = 0;
  go->AddComponent<EventSystem>();
  auto* scaler = go->AddComponent<CanvasScaler>();
  scaler->matchWidthOrHeight = 0.5f;
  Transform* canvas = go->transform();

  AddLabel("tTitle", canvas, {0.5f, 1}, {0, -170}, {1100, 200}, "<color=#C8372D>Ink</color> Dojo", 150,
           TextAnchor::MiddleCenter)
      ->fontStyle = Text::FontStyle::Bold;
  AddLabel("tSubtitle", canvas, {0.5f, 1}, {0, -300}, {1100, 70}, "one finger, one brush, one fight", 48,
           TextAnchor::MiddleCenter, Color(0.3f, 0.3f, 0.32f, 1));

  // Health gauges for the two fighters: display-only sliders, mirrored.
  const struct {
    const char* name;
    float x;
    float value;
    Color color;
  } bars[] = {{"Kenji", -300, 0.8f, VERMILION}, {"Aiko", 300, 0.55f, INDIGO}};
  for (const auto& b : bars) {
    auto* back =
        AddPanel(std::string("sHealth") + b.name, canvas, {0.5f, 1}, {b.x, -430}, {520, 44}, Color(0, 0, 0, 0.55f));
    auto* fill = AddPanel("Fill", back->transform(), {0, 0}, {0, 0}, {0, 0}, b.color);
    auto* fillRect = static_cast<RectTransform*>(fill->transform());
    fillRect->SetAnchors({0, 0}, {1, 1});
    fillRect->SetOffsetMin({8, 8});
    fillRect->SetOffsetMax({-8, -8});
    auto* slider = back->gameObject()->AddComponent<Slider>();
    slider->interactable = false;
    slider->colors.disabledColor = Color::White();  // a gauge, not a greyed-out control
    slider->fillRect = fillRect;
    slider->direction = b.x < 0 ? Slider::Direction::RightToLeft : Slider::Direction::LeftToRight;
    slider->SetValue(b.value);
    AddLabel(std::string("tName") + b.name, canvas, {0.5f, 1}, {b.x, -500}, {520, 60}, b.name, 44,
             b.x < 0 ? TextAnchor::MiddleLeft : TextAnchor::MiddleRight);
  }

  // The brush stroke: dabs along an S curve, thick in the middle and thin at
  // both ends, each turned along the stroke.
  auto* stroke = AddRect("Stroke", canvas, {0, 0}, {0, 0}, {1248, 2688});
  stroke->SetPivot({0, 0});
  auto dab = MakeDab();
  for (int i = 0; i < DemoScene::DABS; ++i) {
    float t = static_cast<float>(i) / (DemoScene::DABS - 1);
    float x = 180 + 900 * t;
    float y = 1500 + 150 * std::sin(t * 6.2832f) * (1 - 0.3f * t);
    float dxdt = 900, dydt = 150 * 6.2832f * std::cos(t * 6.2832f) * (1 - 0.3f * t);
    float angle = std::atan2(dydt, dxdt) * 57.2958f;
    float pressure = std::sin(t * 3.1416f);
    float size = 8 + 44 * pressure * pressure * (3 - 2 * pressure);
    auto* rt = AddRect("Dab" + std::to_string(i), stroke, {0, 0}, {x, y}, {size * 1.6f, size});
    rt->SetLocalEulerAngles({0, 0, angle});
    auto* img = rt->gameObject()->AddComponent<RawImage>();
    img->texture = dab;
    img->color = Color(INK.r, INK.g, INK.b, 0.16f + 0.2f * pressure);
    img->raycastTarget = false;
  }

  // A panel below the fighters: rich text, then a row of widgets laid out
  // by a horizontal layout group.
  AddPanel("iPanel", canvas, {0.5f, 0}, {0, 470}, {1040, 420}, Color(1, 1, 1, 0.82f));
  AddPanel("iPanelEdge", canvas, {0.5f, 0}, {0, 674}, {1040, 12}, VERMILION);
  auto* rich = AddLabel("tRich", canvas, {0.5f, 0}, {0, 555}, {960, 200},
                        "Round <color=#2E548C>2</color> of 3: <color=#C8372D>Combo x3!</color>\n"
                        "Swipe to strike, tap to <color=#2E548C>guard</color>.",
                        54, TextAnchor::MiddleCenter);
  rich->lineSpacing = 1.15f;

  auto* row = AddRect("Row", canvas, {0.5f, 0}, {0, 360}, {960, 96});
  auto* layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  layout->spacing = 30;
  layout->childAlignment = TextAnchor::MiddleCenter;

  auto* nameBox = AddPanel("ifName", row, {0.5f, 0.5f}, {0, 0}, {300, 96}, Color(1, 1, 1, 1));
  auto* field = nameBox->gameObject()->AddComponent<InputField>();
  auto* typed = AddLabel("Text", nameBox->transform(), {0.5f, 0.5f}, {0, 0}, {270, 80}, "", 40, TextAnchor::MiddleLeft);
  auto* hint = AddLabel("Placeholder", nameBox->transform(), {0.5f, 0.5f}, {0, 0}, {270, 80}, "Your name", 40,
                        TextAnchor::MiddleLeft, Color(0.5f, 0.5f, 0.5f, 1));
  hint->fontStyle = Text::FontStyle::Italic;
  field->textComponent = typed;
  field->placeholder = hint;
  field->characterLimit = 12;

  auto* pick = AddPanel("ddLevel", row, {0.5f, 0.5f}, {0, 0}, {300, 96}, Color(0.93f, 0.90f, 0.82f, 1));
  auto* dropdown = pick->gameObject()->AddComponent<Dropdown>();
  dropdown->captionText =
      AddLabel("Label", pick->transform(), {0.5f, 0.5f}, {0, 0}, {270, 80}, "", 40, TextAnchor::MiddleCenter);
  dropdown->AddOptions({"Easy", "Normal", "Hard"});
  dropdown->SetValue(1);

  auto* toggleRoot = AddRect("tgSound", row, {0.5f, 0.5f}, {0, 0}, {300, 96});
  auto* box = AddPanel("Box", toggleRoot, {0, 0.5f}, {40, 0}, {64, 64}, Color(1, 1, 1, 1));
  auto* check = AddPanel("Check", box->transform(), {0.5f, 0.5f}, {0, 0}, {40, 40}, VERMILION);
  AddLabel("Label", toggleRoot, {0, 0.5f}, {190, 0}, {200, 80}, "Sound", 40, TextAnchor::MiddleLeft);
  auto* toggle = toggleRoot->gameObject()->AddComponent<Toggle>();
  toggle->targetGraphic = box;
  toggle->graphic = check;
  toggle->SetIsOn(true);

  auto* button = AddPanel("bFight", canvas, {0.5f, 0}, {0, 170}, {520, 150}, VERMILION);
  auto* fight = button->gameObject()->AddComponent<Button>();
  AddLabel("tFight", button->transform(), {0.5f, 0.5f}, {0, 0}, {520, 150}, "FIGHT", 80, TextAnchor::MiddleCenter,
           PAPER)
      ->fontStyle = Text::FontStyle::Bold;
  // Each click starts the next round in the panel's text.
  Ref<Text> richRef(rich);
  fight->onClick.AddListener([richRef, round = 2]() mutable {
    if (!richRef) return;
    round = round % 3 + 1;
    richRef->text = "Round <color=#2E548C>" + std::to_string(round) +
                    "</color> of 3: <color=#C8372D>Combo x3!</color>\nSwipe to strike, tap to "
                    "<color=#2E548C>guard</color>.";
  });
}

}  // namespace

void DemoScene::Build(const std::string& resourceRoot) {
  Lifecycle::CreationScope scope;
  Art art{resourceRoot};
  BuildWorld(art);
  BuildOverlay();
}

}  // namespace InkDojo
