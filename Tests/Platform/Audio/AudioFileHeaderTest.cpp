/*
 * Compares two readers of the same audio file: the engine's own header reader and the decoder
 * library. Shipped clips, WAV files assembled byte by byte and a truncated Ogg stream go through
 * both. The header reader may decline a file by returning nothing, but whatever it does report has
 * to match the library. The small builder functions nest: Fmt produces a Chunk, and Riff wraps a
 * run of chunks into a file.
 */
#include "Audio/AudioFileHeader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Audio/AudioClip.h"
#include "Audio/SndfileLibrary.h"

namespace {

namespace fs = std::filesystem;
using Engine::AudioFileHeader;

class AudioFileHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work = fs::temp_directory_path() / ("inkdojo-audio-header-" + std::to_string(::getpid()));
    fs::create_directories(work);
  }
  void TearDown() override { fs::remove_all(work); }

  std::string Write(const std::string& name, const std::string& bytes) {
    fs::path p = work / name;
    // Binary mode keeps the bytes as given; the temporary stream is flushed and closed at the end
    // of the statement, before the path is used.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }

  fs::path work;
};

// What the decoder library says of the file.
std::optional<AudioFileHeader> LibraryHeader(const std::string& path) {
  const Engine::SndfileLibrary* sf = Engine::SndfileLibrary::Get();
  // Nothing is returned both when the library is absent and when it refuses the file.
  if (!sf) return std::nullopt;
  SF_INFO info{};
  SNDFILE* file = sf->open(path.c_str(), SFM_READ, &info);
  if (!file) return std::nullopt;
  sf->close(file);
  return AudioFileHeader{info.frames, info.channels, info.samplerate};
}

// Lowest byte first, as RIFF stores numbers: Le(22050, 2) gives the bytes 0x22 0x56.
std::string Le(uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

std::string Chunk(const std::string& id, const std::string& body) {
  // The size field counts the body without its padding: "abc" records 3 but takes 4 bytes, so the
  // next chunk starts at an even offset.
  std::string c = id + Le(static_cast<uint32_t>(body.size()), 4) + body;
  if (body.size() & 1) c += '\0';
  return c;
}

std::string Fmt(int tag, int channels, int rate, int bits) {
  // Bytes per frame over all channels: stereo at 16 bits gives 4. At 4 bits mono the division
  // gives 0, which occurs only in the ADPCM row, and that one is not to be read here.
  int block = channels * bits / 8;
  return Chunk("fmt ", Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * block, 4) + Le(block, 2) + Le(bits, 2));
}

std::string Riff(const std::string& chunks) {
  // The 4 stands for the WAVE tag, which the size includes, while the RIFF tag and the size field
  // itself are left out.
  return "RIFF" + Le(static_cast<uint32_t>(chunks.size() + 4), 4) + "WAVE" + chunks;
}

// Every clip the game ships, read both ways: the header reader must agree
// with the library to the frame, or leave the file to it.
TEST_F(AudioFileHeaderTest, AgreesWithTheDecoderOnEveryShippedClip) {
  int read = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(INKDOJO_SOURCE_DIR) / "Src/Resources/Sounds")) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".wav" && ext != ".ogg") continue;
    auto mine = AudioFileHeader::Read(entry.path().string());
    ASSERT_TRUE(mine) << entry.path() << " was left to the library";
    auto theirs = LibraryHeader(entry.path().string());
    ASSERT_TRUE(theirs) << entry.path();
    EXPECT_EQ(mine->frames, theirs->frames) << entry.path();
    EXPECT_EQ(mine->channels, theirs->channels) << entry.path();
    EXPECT_EQ(mine->frequency, theirs->frequency) << entry.path();
    EXPECT_EQ(mine->compressed, ext == ".ogg") << entry.path();
    EXPECT_EQ(Engine::AudioClip::LoadFile(entry.path().string())->costlyToDecode(), ext == ".ogg") << entry.path();
    ++read;
  }
  // Guards against a loop that found no clips and so compared nothing.
  EXPECT_GE(read, 16);
}

TEST_F(AudioFileHeaderTest, WavLayoutsAgreeWithTheDecoderOrAreLeftToIt) {
  const std::string samples(1000, '\x10');  // 500 mono 16-bit frames, 250 stereo
  struct Case {
    const char* name;
    std::string bytes;
    bool readHere;
  };
  // readHere tells whether the header reader should answer itself. The cut-off row claims 100,000
  // bytes but holds 1000, which at 2 bytes a frame is 500 frames.
  const Case cases[] = {
      {"plain", Riff(Fmt(1, 1, 22050, 16) + Chunk("data", samples)), true},
      {"stereo", Riff(Fmt(1, 2, 44100, 16) + Chunk("data", samples)), true},
      {"chunks before, odd sizes padded",
       Riff(Chunk("LIST", "abc") + Fmt(1, 1, 8000, 16) + Chunk("junk", "x") + Chunk("data", samples)), true},
      // The data chunk claims more than the file holds: frames as far as it goes.
      {"cut off", Riff(Fmt(1, 1, 8000, 16) + "data" + Le(100000, 4) + samples), true},
      {"float", Riff(Fmt(3, 1, 8000, 32) + Chunk("data", samples)), true},
      {"ADPCM", Riff(Fmt(2, 1, 8000, 4) + Chunk("data", samples)), false},
      {"data before format", Riff(Chunk("data", samples) + Fmt(1, 1, 8000, 16)), false},
      {"no data", Riff(Fmt(1, 1, 8000, 16)), false},
      {"not RIFF", "RIFX" + Riff(Fmt(1, 1, 8000, 16)).substr(4), false},
  };
  for (const Case& c : cases) {
    const std::string path = Write("clip.wav", c.bytes);
    auto mine = AudioFileHeader::Read(path);
    EXPECT_EQ(mine.has_value(), c.readHere) << c.name;
    if (!mine) continue;
    auto theirs = LibraryHeader(path);
    ASSERT_TRUE(theirs) << c.name;
    EXPECT_EQ(mine->frames, theirs->frames) << c.name;
    EXPECT_EQ(mine->channels, theirs->channels) << c.name;
    EXPECT_EQ(mine->frequency, theirs->frequency) << c.name;
  }
}

// A stream without its last page is no header's business: the library
// decides, and the clip still loads through it.
TEST_F(AudioFileHeaderTest, ACutOffOggStreamIsLeftToTheDecoder) {
  std::ifstream in(fs::path(INKDOJO_SOURCE_DIR) / "Src/Resources/Sounds/Musics/Home.ogg", std::ios::binary);
  std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An unopened file would give an empty string and make the cut below meaningless.
  ASSERT_GT(whole.size(), 10000u);
  const std::string path = Write("Cut.ogg", whole.substr(0, whole.size() / 2));
  EXPECT_FALSE(AudioFileHeader::Read(path));
  auto clip = Engine::AudioClip::LoadFile(path);
  ASSERT_TRUE(clip);
  auto theirs = LibraryHeader(path);
  ASSERT_TRUE(theirs);
  EXPECT_EQ(clip->samples(), theirs->frames);
  EXPECT_EQ(clip->channels(), theirs->channels);
  EXPECT_TRUE(clip->costlyToDecode());  // whatever the decoder library reads counts as costly
}

}  // namespace
