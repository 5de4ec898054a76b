#pragma once

#include <cstring>
#include <memory>
#include <string>

namespace Engine {

// A system library opened when a feature first needs it instead of at
// process start: HTTP, fonts, image codecs and sound drag in about fifty
// libraries between them, and a run that never uses a feature should not
// pay for mapping and relocating them. Opened libraries stay loaded for the
// life of the process (closing one under live function pointers, or under
// the sanitizers' symbolizer, is worse than the few pages kept).
class SharedLibrary {
 public:
  // Opens the library by its run-time name (SONAME, e.g. "libcurl.so.4").
  // When it cannot be opened, logs one error naming the library and what
  // goes without it (`feature`) and returns null; with no feature given, a
  // library the program can do without, it says nothing.
  static std::unique_ptr<SharedLibrary> Open(const std::string& soname, const std::string& feature);

  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Points `fn` at the library's function `symbol`; logs an error naming
  // both and returns false when the library has no such function.
  template <class F>
  bool Bind(F*& fn, const char* symbol) const {
    void* address = Find(symbol);
    static_assert(sizeof(fn) == sizeof(address));
    std::memcpy(&fn, &address, sizeof fn);
    return address != nullptr;
  }

  const std::string& soname() const { return _soname; }
  // The file the loader found for the name (the link the name resolved
  // through, as it opened it); the name itself when it does not say.
  std::string path() const;

 private:
  SharedLibrary(void* handle, std::string soname, std::string feature);
  void* Find(const char* symbol) const;

  void* _handle = nullptr;
  std::string _soname;
  std::string _feature;
};

}  // namespace Engine
