#include "Audio/AudioFileHeader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace Engine {

namespace {

uint32_t U16(const unsigned char* p) { return p[0] | (p[1] << 8); }
uint32_t U32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t U64(const unsigned char* p) { return U32(p) | (static_cast<uint64_t>(U32(p + 4)) << 32); }

// A sound file opened for its header. Its first bytes come in one read,
// which holds a WAV file's chunk headers and an Ogg stream's first page;
// anything further is read where it lies. (Through a stream, each seek
// dropped the buffer and each chunk header cost a fresh read of 8 kB.)
class HeaderFile {
 public:
  explicit HeaderFile(const std::string& path) : _fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~HeaderFile() {
    if (_fd >= 0) ::close(_fd);
  }
  HeaderFile(const HeaderFile&) = delete;
  HeaderFile& operator=(const HeaderFile&) = delete;

  // The size of a readable file; -1 when it cannot be opened.
  int64_t Size() const {
    struct stat st {};
    return _fd >= 0 && ::fstat(_fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
  }

  // Exactly `n` bytes at `offset`; false at an error or the end of the file.
  bool ReadAt(uint64_t offset, unsigned char* out, size_t n) {
    if (!_headRead) {
      _headSize = ReadFromFile(0, _head, sizeof _head);
      _headRead = true;
    }
    if (offset <= _headSize && n <= _headSize - offset) {
      std::memcpy(out, _head + offset, n);
      return true;
    }
    return ReadFromFile(offset, out, n) == n;
  }

 private:
  size_t ReadFromFile(uint64_t offset, unsigned char* out, size_t n) const {
    size_t done = 0;
    while (done < n) {
      const ssize_t got = ::pread(_fd, out + done, n - done, static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
    return done;
  }

  int _fd;
  unsigned char _head[4096];
  size_t _headSize = 0;
  bool _headRead = false;
};

// RIFF chunks in any order; frames are the data chunk's bytes (as far as the
// file holds them) over the block size, as libsndfile counts them.
std::optional<AudioFileHeader> ReadWav(HeaderFile& in, uint64_t fileSize) {
  constexpr uint32_t PCM = 1, FLOAT = 3;
  AudioFileHeader h;
  uint32_t blockAlign = 0;
  bool haveFormat = false;
  uint64_t pos = 12;
  while (pos + 8 <= fileSize) {
    unsigned char chunk[8];
    if (!in.ReadAt(pos, chunk, 8)) return std::nullopt;
    const uint32_t size = U32(chunk + 4);
    const uint64_t body = pos + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < 16 || !in.ReadAt(body, fmt, 16)) return std::nullopt;
      const uint32_t tag = U16(fmt);
      if (tag != PCM && tag != FLOAT) return std::nullopt;  // the library knows the others
      h.channels = static_cast<int>(U16(fmt + 2));
      h.frequency = static_cast<int>(U32(fmt + 4));
      blockAlign = U16(fmt + 12);
      const uint32_t bits = U16(fmt + 14);
      if (blockAlign == 0 || h.channels == 0 || blockAlign != h.channels * ((bits + 7) / 8)) return std::nullopt;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return std::nullopt;
      const uint64_t bytes = std::min<uint64_t>(size, fileSize - body);
      h.frames = static_cast<int64_t>(bytes / blockAlign);
      return h;
    }
    pos = body + size + (size & 1);  // chunks are padded to an even size
  }
  return std::nullopt;
}

// The identification header on the first page gives channels and rate; the
// granule position of the stream's last page, flagged as its end, is the
// number of frames when the stream starts at zero, as encoders write it.
std::optional<AudioFileHeader> ReadOggVorbis(HeaderFile& in, uint64_t fileSize) {
  constexpr size_t PAGE_HEADER = 27;
  unsigned char first[PAGE_HEADER + 255 + 30];
  const size_t firstSize = std::min<uint64_t>(sizeof first, fileSize);
  if (!in.ReadAt(0, first, firstSize) || firstSize < PAGE_HEADER) return std::nullopt;
  const uint32_t serial = U32(first + 14);
  const size_t segments = first[26];
  const size_t packet = PAGE_HEADER + segments;
  if (!(first[5] & 2) || packet + 30 > firstSize) return std::nullopt;  // not a stream's first page
  const unsigned char* id = first + packet;
  if (std::memcmp(id, "\x01vorbis", 7) != 0 || U32(id + 7) != 0) return std::nullopt;
  AudioFileHeader h;
  h.compressed = true;
  h.channels = id[11];
  h.frequency = static_cast<int>(U32(id + 12));

  // The last page starts within its largest possible size of the end.
  constexpr uint64_t MAX_PAGE = PAGE_HEADER + 255 + 255 * 255;
  const uint64_t tailStart = fileSize > MAX_PAGE ? fileSize - MAX_PAGE : 0;
  std::vector<unsigned char> tail(fileSize - tailStart);
  if (!in.ReadAt(tailStart, tail.data(), tail.size())) return std::nullopt;
  for (size_t i = tail.size() >= PAGE_HEADER ? tail.size() - PAGE_HEADER + 1 : 0; i-- > 0;) {
    const unsigned char* page = tail.data() + i;
    if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0) continue;
    // A page must end exactly at the end of the file to be the last one.
    const size_t count = page[26];
    if (i + PAGE_HEADER + count > tail.size()) continue;
    size_t length = PAGE_HEADER + count;
    for (size_t s = 0; s < count; ++s) length += page[PAGE_HEADER + s];
    if (i + length != tail.size()) continue;
    const bool endOfStream = page[5] & 4;
    const uint64_t granule = U64(page + 6);
    if (!endOfStream || U32(page + 14) != serial || granule == UINT64_MAX || granule > INT64_MAX) return std::nullopt;
    h.frames = static_cast<int64_t>(granule);
    return h;
  }
  return std::nullopt;
}

}  // namespace

std::optional<AudioFileHeader> AudioFileHeader::Read(const std::string& path) {
  HeaderFile in(path);
  const int64_t end = in.Size();
  if (end < 12) return std::nullopt;
  const uint64_t fileSize = static_cast<uint64_t>(end);
  unsigned char magic[12];
  if (!in.ReadAt(0, magic, sizeof magic)) return std::nullopt;
  if (std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0) return ReadWav(in, fileSize);
  if (std::memcmp(magic, "OggS", 4) == 0) return ReadOggVorbis(in, fileSize);
  return std::nullopt;
}

}  // namespace Engine
