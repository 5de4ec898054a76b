#include "Analytics/SessionOutbox.h"

#include <algorithm>
#include <filesystem>

#include "App/Debug.h"
#include "App/PrivateFile.h"
#include "Core/JsonText.h"
#include "Resources/Resources.h"

namespace Trelvo::Corvane {

SessionOutbox::SessionOutbox(std::string path) : _path(std::move(path)) {
  std::error_code ec;
  if (!std::filesystem::exists(_path, ec)) return;
  std::string text;
  Engine::Json doc;
  if (!Engine::Resources::ReadFile(_path, text) || !Engine::JsonText::Parse(text, _path, doc) || !doc.is_array()) {
    Engine::Debug::LogError(
        fmt::format("[Corvane] Unsent analytics sessions in {} cannot be read; they are lost", _path));
    return;
  }
  for (const Engine::Json& item : doc) {
    auto key = item.find("key"), body = item.find("body");
    if (key == item.end() || body == item.end() || !key->is_string() || !body->is_string()) continue;
    _entries.push_back({key->get<std::string>(), body->get<std::string>()});
  }
  Engine::PrivateFile::Restrict(_path);
}

void SessionOutbox::Keep(const std::string& key, const std::string& body) {
  // Making room for a record that cannot fit would only throw the others away.
  if (body.size() > MAX_BYTES) {
    Engine::Debug::LogWarning(
        fmt::format("[Corvane] Unsent analytics session {} not kept: its {} bytes are more than the {} bytes kept", key,
                    body.size(), MAX_BYTES));
    return;
  }
  _entries.push_back({key, body});
  size_t bytes = 0;
  for (const Entry& e : _entries) bytes += e.body.size();
  while (!_entries.empty() && (_entries.size() > MAX_SESSIONS || bytes > MAX_BYTES)) {
    const Entry& oldest = _entries.front();
    Engine::Debug::LogWarning(
        fmt::format("[Corvane] Unsent analytics session {} dropped: only the newest {} sessions and {} bytes are kept",
                    oldest.key, MAX_SESSIONS, MAX_BYTES));
    bytes -= oldest.body.size();
    _entries.erase(_entries.begin());
  }
  Save();
}

bool SessionOutbox::Holds(const std::string& key) const {
  return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.key == key; });
}

void SessionOutbox::Remove(const std::string& key) {
  auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.key == key; });
  if (it == _entries.end()) return;
  _entries.erase(it);
  Save();
}

void SessionOutbox::Save() {
  // Written entry by entry into text of about its final size: a full outbox
  // is a megabyte, and a document of copies beside its text, with the text
  // doubling as it grew, held four times that for a moment on every change.
  size_t estimate = 2;
  for (const Entry& e : _entries) estimate += (e.key.size() + e.body.size()) * 5 / 4 + 24;
  std::string text;
  text.reserve(estimate);
  text += '[';
  for (const Entry& e : _entries) {
    if (text.size() > 1) text += ',';
    text += "{\"key\":";
    text += Engine::JsonText::Dump(Engine::Json(e.key));
    text += ",\"body\":";
    text += Engine::JsonText::Dump(Engine::Json(e.body));
    text += '}';
  }
  text += ']';
  std::string why;
  if (!Engine::PrivateFile::WriteAtomically(_path, text, &why))
    Engine::Debug::LogError(fmt::format("[Corvane] Unsent analytics sessions cannot be kept: {}", why));
}

}  // namespace Trelvo::Corvane
