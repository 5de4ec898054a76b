/*
 * Appends attribution events as JSON lines to a local file. Connect prepares the folder and file
 * and opens the stream; LogEvent drops events that come earlier. User id and consent are whatever
 * was last set, copied into each line.
 */
#include "Services/DesktopAttributionSdk.h"

#include <chrono>
#include <filesystem>

#include "App/Application.h"
#include "App/Debug.h"
#include "App/PrivateFile.h"
#include "Core/JsonText.h"

namespace Engine {

DesktopAttributionSdk::DesktopAttributionSdk(std::string folder) : _folder(std::move(folder)) {}

std::string DesktopAttributionSdk::RecordPath() const {
  std::filesystem::path dir = _folder.empty() ? Application::dataPath() : _folder;
  return (dir / FILE_NAME).string();
}

void DesktopAttributionSdk::Connect(const std::string& apiKey) {
  if (apiKey.empty()) Debug::LogWarning("Attribution SDK connected without an API key");
  PrivateFile::CreateDirectories(std::filesystem::path(RecordPath()).parent_path().string());
  PrivateFile::Create(RecordPath());
  // Append mode keeps the lines of earlier runs.
  _out.open(RecordPath(), std::ios::app);
  if (!_out) Debug::LogWarning(fmt::format("Attribution events cannot be recorded in {}", RecordPath()));
  _connected = true;
}

void DesktopAttributionSdk::LogEvent(const std::string& name) {
  // Connect reports connected even when the file did not open, so the stream is tested as well.
  if (!_connected || !_out) return;
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  nlohmann::ordered_json line;
  line["event"] = name;
  line["user"] = _userId;
  line["consent"] = _consent;
  line["time"] = ms.count();
  _out << JsonText::Dump(line) << '\n';
  // Flushed per event, so a line can be read while the program still runs.
  _out.flush();
}

void DesktopAttributionSdk::RequestDeferredDeepLink(std::function<void(const nlohmann::json& attribution)> answer) {
  if (answer) answer(nlohmann::json::object());
}

}  // namespace Engine
