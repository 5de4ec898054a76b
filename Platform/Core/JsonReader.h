#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "Core/Reflector.h"

namespace Engine {

// Loads reflected fields from JSON. Only the members the JSON names are set;
// every other field keeps its value (for a fresh object, the constructor's
// default). Problems are logged as "<file>: <JSON path>: <what>" and reading
// goes on with the next member.
class JsonReader : public Reflector {
 public:
  // `file` is named in messages; references resolve inside the tree under
  // `root` ("" is the root itself, "/A/B" starts at the scene's roots; the
  // whole rule is in PrefabBuilder.h).
  explicit JsonReader(std::string_view file = "JSON", GameObject* root = nullptr);

  // Where the object being read sits in its file ("/children/2/components/0").
  void SetPrefix(std::string_view jsonPointer) { _prefix = jsonPointer; }
  void SetRoot(GameObject* root) { _root = root; }
  // The object whose fields are read: relative paths are looked up from it
  // first, then from its parents up to the root. Unset, that is the root.
  void SetHolder(GameObject* holder) { _holder = holder; }
  void SetFile(std::string_view file) { _file = file; }

  // Reads the members of `obj` into anything with a Reflect method (a
  // component, a data asset, a record); members no field asked for are
  // reported as unknown, except the `reserved` ones.
  template <class T>
  void ReadObject(const Json& obj, T& target, std::string_view typeName = {},
                  std::initializer_list<std::string_view> reserved = {}) {
    if (!obj.is_object()) {
      WrongType(obj, "an object");
      return;
    }
    _mode = Mode::Read;
    _in = &obj;
    _consumed.clear();
    _found = 0;
    _typeName = typeName;
    target.Reflect(*this);
    ReportUnknown(obj, reserved);
    _in = nullptr;
    _typeName = {};
  }

  // Reads any reflectable value (a record, a vector, a map, a number...).
  template <class T>
  void Read(const Json& j, T& value) {
    ReadValue(j, value);
  }

  // The member `name` of the object `obj`, or nullptr.
  static const Json* FindMemberOf(const Json& obj, std::string_view name) { return FindMember(obj, name); }

  // Problems logged so far.
  int errors() const { return _errors; }
};

}  // namespace Engine
