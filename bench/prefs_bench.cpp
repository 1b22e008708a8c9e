// Saving 500 changed entries: PreferenceStore::Save against plain SQLite writing
// the same 500 rows (one prepared upsert, one transaction) into the same kind of
// file. Both keep their connection open between saves, as the store does, and
// both run with synchronous=FULL, so each commit waits for the disk.
//
// Files go to the system's temporary folder ($TMPDIR, else /tmp); fsync costs
// depend on that disk, so compare figures from one run only.
//
//   build/bench/bench/prefs_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/temporary_folder.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/prefs/preference_store.hpp"

namespace {

constexpr int kEntries = 500;

/// The entries of one round: a third each of ints, floats and strings, all
/// different from the round before.
struct Entry {
  std::string key;
  int type;  // 0 int, 1 float, 2 string
  int intValue;
  float floatValue;
  std::string stringValue;
};

std::vector<Entry> Round(int round) {
  std::vector<Entry> entries;
  entries.reserve(kEntries);
  for (int i = 0; i < kEntries; ++i) {
    entries.push_back({"Level" + std::to_string(i) + ".best", i % 3, round * 1000 + i,
                       static_cast<float>(round) + static_cast<float>(i) / 7.0f,
                       "route-" + std::to_string(round) + "-" + std::to_string(i)});
  }
  return entries;
}

void Fill(engine::PreferenceStore& store, const std::vector<Entry>& entries) {
  for (const Entry& e : entries) {
    if (e.type == 0) store.SetInt(e.key, e.intValue);
    if (e.type == 1) store.SetFloat(e.key, e.floatValue);
    if (e.type == 2) store.SetString(e.key, e.stringValue);
  }
}

void BM_PreferenceStoreSave(benchmark::State& state) {
  const engine::QuietConsole quiet;
  const engine::TemporaryFolder folder("busdrive-bench-");
  engine::PreferenceStore store(folder / engine::kPrefsFileName);
  Fill(store, Round(0));
  if (!store.Save()) state.SkipWithError("first save failed");
  int round = 1;
  for (auto _ : state) {
    state.PauseTiming();
    Fill(store, Round(round++));  // memory writes are not what is measured
    state.ResumeTiming();
    if (!store.Save()) state.SkipWithError("save failed");
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

/// wal 0: rollback journal (journal_mode=DELETE, what the store uses); 1: WAL.
/// tempmem 1: temp_store=MEMORY, as the store sets it; 0: SQLite's default, where
/// each upsert's statement journal (the CHECK constraint needs one) may cost a
/// 64 KB allocation and fresh page faults, depending on the heap's layout.
void BM_PlainSqliteSave(benchmark::State& state) {
  const engine::TemporaryFolder folder("busdrive-bench-");
  sqlite3* raw = nullptr;
  sqlite3_open((folder / engine::kPrefsFileName).c_str(), &raw);
  std::unique_ptr<sqlite3, DbCloser> db(raw);
  const char* mode = state.range(0) == 0 ? "PRAGMA journal_mode=DELETE" : "PRAGMA journal_mode=WAL";
  sqlite3_exec(db.get(), mode, nullptr, nullptr, nullptr);
  if (state.range(1) == 1)
    sqlite3_exec(db.get(), "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
  sqlite3_exec(db.get(),
               "PRAGMA synchronous=FULL;"
               "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN "
               "('int','float','string')), value NOT NULL)",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* rawStatement = nullptr;
  sqlite3_prepare_v2(db.get(),
                     "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) ON CONFLICT(key) "
                     "DO UPDATE SET type = excluded.type, value = excluded.value",
                     -1, &rawStatement, nullptr);
  std::unique_ptr<sqlite3_stmt, StatementFinalizer> upsert(rawStatement);
  static const char* const kTypes[] = {"int", "float", "string"};

  const auto write = [&](const std::vector<Entry>& entries) {
    sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const Entry& e : entries) {
      sqlite3_bind_text(upsert.get(), 1, e.key.data(), static_cast<int>(e.key.size()),
                        SQLITE_STATIC);
      sqlite3_bind_text(upsert.get(), 2, kTypes[e.type], -1, SQLITE_STATIC);
      if (e.type == 0) sqlite3_bind_int(upsert.get(), 3, e.intValue);
      if (e.type == 1) sqlite3_bind_double(upsert.get(), 3, e.floatValue);
      if (e.type == 2) {
        sqlite3_bind_text(upsert.get(), 3, e.stringValue.data(),
                          static_cast<int>(e.stringValue.size()), SQLITE_STATIC);
      }
      if (sqlite3_step(upsert.get()) != SQLITE_DONE) state.SkipWithError("step failed");
      sqlite3_reset(upsert.get());
    }
    if (sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      state.SkipWithError("commit failed");
    }
  };
  write(Round(0));
  int round = 1;
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<Entry> entries = Round(round++);
    state.ResumeTiming();
    write(entries);
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}

/// Opening a store of 500 entries: read-only check (integrity check, schema, rows).
void BM_PreferenceStoreOpen(benchmark::State& state) {
  const engine::QuietConsole quiet;
  const engine::TemporaryFolder folder("busdrive-bench-");
  {
    engine::PreferenceStore store(folder / engine::kPrefsFileName);
    Fill(store, Round(0));
    if (!store.Save()) state.SkipWithError("save failed");
  }
  for (auto _ : state) {
    engine::PreferenceStore store(folder / engine::kPrefsFileName);
    benchmark::DoNotOptimize(store.Entries().size());
  }
}

BENCHMARK(BM_PreferenceStoreSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainSqliteSave)
    ->ArgNames({"wal", "tempmem"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PreferenceStoreOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
