/*
 * Synthetic SDL events are pushed into SDL's own queue, translated by the window backend and read
 * back as engine input, pauses and quit requests. Most tests push events through the fixture's
 * helpers and then call Pump, which hands the queue to the engine and runs one frame; nothing
 * pushed is visible before that. The window also sets the global Screen size, which the fixture
 * puts back afterwards. The last test replaces the portrait window with a landscape one, where
 * side bars shift the pointer.
 */
#include "Sdl/SdlWindowBackend.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Audio/AudioClip.h"
#include "Audio/AudioSystem.h"
#include "Audio/SdlAudioBackend.h"
#include "Core/Behaviour.h"
#include "Core/GameObject.h"
#include "Render/Screen.h"
#include "Support/EngineTest.h"
#include "UI/Button.h"
#include "UI/Canvas.h"
#include "UI/EventSystem.h"
#include "UI/Image.h"
#include "UI/RectTransform.h"

namespace {

using namespace Engine;

// Keeps the callbacks in the order they came, so a test can compare the whole sequence and notice
// a doubled or missing one.
class PauseRecorder : public Behaviour {
 public:
  std::vector<std::string> events;

 protected:
  void OnApplicationPause(bool paused) override { events.push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { events.push_back("quit"); }
};

// SDL's dummy video driver gives a real window object and renderer without a
// display, so the event handling is tested with synthetic events.
class SdlWindowBackendTest : public EngineTesting::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // SDL picks its video driver when video is initialised, so this has to be set before the
    // window is made.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlWindowBackend::Options o;
    o.width = 300;
    o.height = 600;
    window = std::make_unique<SdlWindowBackend>(o);
    // A skip here leaves out the test body, but TearDown still runs.
    if (!window->ok()) GTEST_SKIP() << "SDL has no dummy video driver here";
  }
  void TearDown() override {
    window.reset();
    EngineTest::TearDown();
    // The window gave Screen its own size, which must not leak into the next test.
    Screen::Reset();
  }
  void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    // SDL copies the event into its queue, so the local one may go out of scope.
    SDL_PushEvent(&e);
  }
  // Motion and button events are different members of the SDL_Event union, so the type decides
  // which fields are filled. A `which` of SDL_TOUCH_MOUSEID marks a mouse event that SDL made out
  // of a touch.
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
      e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT, e.button.which = which;
    }
    Push(e);
  }
  void Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    Push(e);
  }
  void Pump() {
    window->PumpEvents(*engine);
    Frames(1);
  }

  std::unique_ptr<SdlWindowBackend> window;
};

TEST_F(SdlWindowBackendTest, TheMouseDrivesThePointerWithTheOriginAtTheBottomLeft) {
  EXPECT_EQ(Screen::width(), 300);
  EXPECT_EQ(Screen::height(), 600);
  Mouse(SDL_MOUSEBUTTONDOWN, 30, 100);
  Pump();
  Input& input = engine->input();
  EXPECT_TRUE(input.GetPointerDown());
  // SDL counts y from the top and the engine from the bottom: 600 - 100 = 500.
  EXPECT_EQ(input.pointerPosition(), Vector2(30, 500));
  Mouse(SDL_MOUSEMOTION, 40, 590);
  Pump();
  EXPECT_TRUE(input.GetPointer());
  EXPECT_EQ(input.pointerPosition(), Vector2(40, 10));
  // Touches arrive again as synthetic mouse events: those are ignored.
  Mouse(SDL_MOUSEBUTTONUP, 0, 0, SDL_TOUCH_MOUSEID);
  Pump();
  // Still held: the release above carried the touch id and was dropped.
  EXPECT_TRUE(input.GetPointer());
  Mouse(SDL_MOUSEBUTTONUP, 40, 590);
  Pump();
  EXPECT_TRUE(input.GetPointerUp());
}

TEST_F(SdlWindowBackendTest, OnlyTheFirstFingerDrivesThePointer) {
  auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  };
  finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
  finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger is ignored
  Pump();
  EXPECT_TRUE(engine->input().GetPointerDown());
  // Finger positions are fractions of the window: 0.5 * 300 = 150 across and 600 - 0.25 * 600 =
  // 450 up.
  EXPECT_EQ(engine->input().pointerPosition(), Vector2(150, 450));
  finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
  Pump();
  // The second finger's release must not end the first finger's press.
  EXPECT_TRUE(engine->input().GetPointer());
  finger(SDL_FINGERUP, 7, 0.1f, 0.5f);
  Pump();
  EXPECT_TRUE(engine->input().GetPointerUp());
  // The release moves the pointer as well: 0.1 * 300 = 30 and 600 - 0.5 * 600 = 300.
  EXPECT_EQ(engine->input().pointerPosition(), Vector2(30, 300));
}

TEST_F(SdlWindowBackendTest, TypingBackspaceAndEnterReachTheTextInput) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "K\xc3\xa9");
  Push(text);
  for (SDL_Keycode key : {SDLK_BACKSPACE, SDLK_a, SDLK_RETURN}) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    Push(e);
  }
  Pump();
  const auto& events = engine->input().textEvents();
  // Four events went in and three come out: the A key adds nothing, because letters arrive through
  // SDL_TEXTINPUT and would otherwise be typed twice.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, TextInputEvent::Kind::Text);
  EXPECT_EQ(events[0].text, "K\xc3\xa9");
  EXPECT_EQ(events[1].kind, TextInputEvent::Kind::Backspace);
  EXPECT_EQ(events[2].kind, TextInputEvent::Kind::Enter);
}

TEST_F(SdlWindowBackendTest, FocusLossAndMinimisePauseAndClosingQuits) {
  auto* rec = GameObject::Create("Recorder")->AddComponent<PauseRecorder>();
  // The sound pauses with the game: silent, its voices held where they were.
  auto mixer = SdlAudioBackend::OpenSilent(100);
  // Taken before the move below: the AudioSystem then owns the backend, and this pointer is good
  // only while `audio` lives.
  SdlAudioBackend* sound = mixer.get();
  AudioSystem audio(std::move(mixer));
  auto clip = std::make_shared<AudioClip>("Tone", std::vector<int16_t>(1000, 8000), 1, 100);
  VoiceRequest request;
  request.clip = clip;
  const VoiceId voice = sound->Play(request);
  // Ten frames of two interleaved channels.
  std::vector<float> mix(2 * 10);
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Pump();
  EXPECT_TRUE(audio.paused());
  sound->RenderSamples(mix.data(), 10);
  EXPECT_EQ(*std::max_element(mix.begin(), mix.end()), 0.0f);
  EXPECT_EQ(sound->Position(voice), 0.0);
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  Pump();
  EXPECT_FALSE(audio.paused());
  sound->RenderSamples(mix.data(), 10);
  EXPECT_GT(*std::max_element(mix.begin(), mix.end()), 0.0f);
  // Ten frames at 100 a second are 0.1 s, counted from 0 because the paused render did not advance
  // the voice.
  EXPECT_DOUBLE_EQ(sound->Position(voice), 0.1);
  Window(SDL_WINDOWEVENT_MINIMIZED);
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);  // still minimised: stays paused
  Pump();
  EXPECT_TRUE(engine->paused());
  EXPECT_TRUE(audio.paused());
  Window(SDL_WINDOWEVENT_RESTORED);
  Pump();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  Pump();
  EXPECT_TRUE(engine->quitRequested());
  // Minimising gives one pause, and the focus gained while minimised adds no resume, so there are
  // exactly two pairs before the quit.
  EXPECT_EQ(rec->events, (std::vector<std::string>{"pause", "resume", "pause", "resume", "quit"}));
}

TEST_F(SdlWindowBackendTest, ALandscapeWindowMapsThePointerIntoItsCentredPortraitPicture) {
  // Without this the new window would be built while the old one still lives, and the old one's
  // destructor would run last.
  window.reset();
  SdlWindowBackend::Options o;
  o.width = 600;
  o.height = 300;
  window = std::make_unique<SdlWindowBackend>(o);
  ASSERT_TRUE(window->ok());
  // 169 x 300 (9:16) between bars of 215 and 216 pixels.
  EXPECT_EQ(Screen::width(), 169);
  // 300 * 9 / 16 is 168.75, rounded to 169, which leaves 600 - 169 = 431 pixels for the two bars.
  EXPECT_EQ(Screen::height(), 300);

  auto* canvas = GameObject::CreateWith<RectTransform>("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<EventSystem>();
  auto* play = GameObject::CreateWith<RectTransform>("bPlay", canvas->transform());
  auto* rt = static_cast<RectTransform*>(play->transform());
  // With anchors and pivot all at the bottom left, the size delta is the button's real size,
  // measured from the picture's corner.
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta({50, 300});  // the picture's left 50 pixels
  play->AddComponent<Image>();
  int clicks = 0;
  auto connection = play->AddComponent<Button>()->onClick.Connect([&clicks] { ++clicks; });
  // Press and release are queued together, so the whole click passes through a single pump.
  auto click = [&](int x, int y) {
    Mouse(SDL_MOUSEBUTTONDOWN, x, y);
    Mouse(SDL_MOUSEBUTTONUP, x, y);
    Pump();
  };
  Mouse(SDL_MOUSEBUTTONDOWN, 215 + 30, 100);
  Pump();
  EXPECT_EQ(engine->input().pointerPosition(), Vector2(30, 200));
  Mouse(SDL_MOUSEBUTTONUP, 215 + 30, 100);
  Pump();
  EXPECT_EQ(clicks, 1);
  click(30, 100);  // in the left bar: the picture's x 30 only without the bar
  EXPECT_EQ(clicks, 1);
  // 30 - 215 = -185: positions in the bar are passed on as they are, not clamped to the picture's
  // edge.
  EXPECT_LT(engine->input().pointerPosition().x, 0);
  // Column 49 is the last of the button's 50, and 299 is the window's bottom row.
  click(215 + 49, 299);
  EXPECT_EQ(clicks, 2);
}

}  // namespace
