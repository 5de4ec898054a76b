/*
 * Writes a trace file over a few frames and reads it back line by line, checking that log messages
 * join it while it is open.
 */
#include "App/Trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "Support/EngineTest.h"

using namespace Engine;

namespace {

class TraceTest : public EngineTesting::EngineTest {};

TEST_F(TraceTest, LinesCarryFrameTimeKindAndLogLinesJoinWhileOpen) {
  auto path = std::filesystem::temp_directory_path() / ("inkdojo-trace-test-" + std::to_string(::getpid()) + ".jsonl");
  ASSERT_TRUE(Trace::Open(path.string()));
  Frames(3);
  Trace::Write("state", {{"to", "Home"}});
  Debug::LogWarning("careful");
  Trace::Close();
  // Written after Close, this must leave no third line in the file.
  Trace::Write("state", {{"to", "ignored"}});
  std::ifstream in(path);
  std::string first, second, third;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_FALSE(std::getline(in, third));
  // Three frames of 0.01 s each give the time 0.03.
  EXPECT_EQ(first, R"({"frame":3,"time":0.03,"kind":"state","to":"Home"})");
  auto log = nlohmann::json::parse(second);
  EXPECT_EQ(log["kind"], "log");
  EXPECT_EQ(log["level"], "Warning");
  EXPECT_EQ(log["message"], "careful");
  std::filesystem::remove(path);
}

}  // namespace
