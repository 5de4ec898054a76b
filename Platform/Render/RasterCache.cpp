/*
 * Keeps rasterised pictures as checksummed files and gives them back as textures. Store writes
 * header, identity and pixels to a temporary file, renames it to the name PathFor derives from the
 * key, then has Trim bring the folder under its limit. Load opens the same name and checks header,
 * length and identity before it goes to the cost of mapping and hashing the pixels. Both follow
 * one fixed order of header fields, so they, HEADER_SIZE and FORMAT_VERSION must change together.
 * Live caches form a stack through g_current and _previous.
 */
#include "Render/RasterCache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "App/Debug.h"
#include "App/PrivateFile.h"
#include "Render/Texture2D.h"

namespace Engine {

namespace {
RasterCache* g_current = nullptr;

constexpr char MAGIC[8] = {'I', 'N', 'K', 'R', 'A', 'S', 'T', 'R'};
// Adds up to 48 bytes. The identity follows the header, so the pixels start at 48 plus the
// identity's length.
constexpr size_t HEADER_SIZE = 8 + 4 + 4 + 4 + 4 + 4 + 8 + 8 + 4;
// A picture is at most this many pixels a side (a rasteriser may round).
constexpr uint64_t MAX_CACHED_SIDE = 1 << 15;
constexpr const char* SUFFIX = ".raster";
constexpr const char* TEMPORARY_PREFIX = ".tmp-";

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutU64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
// Each byte is widened to 64 bits before the shift, because an int cannot be shifted by up to 56.
// The bytes 01 02 00 00 give 1 + 2 * 256 = 513.
uint64_t GetLe(const unsigned char* p, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
  return v;
}

// Closes the descriptor on every way out of Load; a mapping made from it stays valid after the
// close.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Copied with memcpy because p may be unaligned: mapped pixels begin after an identity of any
// length.
uint64_t Load64(const unsigned char* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

constexpr uint64_t PRIME_1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t PRIME_2 = 0xC2B2AE3D27D4EB4Full;

uint64_t Round(uint64_t lane, uint64_t word) { return std::rotl(lane + word * PRIME_2, 31) * PRIME_1; }

uint64_t Avalanche(uint64_t h) {
  h ^= h >> 33;
  h *= PRIME_2;
  h ^= h >> 29;
  h *= PRIME_1;
  return h ^ (h >> 32);
}
}  // namespace

RasterCache::RasterCache(std::filesystem::path folder, uint64_t maxBytes)
    : _folder(std::move(folder)), _maxBytes(maxBytes), _previous(g_current) {
  g_current = this;
}

// Steps back only when this cache is the current one, so nested caches are to be destroyed in
// reverse order of creation.
RasterCache::~RasterCache() {
  if (g_current == this) g_current = _previous;
}

RasterCache* RasterCache::Current() { return g_current; }

uint64_t RasterCache::Hash(const void* data, size_t size) {
  // Four independent lanes of multiply-rotate rounds over 32-byte blocks:
  // the pixels of a full-screen picture are hashed at memory speed.
  const auto* p = static_cast<const unsigned char*>(data);
  std::array<uint64_t, 4> lanes{PRIME_1 + PRIME_2, PRIME_2, 0, 0 - PRIME_1};
  // 45 bytes take one 32-byte block, one 8-byte word and five single bytes. Empty input reads
  // nothing and still gets a fixed value.
  size_t i = 0;
  for (; i + 32 <= size; i += 32)
    for (int k = 0; k < 4; ++k) lanes[k] = Round(lanes[k], Load64(p + i + 8 * k));
  uint64_t h = std::rotl(lanes[0], 1) + std::rotl(lanes[1], 7) + std::rotl(lanes[2], 12) + std::rotl(lanes[3], 18);
  h += size;
  for (; i + 8 <= size; i += 8) h = Round(h, Load64(p + i));
  for (; i < size; ++i) h = std::rotl(h ^ (p[i] * PRIME_1), 11) * PRIME_2;
  return Avalanche(h);
}

std::filesystem::path RasterCache::PathFor(const Key& key) const {
  // Content 0xab asked for at 64 by 32 gives 00000000000000ab-64x32.raster. The name holds the
  // size asked for, since Load cannot know the size the rasteriser made.
  return _folder / fmt::format("{:016x}-{}x{}{}", key.content, key.width, key.height, SUFFIX);
}

std::shared_ptr<Texture2D> RasterCache::Load(const Key& key, const IdentityCheck& accepts) const {
  if (key.width <= 0 || key.height <= 0) return nullptr;
  const std::filesystem::path path = PathFor(key);
  FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return nullptr;
  auto damaged = [&](const char* why) {
    Debug::LogWarning(fmt::format("Raster cache: {} is damaged ({}); the picture is drawn again", path.string(), why));
    return nullptr;
  };
  struct stat st {};
  std::array<unsigned char, HEADER_SIZE> header{};
  if (::fstat(file.fd, &st) != 0 || !PrivateFile::ReadAll(file.fd, header.data(), header.size()))
    return damaged("too short");
  if (std::memcmp(header.data(), MAGIC, sizeof MAGIC) != 0) return damaged("not a raster file");
  const unsigned char* h = header.data() + sizeof MAGIC;
  if (GetLe(h, 4) != FORMAT_VERSION) return nullptr;  // another version's file: a miss, written over
  const uint64_t askedWidth = GetLe(h + 4, 4), askedHeight = GetLe(h + 8, 4);
  const uint64_t width = GetLe(h + 12, 4), height = GetLe(h + 16, 4), content = GetLe(h + 20, 8);
  const uint64_t checksum = GetLe(h + 28, 8), identityLength = GetLe(h + 36, 4);
  if (askedWidth != static_cast<uint64_t>(key.width) || askedHeight != static_cast<uint64_t>(key.height) ||
      content != key.content)
    return damaged("its header names another picture");
  // Checked before anything is allocated or multiplied: with both sides at most 32768, the pixels
  // take at most 2^32 bytes, which fits in 64 bits.
  if (identityLength > MAX_IDENTITY || width == 0 || height == 0 || width > MAX_CACHED_SIDE || height > MAX_CACHED_SIDE)
    return damaged("its header is not readable");
  const uint64_t bytes = width * height * 4;
  // A 64 by 32 picture with a 10-byte identity must be exactly 48 + 10 + 8192 = 8250 bytes. This
  // also keeps the pixel range used below inside the mapping.
  if (static_cast<uint64_t>(st.st_size) != HEADER_SIZE + identityLength + bytes) return damaged("wrong length");
  std::string identity(identityLength, '\0');
  if (!PrivateFile::ReadAll(file.fd, identity.data(), identity.size())) return damaged("too short");
  if (!accepts || !accepts(identity)) return nullptr;  // another rasteriser's: a miss, written over
  // The pixels are uploaded straight from the file's pages: a copy on the
  // heap cost its allocation and a page fault every 4 kB, megabytes a
  // picture. The folder is this process's (the data folder's lock), so
  // nothing cuts the file short while it is mapped.
  const size_t length = static_cast<size_t>(st.st_size);
  // A mapping's offset must be a multiple of the page size, so the whole file is mapped from 0 and
  // the pixel pointer is moved past the header and identity.
  void* map = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.fd, 0);
  std::shared_ptr<Texture2D> texture;
  const unsigned char* pixels = nullptr;
  if (map != MAP_FAILED) {
    pixels = static_cast<const unsigned char*>(map) + HEADER_SIZE + identityLength;
    std::shared_ptr<const Color32> mapped(reinterpret_cast<const Color32*>(pixels),
                                          [map, length](const Color32*) { ::munmap(map, length); });
    texture = Texture2D::Borrowing(static_cast<int>(width), static_cast<int>(height), std::move(mapped));
  } else {
    // Without a mapping the pixels are read into the texture's own memory; the two reads above
    // have left the file position at the first pixel.
    texture = std::make_shared<Texture2D>(static_cast<int>(width), static_cast<int>(height));
    if (!PrivateFile::ReadAll(file.fd, texture->raw().data(), bytes)) return damaged("too short");
    pixels = reinterpret_cast<const unsigned char*>(texture->raw().data());
  }
  if (Hash(pixels, bytes) != checksum) return damaged("its pixels do not match their checksum");
  ::futimens(file.fd, nullptr);  // used now: trimmed last
  return texture;
}

void RasterCache::Store(const Key& key, const std::string& identity, const Texture2D& texture) {
  if (texture.pixelsReleased() || texture.width() <= 0 || texture.height() <= 0 ||
      static_cast<uint64_t>(texture.width()) > MAX_CACHED_SIDE ||
      static_cast<uint64_t>(texture.height()) > MAX_CACHED_SIDE || identity.size() > MAX_IDENTITY)
    return;
  // Reads errno when called, so it has to run before the unlink below, which could change it.
  auto fail = [&](const std::string& what) {
    if (!_warnedWrite)
      Debug::LogWarning(fmt::format("Raster cache: could not write {} ({}); pictures are drawn again at each start",
                                    what, std::strerror(errno)));
    _warnedWrite = true;
  };
  if (!_folderMade) {
    std::string why;
    if (!PrivateFile::CreateDirectories(_folder.string(), &why)) return fail(_folder.string());
    _folderMade = true;
  }
  const size_t bytes = static_cast<size_t>(texture.width()) * texture.height() * 4;
  std::string header;
  header.append(MAGIC, sizeof MAGIC);
  PutU32(header, FORMAT_VERSION);
  PutU32(header, static_cast<uint32_t>(key.width));
  PutU32(header, static_cast<uint32_t>(key.height));
  PutU32(header, static_cast<uint32_t>(texture.width()));
  PutU32(header, static_cast<uint32_t>(texture.height()));
  PutU64(header, key.content);
  PutU64(header, Hash(texture.raw().data(), bytes));
  PutU32(header, static_cast<uint32_t>(identity.size()));
  header += identity;

  const std::filesystem::path path = PathFor(key);
  // The process id and the counter keep names apart: process 4321's third attempt is .tmp-4321-2.
  // It sits in the final folder because rename cannot cross file systems.
  const std::filesystem::path temporary =
      _folder / fmt::format("{}{}-{}", TEMPORARY_PREFIX, static_cast<long>(::getpid()), _temporaries++);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, PrivateFile::FILE_MODE);
  if (fd < 0) return fail(temporary.string());
  const bool written =
      PrivateFile::WriteAll(fd, header.data(), header.size()) && PrivateFile::WriteAll(fd, texture.raw().data(), bytes);
  // Closed whether or not the writes succeeded, and the result counts, because some write errors
  // are reported only at close.
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
    fail(path.string());
    ::unlink(temporary.c_str());
    return;
  }
  Trim(path);
}

// Clears temporary files of other process ids, adds up the .raster files and, above the limit,
// deletes from the oldest modification time until the total fits. With a limit of 100 and files of
// 40 (oldest), 50 and the new 30, the total of 120 drops to 80 and the loop stops.
void RasterCache::Trim(const std::filesystem::path& keep) {
  struct File {
    std::filesystem::path path;
    uint64_t size;
    std::filesystem::file_time_type used;
  };
  std::vector<File> files;
  uint64_t total = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(_folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The data folder is one process's at a time: a temporary file left here
    // is a killed run's.
    if (name.rfind(TEMPORARY_PREFIX, 0) == 0 &&
        name.rfind(fmt::format("{}{}-", TEMPORARY_PREFIX, static_cast<long>(::getpid())), 0) != 0) {
      std::filesystem::remove(it->path(), ec);
      // The loop condition tests ec, so a failed removal would otherwise end the walk.
      ec.clear();
      continue;
    }
    if (name.size() <= std::strlen(SUFFIX) ||
        name.compare(name.size() - std::strlen(SUFFIX), std::string::npos, SUFFIX) != 0)
      continue;
    std::error_code statError;
    const uint64_t size = it->file_size(statError);
    const auto used = it->last_write_time(statError);
    if (statError) continue;
    files.push_back({it->path(), size, used});
    total += size;
  }
  if (total <= _maxBytes) return;
  std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.used < b.used; });
  for (const File& f : files) {
    if (total <= _maxBytes) break;
    // The file just written stays even if it is larger than the limit by itself, so the total can
    // end above _maxBytes.
    if (f.path == keep) continue;
    if (std::filesystem::remove(f.path, ec)) total -= f.size;
  }
}

}  // namespace Engine
