#include "App/Debug.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::Debug;

// The log's listeners follow the engine's event rules: one removed by an
// earlier listener of the same line hears nothing more, one added during a
// line hears from the next line on, and a listener that logs does not recurse.
TEST(DebugTest, ListenersRemovedOrAddedDuringALineWaitForTheNextOne) {
  std::vector<std::string> heard;
  int second = 0, added = 0;
  int first = Debug::AddListener([&](const Engine::LogEntry& e) {
    heard.push_back("first " + e.message);
    Debug::RemoveListener(second);
    if (!added) added = Debug::AddListener([&](const Engine::LogEntry& l) { heard.push_back("added " + l.message); });
    Debug::Log("from a listener");
  });
  second = Debug::AddListener([&](const Engine::LogEntry& e) { heard.push_back("second " + e.message); });
  Debug::Log("one");
  Debug::Log("two");
  Debug::RemoveListener(first);
  Debug::RemoveListener(added);
  Debug::Log("three");
  EXPECT_EQ(heard, (std::vector<std::string>{"first one", "first two", "added two"}));
  EXPECT_TRUE(Debug::HasLogged(Engine::LogLevel::Info, "from a listener"));
}

}  // namespace
