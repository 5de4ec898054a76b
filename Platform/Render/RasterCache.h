#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Engine {

class Texture2D;

// Pictures already rasterised, kept in a folder of the data folder so that a
// window started again draws its vector art without rasterising any of it
// (a quarter of a window's start-up). One file a picture and size:
//
//   "INKRASTR", format version (u32), the size asked for and the size the
//   rasteriser made (u32 width and height each: it may round one side to keep
//   the document's shape), the document's content hash (u64), the pixels'
//   checksum (u64), the rasteriser's identity (u32 length, then its bytes),
//   then width * height RGBA pixels, top row first; integers little-endian.
//
// A file is used only when every field matches what is asked, its length is
// exact, the rasteriser that made it still accepts its identity and the
// pixels add up to the checksum; anything else is a miss, drawn again and
// written over. Files are written beside their place and renamed into it, so
// a reader never sees a part; they are not synced (a file lost or cut short
// by a crash is a miss). The folder is held to a bound (MAX_BYTES unless
// told): past it, the files used least recently go first.
//
// The program (or a test) makes one; it is current until it is destroyed.
// With none made, nothing is cached.
class RasterCache {
 public:
  static constexpr uint32_t FORMAT_VERSION = 1;
  static constexpr uint64_t MAX_BYTES = 96ull << 20;
  static constexpr uint32_t MAX_IDENTITY = 4096;

  struct Key {
    uint64_t content = 0;  // Hash of the document's bytes
    int width = 0;
    int height = 0;
  };
  // Whether a file made by the rasteriser named `identity` may be used.
  using IdentityCheck = std::function<bool(const std::string& identity)>;

  explicit RasterCache(std::filesystem::path folder, uint64_t maxBytes = MAX_BYTES);
  ~RasterCache();
  RasterCache(const RasterCache&) = delete;
  RasterCache& operator=(const RasterCache&) = delete;

  static RasterCache* Current();

  // The picture for `key`, or empty on a miss. A hit marks the file as used.
  std::shared_ptr<Texture2D> Load(const Key& key, const IdentityCheck& accepts) const;
  // Keeps `texture` (made for the key's size) as made by `identity`; failures
  // are logged once and the game goes on without the file.
  void Store(const Key& key, const std::string& identity, const Texture2D& texture);

  const std::filesystem::path& folder() const { return _folder; }
  std::filesystem::path PathFor(const Key& key) const;

  // A 64-bit hash of the bytes, fast enough for megabytes of pixels.
  static uint64_t Hash(const void* data, size_t size);

 private:
  void Trim(const std::filesystem::path& keep);

  std::filesystem::path _folder;
  uint64_t _maxBytes;
  RasterCache* _previous = nullptr;
  bool _folderMade = false;
  bool _warnedWrite = false;
  int _temporaries = 0;
};

}  // namespace Engine
