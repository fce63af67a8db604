#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/KeyValueStore.h"
#include "platform/store/ValueMap.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

/// How opening a save file went.
enum class SqliteOpenStatus {
  Opened,     ///< the store is ready
  NotAStore,  ///< the file is not a readable save (damaged, empty or another program's); left untouched
  Unusable,   ///< the file could not be opened or created for writing; left untouched
};

/// The player's progress in one SQLite file.
///
/// One table in WAL mode with synchronous=NORMAL: every Set is its own committed
/// transaction, so a crash of the game loses nothing already set; a crash of the whole
/// system may lose the last writes, until Flush() checkpoints them into the main file.
/// Reads are served from an in-memory copy loaded at open, so they never touch the disk.
///
/// A write that fails (disk full, file locked by another copy of the game) logs one error
/// line and keeps the value in memory; later writes and Flush() try it again, so the
/// value reaches the file once the disk has room. Writes never wait on a lock: the game's
/// frame must not stall.
///
/// Known limits: main thread only; a float NaN comes back as a quiet NaN without its
/// payload bits (SQLite keeps NaN as NULL).
class SqliteKeyValueStore final : public KeyValueStore {
 public:
  /// The outcome of Open(); look at status before using store.
  struct OpenResult {
    SqliteOpenStatus status = SqliteOpenStatus::Unusable;
    std::unique_ptr<SqliteKeyValueStore> store;  ///< set only when status is Opened
    std::string reason;                          ///< why not, in plain words, when not Opened
  };

  /// The files SQLite may keep beside the database, named by suffix after its path.
  static constexpr std::array<std::string_view, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

  /// Opens the save file, or creates an empty one when there is none. Never moves or
  /// changes a file it turns down: the caller decides what to do with it.
  [[nodiscard]] static OpenResult Open(const std::filesystem::path& file);

  ~SqliteKeyValueStore() override;
  SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
  SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
  void SetInt(std::string_view key, int32_t value) override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  void SetFloat(std::string_view key, float value) override;
  bool HasKey(std::string_view key) const override;
  void Flush() override;
  std::vector<StoreEntry> Entries() const override;
  bool IsPersistent() const override { return true; }

  const std::filesystem::path& File() const { return file_; }

 private:
  struct Closer {
    void operator()(sqlite3* db) const;
    void operator()(sqlite3_stmt* statement) const;
  };
  using Connection = std::unique_ptr<sqlite3, Closer>;
  using Statement = std::unique_ptr<sqlite3_stmt, Closer>;

  SqliteKeyValueStore(std::filesystem::path file, Connection db, Statement upsert, ValueMap values);

  [[nodiscard]] static OpenResult Load(const std::filesystem::path& file);
  void Set(std::string_view key, const StoredValue& value);
  /// Writes one value in its own transaction; false on failure with the reason in lastError_.
  [[nodiscard]] bool Write(std::string_view key, const StoredValue& value);
  /// Writes every value that failed before, in one transaction.
  [[nodiscard]] bool WritePending();
  void ReportWriteFailure();

  std::filesystem::path file_;
  Connection db_;
  Statement upsert_;  ///< declared after db_ so it is finalized first
  ValueMap values_;
  std::set<std::string, std::less<>> pending_;  ///< keys whose latest value is not yet in the file
  std::string lastError_;
  bool failing_ = false;  ///< a write failure was reported and nothing has succeeded since
};

}  // namespace platform
