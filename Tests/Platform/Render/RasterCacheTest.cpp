/*
 * Checks the on-disk cache that keeps drawn pictures between runs. Store writes a picture under a
 * key together with the identity of the rasteriser that drew it; Load finds the file by key, lets
 * the caller's predicate accept or refuse that identity, and returns null on a miss. Damaged files
 * count as misses, so a caller can draw the picture again and store it over the old one. Each test
 * works in a temporary folder of its own, and several capture the log to tell silent misses from
 * reported ones.
 */
#include "Render/RasterCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "App/LogCapture.h"
#include "Render/Texture2D.h"

namespace {

using Engine::Color32;
using Engine::RasterCache;
using Engine::Texture2D;

class RasterCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    folder = std::filesystem::temp_directory_path() / ("inkdojo-rasters-" + std::to_string(::getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run may have left and does not create the folder, as some tests
    // depend on its absence.
    std::filesystem::remove_all(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // The pixels follow from index and seed, so a picture is the same each time and neighbouring
  // pixels differ.
  static std::shared_ptr<Texture2D> Picture(int w, int h, uint8_t seed) {
    auto t = std::make_shared<Texture2D>(w, h);
    for (size_t i = 0; i < t->raw().size(); ++i)
      t->raw()[i] = Color32{static_cast<uint8_t>(i * 7 + seed), static_cast<uint8_t>(i >> 3), seed,
                            static_cast<uint8_t>(255 - i)};
    return t;
  }
  static bool Any(const std::string&) { return true; }

  std::filesystem::path folder;
};

TEST_F(RasterCacheTest, KeepsPicturesAcrossInstancesByDocumentSizeAndRasteriser) {
  // The document's hash, then the width and height asked for.
  const RasterCache::Key key{0x1234, 40, 20};
  auto made = Picture(40, 19, 3);  // a rasteriser may round a side: the picture keeps its own size
  {
    RasterCache cache(folder);
    // Current points to the live cache and is null again once the block ends and the cache is
    // destroyed.
    EXPECT_EQ(RasterCache::Current(), &cache);
    EXPECT_EQ(cache.Load(key, Any), nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder));  // a look-up makes nothing
    cache.Store(key, "rasteriser A", *made);
  }
  EXPECT_EQ(RasterCache::Current(), nullptr);
  struct stat st {};
  // A second cache on the same folder is made just to work out the file's path.
  ASSERT_EQ(::stat(RasterCache(folder).PathFor(key).c_str(), &st), 0);
  // The file and its folder are open to their owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  RasterCache cache(folder);
  Engine::LogCapture log;
  auto back = cache.Load(key, [](const std::string& id) { return id == "rasteriser A"; });
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->width(), 40);
  EXPECT_EQ(back->height(), 19);
  EXPECT_EQ(back->raw(), made->raw());
  // Another rasteriser's file, another document, another size: misses, and
  // none of them is a fault worth a line.
  EXPECT_EQ(cache.Load(key, [](const std::string& id) { return id == "rasteriser B"; }), nullptr);
  EXPECT_EQ(cache.Load({0x1235, 40, 20}, Any), nullptr);
  EXPECT_EQ(cache.Load({0x1234, 40, 24}, Any), nullptr);
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(RasterCacheTest, DamagedFilesAreMissesAndAreWrittenOver) {
  const RasterCache::Key key{0xabcdef, 8, 4};
  auto made = Picture(8, 4, 9);
  // That is 48 + 10 + 128 = 186 bytes. The 10 is the length of "rasteriser", so the identity
  // passed to Store below has to keep that length.
  const size_t size = 48 + 10 + 8 * 4 * 4;  // header, identity, pixels
  struct Damage {
    const char* what;
    std::function<void(std::string&)> apply;
    const char* log;  // empty: a silent miss
  };
  // Each edit aims at one check. The changed pixel byte is at 186 - 5 = 181, past the start of the
  // pixels at 58, and leaves the length right, so the checksum has to catch it.
  const Damage cases[] = {
      {"empty", [](std::string& b) { b.clear(); }, "too short"},
      {"cut in the header", [](std::string& b) { b.resize(20); }, "too short"},
      {"cut in the pixels", [](std::string& b) { b.resize(b.size() - 1); }, "wrong length"},
      {"a byte too many", [](std::string& b) { b.push_back('x'); }, "wrong length"},
      {"a pixel changed", [](std::string& b) { b[b.size() - 5] ^= 0x10; }, "checksum"},
      {"not ours", [](std::string& b) { b[0] = 'X'; }, "not a raster file"},
      {"another format version", [](std::string& b) { b[8] = 9; }, ""},
      {"another document's", [](std::string& b) { b[28] ^= 1; }, "another picture"},
      {"a huge identity", [](std::string& b) { b[46] = 0x7f; }, "not readable"},
      {"a side of zero", [](std::string& b) { b[20] = b[21] = 0; }, "not readable"},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    RasterCache cache(folder);
    // Starts each case from a sound file, whatever the case before did to it.
    cache.Store(key, "rasteriser", *made);
    const auto path = cache.PathFor(key);
    std::string bytes;
    {
      std::ifstream in(path, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_EQ(bytes.size(), size);
    d.apply(bytes);
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // Load opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    Engine::LogCapture log;
    EXPECT_EQ(cache.Load(key, Any), nullptr);
    if (*d.log) {
      ASSERT_EQ(log.entries().size(), 1u);
      EXPECT_NE(log.entries()[0].message.find(d.log), std::string::npos) << log.entries()[0].message;
      EXPECT_NE(log.entries()[0].message.find("the picture is drawn again"), std::string::npos);
    } else {
      EXPECT_TRUE(log.entries().empty());
    }
    // Storing again over the damaged file must bring the picture back.
    cache.Store(key, "rasteriser", *made);
    auto back = cache.Load(key, Any);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->raw(), made->raw());
  }
}

TEST_F(RasterCacheTest, TheFolderIsHeldToItsBoundLeastRecentlyUsedFirst) {
  // Each file is 48 + 1 + 16 * 16 * 4 = 1,073 bytes; the bound holds three.
  RasterCache cache(folder, 3300);
  auto pic = Picture(16, 16, 1);
  const RasterCache::Key a{1, 16, 16}, b{2, 16, 16}, c{3, 16, 16}, d{4, 16, 16};
  auto age = [&](const RasterCache::Key& k, int secondsAgo) {
    std::filesystem::last_write_time(cache.PathFor(k),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
  };
  cache.Store(a, "r", *pic);
  cache.Store(b, "r", *pic);
  cache.Store(c, "r", *pic);
  // The times are set by hand because files written this quickly could carry nearly equal ones,
  // which would leave the order of removal to chance.
  age(a, 30);
  age(b, 20);
  age(c, 10);
  ASSERT_NE(cache.Load(a, Any), nullptr);  // used now: a is the newest
  // A temporary file from a run that was killed while writing.
  std::ofstream(folder / ".tmp-999999-0") << "partial";
  // A fourth file makes 4,292 bytes, over the bound of 3,300. Loading a renewed its time, so b is
  // now the oldest; removing it leaves 3,219 and the trimming stops.
  cache.Store(d, "r", *pic);
  EXPECT_TRUE(std::filesystem::exists(cache.PathFor(a)));
  EXPECT_FALSE(std::filesystem::exists(cache.PathFor(b)));
  EXPECT_TRUE(std::filesystem::exists(cache.PathFor(c)));
  EXPECT_TRUE(std::filesystem::exists(cache.PathFor(d)));
  EXPECT_FALSE(std::filesystem::exists(folder / ".tmp-999999-0"));
  // A picture larger than the whole bound is kept all the same (the one just written is never trimmed).
  auto big = Picture(32, 32, 2);
  // This file alone takes 48 + 1 + 4,096 = 4,145 bytes.
  cache.Store({5, 32, 32}, "r", *big);
  EXPECT_NE(cache.Load({5, 32, 32}, Any), nullptr);
}

TEST_F(RasterCacheTest, AFolderThatCannotBeWrittenIsSaidOnceAndTheGameGoesOn) {
  // A plain file at this path makes it impossible to create a folder below it, even for a user
  // whom permissions do not stop.
  std::ofstream(folder.string()) << "a file where the folder should be";
  RasterCache cache(folder / "rasters");
  Engine::LogCapture log;
  auto pic = Picture(4, 4, 1);
  cache.Store({1, 4, 4}, "r", *pic);
  cache.Store({2, 4, 4}, "r", *pic);
  EXPECT_EQ(cache.Load({1, 4, 4}, Any), nullptr);
  // Two failed stores and a miss give one message between them.
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_NE(log.entries()[0].message.find("pictures are drawn again at each start"), std::string::npos);
  std::filesystem::remove(folder);
}

TEST_F(RasterCacheTest, HashSeesEveryByte) {
  std::string bytes(1000, 'a');
  const uint64_t base = RasterCache::Hash(bytes.data(), bytes.size());
  EXPECT_EQ(base, RasterCache::Hash(bytes.data(), bytes.size()));
  // The offsets cover both ends, the two sides of offset 32 and a place near the end, where a hash
  // that reads in blocks could skip bytes.
  for (size_t at : {size_t{0}, size_t{31}, size_t{32}, size_t{990}, size_t{999}}) {
    std::string other = bytes;
    other[at] ^= 1;
    EXPECT_NE(RasterCache::Hash(other.data(), other.size()), base) << at;
  }
  // The content is the same letter throughout, so here only the length tells the two inputs apart.
  EXPECT_NE(RasterCache::Hash(bytes.data(), 999), base);
}

}  // namespace
