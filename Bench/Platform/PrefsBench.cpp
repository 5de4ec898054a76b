/*
 * Times a key-value store kept in an SQLite file: cached reads, committed writes, checkpoints and
 * reopening. Each benchmark works on its own temporary store. The write benchmarks also clock each
 * call themselves and pass the samples on for percentiles, because an average would hide the rare
 * slow write.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "App/Debug.h"
#include "Store/PrefsStore.h"

namespace {

namespace fs = std::filesystem;
using Engine::PrefsStore;

// A store on a real file in a fresh temporary folder, removed afterwards.
struct TempStore {
  TempStore() {
    // The process id keeps parallel runs apart, but two of these alive in one process would share
    // the folder, and the second would delete the first's files.
    dir = (fs::temp_directory_path() / fmt::format("inkdojo-prefs-bench-{}", getpid())).string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    store = std::make_unique<PrefsStore>(dir + "/prefs.sqlite");
  }
  ~TempStore() {
    // Destroy the store before deleting the files it has open.
    store.reset();
    fs::remove_all(dir);
  }
  std::string dir;
  std::unique_ptr<PrefsStore> store;
};

std::vector<std::string> Keys(int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back(fmt::format("UPG_LEVEL_{}1", i));
  return keys;
}

// Percentiles of per-call times, reported as counters in microseconds.
void ReportPercentiles(benchmark::State& state, std::vector<double>& us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  // Truncates to an index into the sorted samples: with 1500 of them, p99 is us[1485] and p999 is
  // us[1498]. The clamp keeps the index in range.
  auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<size_t>(q * us.size()))]; };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["p999_us"] = at(0.999);
  state.counters["max_us"] = us.back();
}

void BM_PrefsGetIntCached(benchmark::State& state) {
  TempStore t;
  auto keys = Keys(64);
  for (size_t i = 0; i < keys.size(); ++i) t.store->SetInt(keys[i], static_cast<int>(i));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.store->GetInt(keys[i]));
    // The mask wraps 63 to 0, so it must stay one less than the key count, a power of two.
    i = (i + 1) & 63;
  }
}
BENCHMARK(BM_PrefsGetIntCached);

void BM_PrefsGetStringCached(benchmark::State& state) {
  TempStore t;
  t.store->SetString("LANGUAGE1", "EN");
  const std::string key = "LANGUAGE1";
  for (auto _ : state) benchmark::DoNotOptimize(t.store->GetString(key));
}
BENCHMARK(BM_PrefsGetStringCached);

// One committed write per call (each call changes the value, so none is
// skipped as unchanged), with the background checkpoints running as in a game.
void BM_PrefsSetIntCommitted(benchmark::State& state) {
  TempStore t;
  auto keys = Keys(64);
  std::vector<double> us;
  // Room for 1,048,576 samples up front, so the vector does not reallocate during the loop below
  // that count.
  us.reserve(1 << 20);
  int value = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    // Key 0 gets 0, then 64, then 128: a key's new value differs from its last.
    t.store->SetInt(keys[value & 63], value);
    auto end = std::chrono::steady_clock::now();
    ++value;
    us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  ReportPercentiles(state, us);
  state.counters["checkpoints"] = static_cast<double>(t.store->checkpointCount());
  // Read while the store is open: SQLite normally deletes the log when the last connection closes,
  // and file_size throws if it is missing.
  state.counters["wal_kB"] = static_cast<double>(fs::file_size(t.dir + "/prefs.sqlite-wal")) / 1024.0;
}
BENCHMARK(BM_PrefsSetIntCommitted);

// The game's rhythm: a write, then the rest of a frame (shortened to 2 ms)
// in which the background checkpoint can catch up and the log starts over.
void BM_PrefsSetIntPaced(benchmark::State& state) {
  TempStore t;
  auto keys = Keys(64);
  std::vector<double> us;
  us.reserve(1 << 20);
  int value = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    t.store->SetInt(keys[value & 63], value);
    auto end = std::chrono::steady_clock::now();
    ++value;
    double seconds = std::chrono::duration<double>(end - start).count();
    // Only the write counts as iteration time; the sleep below is left out.
    state.SetIterationTime(seconds);
    us.push_back(seconds * 1e6);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ReportPercentiles(state, us);
  state.counters["checkpoints"] = static_cast<double>(t.store->checkpointCount());
  state.counters["wal_kB"] = static_cast<double>(fs::file_size(t.dir + "/prefs.sqlite-wal")) / 1024.0;
}
// The count is fixed because the library would otherwise repeat until the tiny write times added
// up to its minimum, sleeping 2 ms each time.
BENCHMARK(BM_PrefsSetIntPaced)->UseManualTime()->Iterations(1500);

void BM_PrefsSetStringCommitted(benchmark::State& state) {
  TempStore t;
  std::vector<double> us;
  us.reserve(1 << 20);
  int value = 0;
  std::string text = R"({"admob":0.0125,"applovin":0.31})";
  for (auto _ : state) {
    // Overwrites the "d" of "admob" with a to z in turn, so consecutive texts differ at the same
    // length.
    text[3] = static_cast<char>('a' + (value++ % 26));
    auto start = std::chrono::steady_clock::now();
    t.store->SetString("PELVAR_REVENUE1", text);
    auto end = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  ReportPercentiles(state, us);
}
BENCHMARK(BM_PrefsSetStringCommitted);

// What the engine pays at pause and quit.
void BM_PrefsCheckpointAfter100Writes(benchmark::State& state) {
  TempStore t;
  int value = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The value keeps rising across iterations: k0 gets 1, then 101, so the writes are real
    // changes.
    for (int i = 0; i < 100; ++i) t.store->SetInt(fmt::format("k{}", i), ++value);
    state.ResumeTiming();
    t.store->Checkpoint();
  }
}
BENCHMARK(BM_PrefsCheckpointAfter100Writes)->Unit(benchmark::kMillisecond);

void BM_PrefsOpen1000Keys(benchmark::State& state) {
  TempStore t;
  for (int i = 0; i < 1000; ++i) t.store->SetInt(fmt::format("k{}", i), i);
  // Closes the filling store, so the loop's store is the only one on the file. Its closing is
  // timed too, since it is destroyed within each iteration.
  t.store.reset();
  for (auto _ : state) {
    PrefsStore store(t.dir + "/prefs.sqlite");
    benchmark::DoNotOptimize(store.GetInt("k1"));
  }
}
BENCHMARK(BM_PrefsOpen1000Keys)->Unit(benchmark::kMillisecond);

}  // namespace
