/*
 * Taps and types through a whole UI scene to pin how the desktop keyboard's overlay edits an input
 * field. Focusing the field opens a keyboard request and shows the overlay; overlay keys and
 * queued physical input then both end up in the field's text. An edit closes by OK, Enter, Cancel,
 * a press elsewhere or the field being hidden, and the events recorded by the fixture tell these
 * endings apart. Queued input takes effect when a frame runs, so each test steps a frame before it
 * checks the result.
 */
#include "Services/DesktopKeyboardScreen.h"

#include <gmock/gmock.h>

#include "Core/GameObject.h"
#include "Core/Scene.h"
#include "Platform/UI/UITestSupport.h"
#include "Services/DesktopKeyboard.h"
#include "UI/Button.h"
#include "UI/InputField.h"
#include "UI/RectTransform.h"
#include "UI/RectTransformUtility.h"
#include "UI/Text.h"

using namespace Engine;
using ::testing::ElementsAre;

namespace EngineTesting {
namespace {

// An input field on a phone-sized screen, with the desktop keyboard drawing
// its overlay as the program has it.
class DesktopKeyboardScreenTest : public UITest {
 protected:
  void SetUp() override {
    // The base fixture comes first: the boxes and components below are built in the scene it
    // prepares.
    UITest::SetUp();
    Screen::SetResolution(360, 640);
    auto desktop = std::make_unique<DesktopKeyboard>();
    desktop->overlay = true;
    // Install takes over the ownership, so the plain pointer is taken beforehand; it serves the
    // tests until TearDown installs something else.
    keyboard = desktop.get();
    Keyboard::Install(std::move(desktop));
    // The box spans x 80 to 280 and y 500 to 540, so its centre is (180, 520), the point Focus
    // taps. Move one and the other must follow.
    auto* rt = Box("ifName", 80, 500, 200, 40);
    Add<Image>(rt);
    field = Add<InputField>(rt);
    field->textComponent = Add<Text>(Box("Text", rt, 0, 0, 200, 40));
    auto* hint = Add<Text>(Box("Placeholder", rt, 0, 0, 200, 40));
    hint->text = "Your name";
    field->placeholder = hint;
    field->characterLimit = 8;
    field->onSubmit.AddListener([this](const std::string& s) { events.push_back("submit:" + s); });
    field->onEndEdit.AddListener([this](const std::string& s) { events.push_back("end:" + s); });
  }
  void TearDown() override {
    // The keyboard leaves before the engine does; the fixture's pointer to it must not be used
    // from here on.
    Keyboard::Install(nullptr);
    UITest::TearDown();
  }
  // A tap on a part of the overlay, found by its path under the keyboard's root.
  void TapKey(const std::string& path) {
    auto at =
        RectTransformUtility::ScreenCenterOf(std::string(DesktopKeyboardScreen::OBJECT_NAME) + "/Overlay/" + path);
    // A failed assertion leaves this helper and not the test that called it, so the path is
    // printed to show which tap went missing.
    ASSERT_TRUE(at) << path;
    Tap(*at);
  }
  void Focus() { Tap({180, 520}); }
  // There may be no screen object yet, so the pointer is tested before its visibility.
  bool OverlayShown() const { return keyboard->screen() && keyboard->screen()->isVisible(); }

  DesktopKeyboard* keyboard = nullptr;
  InputField* field = nullptr;
  std::vector<std::string> events;
};

TEST_F(DesktopKeyboardScreenTest, KeysAndThePhysicalKeyboardTypeIntoTheFieldUntilOk) {
  field->SetText("Ai");
  field->contentType = InputField::ContentType::Password;
  Focus();
  ASSERT_TRUE(field->isFocused());
  // Checked before the first request is indexed; the reference taken next stays good as long as no
  // further keyboard is opened.
  ASSERT_EQ(keyboard->requests().size(), 1u);
  const KeyboardRequest& request = keyboard->requests()[0];
  EXPECT_EQ(request.text, "Ai");
  EXPECT_TRUE(request.secure);
  EXPECT_EQ(request.characterLimit, 8);
  EXPECT_EQ(request.placeholder, "Your name");
  EXPECT_TRUE(OverlayShown());
  EXPECT_EQ(keyboard->screen()->shownText(), "**") << "masked";

  // The text grows from "Ai" to "Aik", then shift makes the next key a capital: "AikO". The queued
  // "-7x" gives "AikO-7x", and backspace leaves "AikO-7".
  TapKey("Panel/Key_k");
  TapKey("Panel/bShift");
  TapKey("Panel/Key_o");
  engine->input().QueueText("-7x");
  // The queued text has to be consumed before the backspace tap, or the backspace would take off
  // the wrong character.
  Frames(1);
  TapKey("Panel/bBackspace");
  EXPECT_EQ(field->text(), "AikO-7");
  EXPECT_TRUE(field->isFocused()) << "presses on the keyboard keep the edit";
  TapKey("Panel/bSpace");
  // After the space the text has 7 of its 8 characters, so just the "l" of "long tail" still fits.
  engine->input().QueueText("long tail");
  Frames(1);
  EXPECT_EQ(field->text(), "AikO-7 l") << "cut to the field's limit";

  TapKey("Panel/bOk");
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(OverlayShown());
  // The submit event comes before the end event, and both carry the text as cut to the limit.
  EXPECT_THAT(events, ElementsAre("submit:AikO-7 l", "end:AikO-7 l"));
}

TEST_F(DesktopKeyboardScreenTest, CancelBringsTheTextBackAndAPressAroundTheKeyboardEndsTheEdit) {
  field->SetText("Kenji");
  Focus();
  // Both inputs are handled in one frame and in order: "Kenji" loses its last letter, then "Kenj"
  // becomes "Kenjo".
  engine->input().QueueKey(TextInputEvent::Kind::Backspace);
  engine->input().QueueText("o");
  Frames(1);
  EXPECT_EQ(field->text(), "Kenjo");
  TapKey("Panel/bCancel");
  EXPECT_EQ(field->text(), "Kenji") << "the text from before the edit";
  EXPECT_FALSE(OverlayShown());

  Focus();
  engine->input().QueueText("!");
  Frames(1);
  Tap({180, 600});  // the dimmed screen above the keyboard
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(OverlayShown());
  EXPECT_EQ(field->text(), "Kenji!") << "losing the focus keeps what was typed";
  // Neither Cancel nor a lost focus submits: each raises one end event, the first with the
  // restored text and the second with the typed one.
  EXPECT_THAT(events, ElementsAre("end:Kenji", "end:Kenji!"));

  Focus();
  engine->input().QueueKey(TextInputEvent::Kind::Enter);
  Frames(1);
  EXPECT_EQ(events.back(), "end:Kenji!") << "enter confirms as OK does";
  EXPECT_FALSE(OverlayShown());
}

// A window need not have a phone's proportions: every key stays whole on
// the screen, whatever its shape.
TEST_F(DesktopKeyboardScreenTest, EveryKeyIsOnTheScreenWhateverItsShape) {
  // From the phone shape of the fixture to a square and a wide screen, where height is the scarce
  // side.
  const Vector2 screens[] = {{360, 640}, {546, 1177}, {1080, 2340}, {700, 700}, {2340, 1080}};
  for (const Vector2& size : screens) {
    SCOPED_TRACE(::testing::Message() << size.x << "x" << size.y);
    Screen::SetResolution(static_cast<int>(size.x), static_cast<int>(size.y));
    Focus();
    ASSERT_TRUE(OverlayShown());
    GameObject* panel =
        engine->scenes().persistentScene()->Find(std::string(DesktopKeyboardScreen::OBJECT_NAME) + "/Overlay/Panel");
    ASSERT_NE(panel, nullptr);
    const std::vector<Button*> keys = panel->GetComponentsInChildren<Button>();
    // A fixed count, so that a key missing from the panel cannot slip through the loop below
    // unnoticed.
    ASSERT_EQ(keys.size(), 43u);
    for (Button* key : keys) {
      const Rect r = static_cast<RectTransform*>(key->transform())->worldRect();
      EXPECT_TRUE(r.xMin() >= 0 && r.xMax() <= size.x && r.yMin() >= 0 && r.yMax() <= size.y)
          << key->gameObject()->name << " at " << r.xMin() << ".." << r.xMax() << " x " << r.yMin() << ".." << r.yMax();
    }
    // Closes the overlay, so that the next size starts with a fresh edit.
    TapKey("Panel/bCancel");
    EXPECT_FALSE(OverlayShown());
  }
}

TEST_F(DesktopKeyboardScreenTest, HidingTheFieldClosesItsKeyboard) {
  Focus();
  ASSERT_TRUE(OverlayShown());
  field->gameObject()->SetActive(false);
  // The status is read after a frame has passed since the field was hidden.
  Frames(1);
  // The closed keyboard can still be reached through last(), which is how its final status is
  // read.
  EXPECT_EQ(keyboard->last()->status(), OnScreenKeyboard::Status::LostFocus);
  EXPECT_FALSE(OverlayShown());
}

}  // namespace
}  // namespace EngineTesting
