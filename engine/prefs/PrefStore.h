#pragma once
// The persistent key-value store the app's scenes hand data on through:
// strings, 32-bit ints and floats under case-sensitive keys, kept in an SQLite
// file (WAL) in the data folder.
//
// Every key lives in memory; reads never touch the disk. A write takes effect at
// once for later reads and is remembered as pending. EndOfFrame(), which the
// engine calls at the end of every frame, persists everything pending in one
// transaction; Save() does the same at once and also syncs the file, so a saved
// key survives a power cut as well. A commit that returned survives a process
// kill at any moment, and a kill never leaves the file unreadable.
//
// A store that was never opened (or whose file could not be opened) works in
// memory only: the PlayerPrefs facade uses one when nothing is attached.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace lumo {

struct PrefValue {
  enum Type { String, Int, Float };
  Type type = String;
  std::string s;
  int32_t i = 0;
  float f = 0.0f;

  static PrefValue OfString(std::string v);
  static PrefValue OfInt(int32_t v);
  static PrefValue OfFloat(float v);
};

// Same type and same value; floats compare by their bits (NaN equals itself,
// 0.0 and -0.0 differ), as the file keeps them.
bool operator==(const PrefValue& a, const PrefValue& b);
const char* ToString(PrefValue::Type type);

class PrefStore {
 public:
  PrefStore() = default;
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // Opens or creates the store file (and its folder) and loads every key.
  // A file that is not a readable store is logged as an error, moved aside to
  // path + ".corrupt-<timestamp>" and replaced by a fresh store. Returns false
  // when no file could be used at all (the store then runs in memory only and
  // the reason is logged); a file that cannot be opened for another reason
  // (permissions, locked) is left untouched. Keys written before Open() are
  // kept over the loaded ones and persisted with the next commit. A row whose
  // value cannot be read is logged and dropped from the file; an empty file is
  // logged and starts a fresh store.
  bool Open(const std::string& path);
  // Persists pending writes, closes the file and empties the store.
  void Close();
  bool isOpen() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);
  // A key stored with another type reads as the default.
  std::string GetString(const std::string& key, const std::string& def = "") const;
  int32_t GetInt(const std::string& key, int32_t def = 0) const;
  float GetFloat(const std::string& key, float def = 0.0f) const;
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Commits pending writes now and syncs the file.
  void Save();
  // Commits pending writes, if any, in one transaction.
  void EndOfFrame();
  // True while some write or delete has not been committed.
  bool dirty() const { return deleteAllPending_ || !pending_.empty(); }

  // Every key, sorted (byte order), and one key's type and value.
  std::vector<std::string> Keys() const;
  std::optional<PrefValue> Find(const std::string& key) const;
  std::size_t size() const { return values_.size(); }

 private:
  void Set(const std::string& key, PrefValue value);
  enum class OpenResult { Ok, Corrupt, Failed };
  OpenResult TryOpen(const std::string& path, std::string& error);
  bool LoadAll(std::unordered_map<std::string, PrefValue>& out, std::string& error);
  bool Commit(bool durable);
  void CloseDb();
  bool Exec(const char* sql, std::string& error);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* removeAll_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;

  std::unordered_map<std::string, PrefValue> values_;
  // Keys set or deleted since the last commit; their current state is in values_.
  std::unordered_set<std::string> pending_;
  bool deleteAllPending_ = false;
  bool commitFailing_ = false;  // one error line per run of failed commits
};

// The static face components use. The engine attaches its store at start; with
// nothing attached an in-memory store stands in, so components run in tests.
struct PlayerPrefs {
  static void SetString(const std::string& key, const std::string& value);
  static void SetInt(const std::string& key, int32_t value);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static int32_t GetInt(const std::string& key, int32_t def = 0);
  static float GetFloat(const std::string& key, float def = 0.0f);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();

  // nullptr goes back to the in-memory store.
  static void Attach(PrefStore* store);
  static PrefStore* Store();
};

}  // namespace lumo
