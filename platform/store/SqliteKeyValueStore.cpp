#include "platform/store/SqliteKeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <utility>

#include "platform/Log.h"
#include "platform/StoreBatch.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

/// Marks a SQLite file as this game's save ("PaRK"), so another program's database is
/// never taken for one.
constexpr int64_t kApplicationId = 0x5061524B;
/// The save format; a file with a higher number comes from a newer game.
constexpr int64_t kFormatVersion = 1;

/// The whole schema, compared word for word with what an existing file holds. fvalue has
/// no declared type on purpose: a REAL column stores whole numbers as integers and so turns
/// -0.0 into 0; without a type SQLite keeps the double exactly as bound.
constexpr const char* kCreateTable =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK(kind IN (0, 1)), "
    "ivalue INTEGER, fvalue) WITHOUT ROWID";
/// kind 0: ivalue holds a 32-bit int; kind 1: fvalue holds a float widened to a double.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;

constexpr const char* kUpsert = "INSERT OR REPLACE INTO kv(key, kind, ivalue, fvalue) VALUES(?1, ?2, ?3, ?4)";

constexpr char kSqliteMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};

using OpenResult = SqliteKeyValueStore::OpenResult;

OpenResult Refuse(SqliteOpenStatus status, std::string reason) {
  return OpenResult{status, nullptr, std::move(reason), {}};
}

/// Damage reported by SQLite means the file is not a save; anything else (locks, I/O,
/// permissions, memory) is about this run and must not get a good save moved aside.
OpenResult RefuseFromSqlite(int rc, sqlite3* db) {
  const int primary = rc & 0xff;
  std::string reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
  return Refuse(damaged ? SqliteOpenStatus::NotAStore : SqliteOpenStatus::Unusable, std::move(reason));
}

/// Runs a statement that yields one row (a PRAGMA read) and hands the row to read.
template <typename Read>
int QueryRow(sqlite3* db, const char* sql, Read&& read) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(raw);
  if (rc == SQLITE_ROW) {
    read(raw);
    rc = SQLITE_OK;
  }
  const int finalizeRc = sqlite3_finalize(raw);
  return rc == SQLITE_DONE ? finalizeRc : rc;
}

/// The value of a row of "SELECT key, kind, ivalue, fvalue"; nothing when it is not one
/// this game writes (the file was edited by hand).
std::optional<StoredValue> DecodeValue(sqlite3_stmt* row) {
  if (sqlite3_column_int(row, 1) == kKindInt) {
    const int64_t value = sqlite3_column_int64(row, 2);
    if (sqlite3_column_type(row, 2) != SQLITE_INTEGER || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
      return std::nullopt;
    }
    return StoredValue::Int(static_cast<int32_t>(value));
  }
  // SQLite keeps a bound NaN as NULL.
  if (sqlite3_column_type(row, 3) == SQLITE_NULL) return StoredValue::Float(std::numeric_limits<float>::quiet_NaN());
  const double value = sqlite3_column_double(row, 3);
  if (sqlite3_column_type(row, 3) != SQLITE_FLOAT || std::isnan(value)) return std::nullopt;
  // The double was widened from a float when written, so narrowing it back is exact.
  if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
  return StoredValue::Float(static_cast<float>(value));
}

/// Reads the first bytes without SQLite, so a file that is empty or not a database never
/// reaches it: SQLite deletes the -wal file beside an empty file as soon as it reads it
/// (and beside a non-database when it closes), and that log may hold the only copy of the
/// progress.
/// Returns nothing when the file starts like a database.
std::optional<OpenResult> CheckHeader(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Refuse(SqliteOpenStatus::Unusable, std::strerror(errno));
  char header[sizeof kSqliteMagic] = {};
  in.read(header, sizeof header);
  if (in.gcount() == 0) return Refuse(SqliteOpenStatus::NotAStore, "the file is empty");
  if (in.gcount() != sizeof header || std::memcmp(header, kSqliteMagic, sizeof header) != 0) {
    return Refuse(SqliteOpenStatus::NotAStore, "file is not a database");
  }
  return std::nullopt;
}

/// A log or journal left without its database would be replayed into a new empty file.
bool HasLeftoverLog(const fs::path& file) {
  for (std::string_view suffix : {std::string_view("-wal"), std::string_view("-journal")}) {
    std::error_code ec;
    fs::path companion = file;
    companion += suffix;
    const uintmax_t size = fs::file_size(companion, ec);
    if (!ec && size > 0) return true;
  }
  return false;
}

void SyncDirectory(const fs::path& directory) {
  const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

/// Builds an empty save under a temporary name and links it into place, so the save file
/// is always either absent or a complete store, never half-made. A link, unlike a rename,
/// never replaces a file that is already there: a save that appeared meanwhile is kept.
std::string CreateEmpty(const fs::path& file) {
  fs::path temporary = file;
  temporary += ".new";
  std::error_code ec;
  // Only the copy of the game that holds the save's lock writes the temporary name, and it
  // holds no player data.
  fs::remove(temporary, ec);
  for (std::string_view suffix : SqliteKeyValueStore::kCompanionSuffixes) {
    fs::path companion = temporary;
    companion += suffix;
    fs::remove(companion, ec);
  }

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(temporary.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::string error;
  if (rc == SQLITE_OK) {
    rc = sqlite3_exec(db, "PRAGMA application_id = 1348555339; PRAGMA user_version = 1", nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) error = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  // Closing checkpoints and removes the temporary's log, leaving one self-contained file.
  const int closeRc = sqlite3_close(db);
  if (error.empty() && closeRc != SQLITE_OK) error = sqlite3_errstr(closeRc);
  if (error.empty() && ::link(temporary.c_str(), file.c_str()) != 0 && errno != EEXIST) {
    // Some file systems (FAT on a memory card) have no hard links. The caller holds the
    // save's lock, so no other copy of the game can make the file between the check and
    // the rename.
    if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) {
      if (!fs::exists(file, ec)) fs::rename(temporary, file, ec);
      if (ec) error = ec.message();
    } else {
      error = std::strerror(errno);
    }
  }
  fs::remove(temporary, ec);
  if (!error.empty()) return error;
  SyncDirectory(file.parent_path());
  return {};
}

/// Checks that the open database is a save of this game and reads its rows into contents;
/// returns the refusal when it is not one.
std::optional<OpenResult> ReadSave(sqlite3* db, SaveContents& contents) {
  int64_t applicationId = 0;
  int64_t format = 0;
  int rc = SQLITE_OK;
  if ((rc = QueryRow(db, "PRAGMA application_id",
                     [&](sqlite3_stmt* row) { applicationId = sqlite3_column_int64(row, 0); })) != SQLITE_OK ||
      (rc = QueryRow(db, "PRAGMA user_version", [&](sqlite3_stmt* row) { format = sqlite3_column_int64(row, 0); })) !=
          SQLITE_OK) {
    return RefuseFromSqlite(rc, db);
  }
  if (applicationId != kApplicationId) {
    return Refuse(SqliteOpenStatus::NotAStore,
                  "it is a database of another program, application id " + std::to_string(applicationId));
  }
  if (format > kFormatVersion) {
    // Kept in place for the newer game; this one runs without saving.
    return Refuse(SqliteOpenStatus::Unusable,
                  "it was saved by a newer version of the game, format " + std::to_string(format));
  }

  sqlite3_stmt* raw = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_schema", -1, &raw, nullptr);
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> schema(raw, sqlite3_finalize);
  if (rc != SQLITE_OK) return RefuseFromSqlite(rc, db);
  int objects = 0;
  bool schemaMatches = format == kFormatVersion;
  while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
    ++objects;
    const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 0));
    schemaMatches = schemaMatches && sql != nullptr && std::strcmp(sql, kCreateTable) == 0;
  }
  if (rc != SQLITE_DONE) return RefuseFromSqlite(rc, db);
  if (!schemaMatches || objects != 1) {
    return Refuse(SqliteOpenStatus::NotAStore, "its tables are not those of a save of this game");
  }

  rc = sqlite3_prepare_v2(db, "SELECT key, kind, ivalue, fvalue FROM kv", -1, &raw, nullptr);
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> rows(raw, sqlite3_finalize);
  if (rc != SQLITE_OK) return RefuseFromSqlite(rc, db);
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
    const std::string_view key(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(rows.get(), 0)));
    if (const std::optional<StoredValue> value = DecodeValue(rows.get())) {
      contents.values.Set(key, *value);
    } else {
      // One edited row must not cost the player the rest of the progress.
      contents.badRows.push_back(BadRow{std::string(key), "its value is not a 32-bit integer or float"});
    }
  }
  if (rc != SQLITE_DONE) return RefuseFromSqlite(rc, db);
  return std::nullopt;
}

/// The file as an SQLite URI that opens it as immutable: no locks, no log, no -shm.
std::string ImmutableUri(const fs::path& file) {
  std::string uri = "file:";
  for (const char c : fs::absolute(file).string()) {
    if (c == '?' || c == '#' || c == '%') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

static_assert(kApplicationId == 1348555339 && kFormatVersion == 1, "CreateEmpty() spells both numbers out");

void SqliteKeyValueStore::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqliteKeyValueStore::Closer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

OpenResult SqliteKeyValueStore::Open(const fs::path& file) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (ec && status.type() != fs::file_type::not_found) return Refuse(SqliteOpenStatus::Unusable, ec.message());
  if (!fs::exists(status)) {
    if (HasLeftoverLog(file)) {
      return Refuse(SqliteOpenStatus::NotAStore, "its write-ahead log is there without the database");
    }
    std::string error = CreateEmpty(file);
    if (!error.empty()) return Refuse(SqliteOpenStatus::Unusable, "cannot create it: " + error);
  } else if (!fs::is_regular_file(status)) {
    return Refuse(SqliteOpenStatus::Unusable, "it is not a regular file");
  } else if (std::optional<OpenResult> refused = CheckHeader(file)) {
    return std::move(*refused);
  }
  return Load(file);
}

OpenResult SqliteKeyValueStore::Load(const fs::path& file) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  Connection db(raw);
  if (rc != SQLITE_OK) return RefuseFromSqlite(rc, db.get());
  if (sqlite3_db_readonly(db.get(), "main") == 1) return Refuse(SqliteOpenStatus::Unusable, "the file is read-only");
  // Until the file proves to be a save, leave it exactly as found, log file included.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  SaveContents contents;
  if (std::optional<OpenResult> refused = ReadSave(db.get(), contents)) return std::move(*refused);

  // The file is a save: from here on, settings for the game's writes. Saves are made in
  // WAL mode, so this only changes a file someone switched back by hand.
  std::string journalMode;
  const auto readMode = [&](sqlite3_stmt* row) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    journalMode = text != nullptr ? text : "";
  };
  if ((rc = QueryRow(db.get(), "PRAGMA journal_mode = WAL", readMode)) != SQLITE_OK ||
      (rc = sqlite3_exec(db.get(), "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return RefuseFromSqlite(rc, db.get());
  }
  if (journalMode != "wal") return Refuse(SqliteOpenStatus::Unusable, "cannot keep a write-ahead log beside it");
  // A lock held by another program fails the write at once rather than stalling a frame.
  sqlite3_busy_timeout(db.get(), 0);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_stmt* rawStatement = nullptr;
  rc = sqlite3_prepare_v3(db.get(), kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &rawStatement, nullptr);
  Statement upsert(rawStatement);
  if (rc != SQLITE_OK) return RefuseFromSqlite(rc, db.get());

  std::unique_ptr<SqliteKeyValueStore> store(
      new SqliteKeyValueStore(file, std::move(db), std::move(upsert), std::move(contents.values)));
  return OpenResult{SqliteOpenStatus::Opened, std::move(store), {}, std::move(contents.badRows)};
}

SaveContents SqliteKeyValueStore::ReadValues(const fs::path& file) {
  const auto refuse = [](OpenResult refused) {
    SaveContents contents;
    contents.status = refused.status;
    contents.reason = std::move(refused.reason);
    return contents;
  };
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (status.type() == fs::file_type::not_found)
    return refuse(Refuse(SqliteOpenStatus::Unusable, "there is no save yet"));
  if (ec) return refuse(Refuse(SqliteOpenStatus::Unusable, ec.message()));
  if (!fs::is_regular_file(status)) return refuse(Refuse(SqliteOpenStatus::Unusable, "it is not a regular file"));
  if (std::optional<OpenResult> refused = CheckHeader(file)) return refuse(std::move(*refused));

  SaveContents contents;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  Connection db(raw);
  if (rc == SQLITE_OK) {
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The copy that holds the save may be writing right now; its lock lasts a moment.
    sqlite3_busy_timeout(db.get(), kReadAsideWaitMs);
  }
  std::optional<OpenResult> refused = rc == SQLITE_OK ? ReadSave(db.get(), contents) : RefuseFromSqlite(rc, db.get());
  // A WAL save needs its -shm index, which a read-only folder or a full disk may not let
  // SQLite make. With no log beside the file, the main file alone is the whole save and can
  // be read as immutable; with a log it cannot, since immutable reads ignore the log. A
  // file that is busy is being written by someone, so it is not read past its locks.
  const int primary = (db ? sqlite3_errcode(db.get()) : rc) & 0xff;
  if (refused && refused->status == SqliteOpenStatus::Unusable && primary != SQLITE_BUSY && primary != SQLITE_LOCKED &&
      !HasLeftoverLog(file)) {
    contents = SaveContents();
    db.reset();
    raw = nullptr;
    rc = sqlite3_open_v2(ImmutableUri(file).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    db.reset(raw);
    std::optional<OpenResult> again = rc == SQLITE_OK ? ReadSave(db.get(), contents) : RefuseFromSqlite(rc, db.get());
    if (!again || again->status == SqliteOpenStatus::NotAStore) refused = std::move(again);
  }
  if (refused) return refuse(std::move(*refused));
  contents.status = SqliteOpenStatus::Opened;
  return contents;
}

std::string SqliteKeyValueStore::DropRows(const std::vector<BadRow>& rows) {
  sqlite3_stmt* raw = nullptr;
  // By bytes, so a key stored as a blob goes too.
  int rc = sqlite3_prepare_v2(db_.get(), "DELETE FROM kv WHERE CAST(key AS BLOB) = ?1", -1, &raw, nullptr);
  Statement remove(raw);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (size_t i = 0; rc == SQLITE_OK && i < rows.size(); ++i) {
    const std::string& key = rows[i].key;
    sqlite3_bind_blob(remove.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    rc = sqlite3_step(remove.get());
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_reset(remove.get());
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return {};
  std::string error = sqlite3_errmsg(db_.get());
  if (sqlite3_get_autocommit(db_.get()) == 0) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  return error;
}

SqliteKeyValueStore::SqliteKeyValueStore(fs::path file, Connection db, Statement upsert, ValueMap values)
    : file_(std::move(file)), db_(std::move(db)), upsert_(std::move(upsert)), values_(std::move(values)) {}

SqliteKeyValueStore::~SqliteKeyValueStore() {
  // A last try for values that could not be written; closing then checkpoints the log.
  // There is no next frame to retry on, so a file kept busy for a moment is waited for.
  sqlite3_busy_timeout(db_.get(), kCloseWaitMs);
  if (!pending_.empty() && !WritePending()) {
    Log::Error("[Store] could not save " + std::to_string(pending_.size()) + " changed values to " + file_.string() +
               " before closing (" + lastError_ + "); they are lost");
  }
}

int32_t SqliteKeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
  return values_.GetInt(key, defaultValue);
}

void SqliteKeyValueStore::SetInt(std::string_view key, int32_t value) { Set(key, StoredValue::Int(value)); }

float SqliteKeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  return values_.GetFloat(key, defaultValue);
}

void SqliteKeyValueStore::SetFloat(std::string_view key, float value) { Set(key, StoredValue::Float(value)); }

bool SqliteKeyValueStore::HasKey(std::string_view key) const { return values_.Find(key) != nullptr; }

std::vector<StoreEntry> SqliteKeyValueStore::Entries() const { return values_.Entries(); }

void SqliteKeyValueStore::Set(std::string_view key, const StoredValue& value) {
  const bool changed = values_.Set(key, value);
  if (pending_.empty()) {
    // Setting the value the file already holds (a slider at rest) costs no write.
    if (changed && !Write(key, value)) {
      pending_.emplace(key);
      ReportWriteFailure();
    }
    return;
  }
  if (pending_.find(key) == pending_.end()) pending_.emplace(key);
  if (!WritePending()) ReportWriteFailure();
}

void SqliteKeyValueStore::Apply(const StoreBatch& batch) {
  bool changed = false;
  for (const StoreEntry& write : batch.Writes()) {
    const StoredValue value = write.isFloat ? StoredValue::Float(write.floatValue) : StoredValue::Int(write.intValue);
    if (values_.Set(write.key, value)) {
      pending_.emplace(write.key);
      changed = true;
    }
  }
  // Every changed key is pending now, so the one transaction of WritePending carries them
  // all, and a failed one keeps them waiting together.
  if (!changed && pending_.empty()) return;
  if (!WritePending()) ReportWriteFailure();
}

bool SqliteKeyValueStore::Write(std::string_view key, const StoredValue& value) {
  sqlite3_stmt* statement = upsert_.get();
  // An empty view may carry a null pointer, which SQLite would bind as NULL.
  sqlite3_bind_text(statement, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (value.isFloat) {
    sqlite3_bind_int(statement, 2, kKindFloat);
    sqlite3_bind_null(statement, 3);
    sqlite3_bind_double(statement, 4, static_cast<double>(value.floatValue));
  } else {
    sqlite3_bind_int(statement, 2, kKindInt);
    sqlite3_bind_int(statement, 3, value.intValue);
    sqlite3_bind_null(statement, 4);
  }
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) lastError_ = sqlite3_errmsg(db_.get());
  sqlite3_reset(statement);
  return rc == SQLITE_DONE;
}

bool SqliteKeyValueStore::WritePending() {
  if (sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    lastError_ = sqlite3_errmsg(db_.get());
    return false;
  }
  bool written = true;
  for (const std::string& key : pending_) {
    if (!Write(key, *values_.Find(key))) {
      written = false;
      break;
    }
    if (rowWritten_ && !rowWritten_(key)) {
      lastError_ = "the write was stopped after " + key;
      written = false;
      break;
    }
  }
  if (written && sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    lastError_ = sqlite3_errmsg(db_.get());
    written = false;
  }
  if (!written) {
    if (sqlite3_get_autocommit(db_.get()) == 0) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  pending_.clear();
  if (failing_) {
    Log::Info("[Store] saving to " + file_.string() + " works again; the values kept in memory are written");
    failing_ = false;
  }
  return true;
}

void SqliteKeyValueStore::ReportWriteFailure() {
  // One line per stretch of failures: a full disk would otherwise log on every change.
  if (failing_) return;
  failing_ = true;
  Log::Error("[Store] could not save to " + file_.string() + " (" + lastError_ +
             "); the game goes on with the values in memory and retries on the next change. "
             "Free some disk space, or close any other copy of the game");
}

void SqliteKeyValueStore::Flush() {
  if (!pending_.empty() && !WritePending()) {
    ReportWriteFailure();
    return;
  }
  // With synchronous=NORMAL a checkpoint syncs the log, copies it into the main file and
  // syncs that; TRUNCATE then empties the log, so the main file alone holds everything.
  const int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    Log::Error("[Store] could not finish writing " + file_.string() + " to disk (" + sqlite3_errmsg(db_.get()) +
               "); the values are safe from a crash of the game but not yet from a power cut. "
               "Close any other program that has the file open");
  }
}

}  // namespace platform
