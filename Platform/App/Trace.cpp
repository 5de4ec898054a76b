/*
 * Keeps one process-wide trace stream and writes JSON lines to it. Open hooks a Debug listener
 * that sends log entries through Write, the same path direct callers use; Close unhooks it and
 * drops the stream, and Write does nothing without one.
 */
#include "App/Trace.h"

#include <fstream>
#include <memory>

#include "App/Debug.h"
#include "Core/JsonText.h"
#include "Time/Time.h"

namespace Engine {

namespace {
struct TraceState {
  std::unique_ptr<std::ofstream> out;
  int listener = 0;
};
TraceState& TheTrace() {
  static TraceState s;
  return s;
}
}  // namespace

bool Trace::Open(const std::string& path) {
  // Reopening first removes the old listener, so a log entry is not traced twice.
  Close();
  auto out = std::make_unique<std::ofstream>(path, std::ios::trunc);
  if (!*out) {
    Debug::LogError(fmt::format("Trace file {} could not be opened", path));
    return false;
  }
  TheTrace().out = std::move(out);
  TheTrace().listener = Debug::AddListener([](const LogEntry& e) {
    nlohmann::ordered_json fields{{"level", Debug::LevelName(e.level)}, {"message", e.message}};
    if (!e.context.empty()) fields["context"] = e.context;
    Write("log", fields);
  });
  return true;
}

void Trace::Close() {
  TraceState& s = TheTrace();
  if (s.listener) Debug::RemoveListener(s.listener);
  s.listener = 0;
  s.out.reset();
}

bool Trace::IsOpen() { return TheTrace().out != nullptr; }

void Trace::Write(std::string_view kind, const nlohmann::ordered_json& fields) {
  TraceState& s = TheTrace();
  if (!s.out) return;
  nlohmann::ordered_json line;
  line["frame"] = Time::frameCount();
  line["time"] = Clock::ToSeconds(Time::NowUs(TimeKind::Game));  // exact, not a float
  line["kind"] = kind;
  // A field named like a stamp, such as "time", replaces the stamp's value.
  if (fields.is_object())
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  *s.out << JsonText::Dump(line) << '\n';
  // Flushed per line, so finished lines survive a crash.
  s.out->flush();
}

}  // namespace Engine
