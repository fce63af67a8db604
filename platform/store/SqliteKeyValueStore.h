#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/KeyValueStore.h"
#include "platform/store/SaveLock.h"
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

/// A row of a save that holds no value this game writes (the file was edited by hand).
struct BadRow {
  std::string key;     ///< the key's bytes as stored
  std::string reason;  ///< what is wrong with the value
};

/// A save read without writing to it: the values of its good rows.
struct SaveContents {
  SqliteOpenStatus status = SqliteOpenStatus::Unusable;
  ValueMap values;              ///< set only when status is Opened
  std::vector<BadRow> badRows;  ///< rows left out of values
  std::string reason;           ///< why not, in plain words, when not Opened
};

/// The player's progress in one SQLite file.
///
/// One table in WAL mode with synchronous=NORMAL: every Set, and every Apply of a batch, is
/// its own committed transaction, so a crash of the game loses nothing already set and
/// never leaves half a batch; a crash of the whole system may lose the last writes, until
/// Flush() checkpoints them into the main file.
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
    std::vector<BadRow> badRows;                 ///< rows left out of the store and still in the file
  };

  /// How long closing waits for a file another program keeps busy (milliseconds).
  static constexpr int kCloseWaitMs = 2000;
  /// How long reading a save aside (for a copy that plays in memory) waits for a file that
  /// the copy holding it writes at that moment (milliseconds). Only at start-up.
  static constexpr int kReadAsideWaitMs = 2000;

  /// The files SQLite may keep beside the database, named by suffix after its path.
  static constexpr std::array<std::string_view, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

  /// Opens the save file, or creates an empty one when there is none (never replacing a
  /// file that appears meanwhile). Never moves or changes a file it turns down: the caller
  /// decides what to do with it, and with the bad rows of one it opens. Only the holder of
  /// the save's lock (see OpenStore) may create the file.
  [[nodiscard]] static OpenResult Open(const std::filesystem::path& file);

  /// Reads the values of an existing save without writing anything, for a copy of the game
  /// that cannot or may not write it; the bad rows are left out.
  [[nodiscard]] static SaveContents ReadValues(const std::filesystem::path& file);

  ~SqliteKeyValueStore() override;
  SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
  SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
  void SetInt(std::string_view key, int32_t value) override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  void SetFloat(std::string_view key, float value) override;
  bool HasKey(std::string_view key) const override;
  /// One transaction for the batch (with any value still waiting from a failed write). When
  /// it fails the values stay in memory and wait together, as a failed Set does.
  void Apply(const StoreBatch& batch) override;
  void Flush() override;
  std::vector<StoreEntry> Entries() const override;
  bool IsPersistent() const override { return true; }

  const std::filesystem::path& File() const { return file_; }

  /// Deletes these rows from the file, in one transaction; returns why not, or empty.
  [[nodiscard]] std::string DropRows(const std::vector<BadRow>& rows);

  /// Called inside a transaction after each row is written, before the commit; returning
  /// false fails the transaction there. A seam to stop or kill the game between two rows.
  using RowWrittenHook = std::function<bool(std::string_view key)>;
  void SetRowWrittenHook(RowWrittenHook hook) { rowWritten_ = std::move(hook); }

  /// Keeps the save's lock until the store is closed.
  void HoldLock(SaveLock lock) { lock_ = std::move(lock); }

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
  SaveLock lock_;  ///< declared before db_ so the file is closed before the lock goes
  Connection db_;
  Statement upsert_;  ///< declared after db_ so it is finalized first
  ValueMap values_;
  std::set<std::string, std::less<>> pending_;  ///< keys whose latest value is not yet in the file
  std::string lastError_;
  RowWrittenHook rowWritten_;
  bool failing_ = false;  ///< a write failure was reported and nothing has succeeded since
};

}  // namespace platform
