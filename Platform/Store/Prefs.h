#pragma once

#include <string>
#include <vector>

#include "Store/PrefsEntry.h"

namespace Engine {

class PrefsStore;

// The persistent key-value store of the game, a static facade over the one
// open PrefsStore. Until Open is called (and again after Close) it keeps its
// values in memory only, which is what tests and tools rely on.
// Main thread only.
class Prefs {
 public:
  // Opens <dataDir>/prefs.sqlite, creating the folders. Returns false (and
  // logs why) when no file could be used; the store then runs in memory. A
  // damaged file is moved aside and replaced by an empty one, which counts as
  // open.
  static bool Open(const std::string& dataDir);
  // Writes what is pending, checkpoints and closes; the store is then an
  // empty in-memory one again.
  static void Close();
  static bool IsOpen();
  static std::string FilePath();

  // A typed read of a key stored with another type returns the default.
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // Every Set is committed before it returns and survives a killed process.
  // Save asks the background thread for a checkpoint (the disk sync) and
  // returns at once; Checkpoint runs one before it returns and is what the
  // engine calls at pause and quit.
  static void Save();
  static void Checkpoint();

  // Sorted by key.
  static std::vector<PrefsEntry> All();

  // The store behind the facade, for tools and tests that need more.
  static PrefsStore& Store();
};

}  // namespace Engine
