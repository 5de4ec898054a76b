/*
 * Checks the sound files on disk for presence, loudness and clean looping. The loudness test lists
 * both folders with ClipsIn, decodes each file through AudioClip and has Measure reduce its
 * samples to a peak and an RMS, held against CEILING and QUIET. The loop test skips Measure and
 * compares raw integer samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Audio/AudioClip.h"

using Engine::AudioClip;

namespace {

const std::filesystem::path SOUNDS = INKDOJO_SOURCE_DIR "/Src/Resources/Sounds";
// Decibels become a fraction of full scale as 10^(dB/20): -1 gives about 0.891, -40 gives 0.01.
const float CEILING = std::pow(10.0f, -1.0f / 20.0f);  // -1 dBFS
const float QUIET = std::pow(10.0f, -40.0f / 20.0f);   // -40 dBFS

struct Levels {
  float peak = 0;
  float rms = 0;
};

Levels Measure(const AudioClip& clip) {
  Levels l;
  double sum = 0;
  for (int16_t s : clip.data()) {
    // Dividing by 32768 maps -32768 to exactly -1, so the peak never exceeds 1.
    float v = static_cast<float>(s) / 32768.0f;
    l.peak = std::max(l.peak, std::abs(v));
    sum += static_cast<double>(v) * v;
  }
  // An empty clip gets an RMS of 0 instead of 0/0, and so fails the QUIET check.
  l.rms = clip.data().empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(clip.data().size())));
  return l;
}

std::vector<std::filesystem::path> ClipsIn(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(SOUNDS / folder)) {
    std::string ext = e.path().extension().string();
    if (ext == ".wav" || ext == ".ogg") files.push_back(e.path());
  }
  // Directory order is unspecified; sorting keeps failures in a stable order.
  std::sort(files.begin(), files.end());
  return files;
}

// The clips the game and its coming fight code name (Sounds/README.md).
TEST(SoundClips, EveryNamedClipShips) {
  for (const char* name : {"Button", "Whoosh", "Swing", "DotTouch", "Obstacle", "Hit", "Hurt", "Coins", "Finisher",
                           "BossDown", "Win", "Lose", "Upgrade", "Tick"})
    EXPECT_TRUE(std::filesystem::exists(SOUNDS / "Effects" / (std::string(name) + ".wav"))) << name;
  for (const char* name : {"Home", "Fight"})
    EXPECT_TRUE(std::filesystem::exists(SOUNDS / "Musics" / (std::string(name) + ".ogg"))) << name;
}

// Decoded as the game decodes them: every clip sounds, and none clips.
TEST(SoundClips, EveryClipIsAudibleAndPeaksBelowMinusOneDbfs) {
  auto files = ClipsIn("Effects");
  auto musics = ClipsIn("Musics");
  files.insert(files.end(), musics.begin(), musics.end());
  // Without a minimum, empty folders would pass with nothing checked.
  ASSERT_GE(files.size(), 14u);
  for (const auto& file : files) {
    auto clip = AudioClip::LoadFile(file.string());
    ASSERT_NE(clip, nullptr) << file;
    EXPECT_EQ(clip->channels(), 1) << file;
    Levels l = Measure(*clip);
    EXPECT_LT(l.peak, CEILING) << file << " peaks at " << 20 * std::log10(l.peak) << " dBFS";
    EXPECT_GT(l.rms, QUIET) << file << " is silent";
  }
}

// A loop's last sample leads into its first as smoothly as its samples lead
// into each other, so the repeat does not click.
TEST(SoundClips, MusicLoopsJoinWithoutAStep) {
  for (const auto& file : ClipsIn("Musics")) {
    auto clip = AudioClip::LoadFile(file.string());
    ASSERT_NE(clip, nullptr) << file;
    const auto& d = clip->data();
    ASSERT_GT(d.size(), 1000u);
    std::vector<int> steps;
    // The subtraction is done in int, so a jump of up to 65535 does not overflow.
    for (size_t i = 1; i < d.size(); ++i) steps.push_back(std::abs(d[i] - d[i - 1]));
    // Only the element at this index is put in its sorted place, so the next line must read the
    // same index. With 48000 steps it is 47952, leaving the 47 largest above it.
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 999 / 1000), steps.end());
    int usual = steps[steps.size() * 999 / 1000];
    int seam = std::abs(d.front() - d.back());
    EXPECT_LE(seam, usual) << file << ": the loop steps by " << seam << " where 99.9% of steps are within " << usual;
    EXPECT_GT(clip->length(), 8.0f) << file << " is too short to loop without tiring";
  }
}

}  // namespace
