/*
 * Exercises the desktop keyboard without any UI: a request opens a keyboard, typing reaches the
 * open one, and the first close settles its status. Text arrives either by direct calls or as a
 * frame's list of input events through Pump, which handles them in order.
 */
#include "Services/DesktopKeyboard.h"

#include <gtest/gtest.h>

namespace {

using Engine::DesktopKeyboard;
using Engine::KeyboardRequest;
using Status = Engine::OnScreenKeyboard::Status;

TEST(DesktopKeyboardTest, RecordsRequestsAndKeepsOneKeyboardOpen) {
  DesktopKeyboard keyboard;
  KeyboardRequest name;
  name.text = "Kenji";
  name.placeholder = "Your name";
  auto first = keyboard.Open(name);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->active());
  EXPECT_EQ(first->text(), "Kenji");

  auto second = keyboard.Open(KeyboardRequest{});
  EXPECT_EQ(first->status(), Status::LostFocus) << "opening another takes the focus away";
  keyboard.Type("Aiko");
  // Confirm and Cancel take no keyboard argument; they act on the one opened last.
  keyboard.Confirm();
  EXPECT_EQ(second->status(), Status::Done);
  keyboard.Cancel();
  EXPECT_EQ(second->status(), Status::Done) << "only the first close counts";
  keyboard.Type("late");
  EXPECT_EQ(second->text(), "Aiko") << "a closed keyboard takes no more typing";
  ASSERT_EQ(keyboard.requests().size(), 2u);
  EXPECT_EQ(keyboard.requests()[0].placeholder, "Your name");

  // An unavailable keyboard returns null, yet the request is still recorded, which makes the count
  // 3.
  keyboard.available = false;
  EXPECT_EQ(keyboard.Open(name), nullptr);
  EXPECT_EQ(keyboard.requests().size(), 3u);
}

TEST(DesktopKeyboardTest, TheCharacterLimitCountsCodePoints) {
  DesktopKeyboard keyboard;
  KeyboardRequest limited;
  limited.characterLimit = 3;
  auto k = keyboard.Open(limited);
  keyboard.Type("d\xC5\x8Dj\xC5\x8D");  // "dōjō": four code points, six bytes
  EXPECT_EQ(k->text(), "d\xC5\x8Dj");
  // Zero means no limit, not an empty text.
  limited.characterLimit = 0;
  auto unlimited = keyboard.Open(limited);
  keyboard.Type("any length at all");
  EXPECT_EQ(unlimited->text(), "any length at all");
}

TEST(DesktopKeyboardTest, TheFramesTypingGoesIntoTheOpenKeyboard) {
  using Kind = Engine::TextInputEvent::Kind;
  DesktopKeyboard keyboard;
  keyboard.Pump({{Kind::Text, "lost"}});  // nothing open: nothing happens
  KeyboardRequest request;
  request.text = "Ink";
  auto k = keyboard.Open(request);
  // "Ink" becomes "Ink Dojō"; backspace removes both bytes of the "ō", leaving "Ink Doj", and the
  // last event adds a plain "o".
  keyboard.Pump({{Kind::Text, " Doj\xC5\x8D"}, {Kind::Backspace, ""}, {Kind::Text, "o"}});
  EXPECT_EQ(k->text(), "Ink Dojo") << "backspace takes off a whole character";
  EXPECT_TRUE(k->active());
  // Enter closes the keyboard in the middle of the list, so the "!" behind it in the same frame is
  // dropped.
  keyboard.Pump({{Kind::Enter, ""}, {Kind::Text, "!"}});
  EXPECT_EQ(k->status(), Status::Done);
  EXPECT_EQ(k->text(), "Ink Dojo");
}

}  // namespace
