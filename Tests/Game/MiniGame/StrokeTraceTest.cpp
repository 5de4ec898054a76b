// What the drawing phase writes to the run's trace, and a scripted stroke
// reaching the player as a finger's would.
#include <gmock/gmock.h>

#include <fstream>

#include "App/Trace.h"
#include "Game/MiniGame/MiniGameTest.h"
#include "Input/InputScript.h"
#include "MiniGame/Player.h"

namespace {

using nlohmann::json;

// Keeps a trace file open for the length of each test and reads it back while the game is still
// writing to it.
class StrokeTraceTest : public GameTesting::MiniGameTest {
 protected:
  void SetUp() override {
    MiniGameTest::SetUp();
    tracePath = dataDir + "/trace.jsonl";
    // Opened before the mini game starts but after the base SetUp, which provides dataDir.
    Engine::Trace::Open(tracePath);
    StartMiniGame();
  }
  void TearDown() override {
    Engine::Trace::Close();
    MiniGameTest::TearDown();
  }
  // The panel and stroke lines so far, without their stamps.
  std::vector<json> Lines() const {
    std::vector<json> out;
    std::ifstream in(tracePath);
    std::string line;
    while (std::getline(in, line)) {
      json j = json::parse(line);
      // The trace carries other kinds of line too. Dropping them, and the frame and time stamps
      // below, lets the tests compare whole objects.
      if (j["kind"] != "panel" && j["kind"] != "stroke") continue;
      j.erase("frame");
      j.erase("time");
      out.push_back(j);
    }
    return out;
  }
  // Touches are counted, not dots: 1 + 2 + 1 makes the 4 that the trace reports as attackTargets,
  // and a stroke needs as many hits to finish. The obstacle adds none.
  static Engine::Json Preset() {
    // Two single dots, a two-touch dot and an obstacle off to the side.
    return PresetJson("Traced", {{"AttackTarget", -300, 0},
                                 {"AttackTarget", 0, 0, 40, 2},
                                 {"AttackTarget", 300, 0},
                                 {"ObstacleTarget", 0, 400}});
  }

  std::string tracePath;
};

TEST_F(StrokeTraceTest, EachStrokeIsTracedWithItsHitsAndWhyItEnded) {
  struct Case {
    const char* reason;
    int hits;
    // A function rather than a list of points, because At can only be asked once OpenPanel has
    // laid out the dots.
    std::function<void()> stroke;
  };
  // Screen pixels; even the obstacle's centre, at y 1570, is 430 away.
  const Engine::Vector2 away{100, 2000};
  const Case cases[] = {
      {"lift", 2,
       [&] {
         Down(At(0));
         Move(At(1));
         Up(At(1));
       }},
      {"obstacle", 1,
       [&] {
         Down(At(0));
         Move(At(3));
       }},
      {"finisher", 4,
       [&] {
         // The two-touch dot needs the detour: hit once, left, then hit again, which with the
         // outer dots makes four. The last move ends the stroke without a lift.
         Down(At(0));
         Move(At(1));
         Move(away);
         Move(At(1));
         Move(At(2));
       }},
      {"timeUp", 0,
       [&] {
         Down(away);
         Frames(510);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // The file grows over all cases, so only the lines after this count belong to the current one.
    const size_t before = Lines().size();
    OpenPanel(Preset(), 3);
    c.stroke();
    // The fight loop is disabled here, so the test leaves the drawing phase and hides the panel
    // itself.
    loop->SetCurrentState(InkDojo::GameLoopStates::PlayerAttack);
    panel->Hide();
    Frames(160);
    // The stroke's end leaves the count standing; without this reset the next case would start
    // with the hits of this one.
    player->touchedAttackTargetCount = 0;
    const std::vector<json> lines = Lines();
    EXPECT_THAT(
        std::vector<json>(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()),
        testing::ElementsAre(
            json{{"kind", "panel"}, {"event", "open"}, {"timer", "04:40"}, {"attackTargets", 4}, {"preset", "Traced"}},
            json{{"kind", "stroke"}, {"event", "start"}},
            json{{"kind", "stroke"}, {"event", "end"}, {"hits", c.hits}, {"reason", c.reason}},
            json{{"kind", "panel"},
                 {"event", "close"},
                 {"timer", "04:40"},
                 {"attackTargets", 4},
                 {"preset", "Traced"}}));
  }
}

// A script's moves go through the pointer's queue like a finger's: however
// many are due in a frame, the player sees the last one, once.
TEST_F(StrokeTraceTest, AScriptedStrokeTouchesWhatAFingerWould) {
  OpenPanel(PresetJson(
      "Row", {{"AttackTarget", -300, 0}, {"AttackTarget", 0, 0}, {"AttackTarget", 300, 0}, {"AttackTarget", 0, 500}}));
  // Frame numbers are offset from the current count, since opening the panel has used some
  // already. The three dots share one y, so argument 2 serves them all. The second move of its
  // frame ends 250 pixels from both the middle and the fourth dot, touching neither, and the
  // fourth dot stays unhit so that the stroke does not finish early.
  const std::string script = fmt::format(
      "f{0} down {1} {2}\n"
      "f{3} move {4} {2}\n"  // passed over within the frame: not seen
      "f{3} move {5} {6}\n"
      "f{7} move {8} {2}\n"
      "f{9} up {8} {2}\n",
      engine->clock.frameCount + 1, At(0).x, At(0).y, engine->clock.frameCount + 2, At(1).x, CX, CY + 250,
      engine->clock.frameCount + 3, At(2).x, engine->clock.frameCount + 4);
  Engine::InputScript scripted = Engine::InputScript::Parse(script);
  ASSERT_EQ(scripted.Events().size(), 5u);
  engine->beforeInput = [&](int64_t frame, int64_t us) { scripted.Feed(engine->input(), frame, us); };
  Engine::Vector3 last;
  // Captured in the signal, so the position is the one a listener sees when the stroke ends.
  Engine::Connection ended = player->onMouseUp.Connect([&] { last = player->touchPosition; });
  // Covers the down and the frame with both moves; the one hit is the first dot's.
  Frames(2);
  EXPECT_EQ(player->touchedAttackTargetCount, 1);
  EXPECT_EQ(player->touchPosition, Engine::Vector3(CX, CY + 250, 0)) << "the last move of the frame";
  Frames(1);
  EXPECT_EQ(player->touchedAttackTargetCount, 2);
  EXPECT_FALSE(Dot(1)->isTouched) << "the dot the script skipped over within a frame";
  Frames(1);
  // The hook refers to the local script, so it is removed before that goes out of scope and a
  // later frame could call it.
  engine->beforeInput = nullptr;
  EXPECT_FALSE(player->isTouching);
  EXPECT_EQ(last, Engine::Vector3(At(2).x, At(2).y, 0)) << "lifted at the third dot";
}

}  // namespace
