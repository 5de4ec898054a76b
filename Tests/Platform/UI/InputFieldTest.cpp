/*
 * Types into a password-style field through the engine's input queue and checks its text, label,
 * placeholder, focus and events. The three listeners write to one log with a prefix each, so tests
 * can check the order between kinds of event as well as their content. Typing counts only while
 * the field has focus, which a tap on it gives and Enter or a press elsewhere takes away.
 */
#include "UI/InputField.h"

#include <gtest/gtest.h>

#include "Input/InputScript.h"
#include "Platform/UI/UITestSupport.h"
#include "UI/Button.h"
#include "UI/RectTransformUtility.h"
#include "UI/Text.h"

using namespace Engine;

namespace EngineTesting {
namespace {

class InputFieldTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    auto* rt = UITest::Box("ifPassword", 100, 100, 200, 40);
    Add<Image>(rt);
    field = Add<InputField>(rt);
    label = Add<Text>(UITest::Box("Text", rt, 0, 0, 200, 40));
    hint = Add<Text>(UITest::Box("Placeholder", rt, 0, 0, 200, 40));
    hint->text = "Enter password...";
    field->textComponent = label;
    field->placeholder = hint;
    field->onValueChanged.AddListener([this](const std::string& s) { events.push_back("changed:" + s); });
    field->onSubmit.AddListener([this](const std::string& s) { events.push_back("submit:" + s); });
    field->onEndEdit.AddListener([this](const std::string& s) { events.push_back("end:" + s); });
  }
  // Queues the text and runs the one frame that consumes it, so results can be checked right after
  // the call.
  void Type(const std::string& s) {
    engine->input().QueueText(s);
    Frames(1);
  }
  void Key(TextInputEvent::Kind k) {
    engine->input().QueueKey(k);
    Frames(1);
  }
  InputField* field = nullptr;
  Text* label = nullptr;
  Text* hint = nullptr;
  std::vector<std::string> events;
};

TEST_F(InputFieldTest, ScriptedTypingEditsAndEnterConfirms) {
  Type("ignored");  // not focused yet
  EXPECT_TRUE(hint->enabled());
  Tap({150, 120});
  EXPECT_TRUE(field->isFocused());
  Type("ab");
  engine->input().QueueText("ç");
  engine->input().QueueKey(TextInputEvent::Kind::Backspace);  // removes the whole two-byte letter
  engine->input().QueueText("c");
  // All three entries are handled in this single frame, in queued order and with a change event
  // each: "abç", "ab", "abc".
  Frames(1);
  EXPECT_EQ(field->text(), "abc");
  EXPECT_EQ(label->text, "abc");
  EXPECT_FALSE(hint->enabled());
  Key(TextInputEvent::Kind::Enter);
  EXPECT_FALSE(field->isFocused());
  Type("zzz");
  EXPECT_EQ(field->text(), "abc");
  // Enter reports the submit before the end of the edit, and text typed without focus leaves no
  // event.
  EXPECT_EQ(events, (std::vector<std::string>{"changed:ab", "changed:abç", "changed:ab", "changed:abc", "submit:abc",
                                              "end:abc"}));
}

TEST_F(InputFieldTest, TheInputScriptTypesIntoTheFieldItTapped) {
  auto script = InputScript::Parse(
      "f1 tap Canvas/ifPassword\n"
      "f2 type Trelvo Id\n"
      "f3 key backspace\n"
      "f3 type d!\n"
      "f4 key enter\n"
      "f5 key tab\n");
  script.SetResolver(RectTransformUtility::ScreenCenterOf);
  // Feeds the script before the engine reads its input, so a line for a frame acts in that same
  // frame. The script is held by reference and has to outlive the frames run here.
  engine->beforeInput = [&](int64_t frame, int64_t us) { script.Feed(engine->input(), frame, us); };
  Frames(4);
  // The backspace takes the "d" off "Trelvo Id" and the next line types "d!".
  EXPECT_EQ(field->text(), "Trelvo Id!");
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(events.back(), "end:Trelvo Id!");
  // The unknown key is on the script's sixth line; the five before it still work.
  EXPECT_TRUE(
      Debug::HasLogged(LogLevel::Error, "input script:6: unknown key 'tab' (backspace or enter); line skipped"));
}

TEST_F(InputFieldTest, LimitMaskingAndLosingFocus) {
  field->characterLimit = 4;
  field->contentType = InputField::ContentType::Password;
  Tap({150, 120});
  Type("se\ncré");  // a pasted newline is dropped
  Type("tXYZ");
  // Without the newline the first text is "secré", cut to four characters; the field is then full
  // and "tXYZ" adds nothing.
  EXPECT_EQ(field->text(), "secr");
  Frames(1);
  // Only the label is masked, one star per character; the field's own text stays readable.
  EXPECT_EQ(label->text, "****");
  EXPECT_FALSE(label->supportRichText);
  Tap({5, 5});  // a press elsewhere ends the edit
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(events.back(), "end:secr");
  // The field has lost focus, so the key must not shorten its text.
  Key(TextInputEvent::Kind::Backspace);
  EXPECT_EQ(field->text(), "secr");
  field->SetText("");
  Frames(1);
  EXPECT_TRUE(hint->enabled());
}

TEST_F(InputFieldTest, ANonInteractableFieldTakesNoFocus) {
  field->interactable = false;
  Tap({150, 120});
  Type("x");
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->text(), "");
}

// The press has already picked the button when the listener destroys it, so routing must cope with
// a target that vanishes midway.
TEST_F(InputFieldTest, EndingAnEditMayDestroyTheWidgetThatEndedIt) {
  auto* ok = UITest::Box("bPwdOk", 100, 20, 100, 40);
  Add<Image>(ok);
  Add<Button>(ok)->onClick.AddListener([] { ADD_FAILURE() << "the button was destroyed before its press"; });
  field->onEndEdit.AddListener([ok](const std::string&) { Object::DestroyImmediate(ok->gameObject()); });
  Tap({150, 120});
  Tap({150, 40});  // the press on the button ends the edit, which destroys the button
  EXPECT_FALSE(field->isFocused());
  // Ending an edit is reported even when nothing was typed.
  EXPECT_EQ(events.back(), "end:");
}

}  // namespace
}  // namespace EngineTesting
