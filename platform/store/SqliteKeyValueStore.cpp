#include "platform/store/SqliteKeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <utility>

#include "platform/Log.h"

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
  return OpenResult{status, nullptr, std::move(reason)};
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

/// Builds an empty save under a temporary name and renames it into place, so the save
/// file is always either absent or a complete store, never half-made.
std::string CreateEmpty(const fs::path& file) {
  fs::path temporary = file;
  temporary += ".new";
  std::error_code ec;
  // Only this function ever writes the temporary name, and it holds no player data.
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
  if (error.empty()) {
    fs::rename(temporary, file, ec);
    if (ec) error = ec.message();
  }
  if (!error.empty()) {
    fs::remove(temporary, ec);
    return error;
  }
  SyncDirectory(file.parent_path());
  return {};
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

  int64_t applicationId = 0;
  int64_t format = 0;
  if ((rc = QueryRow(db.get(), "PRAGMA application_id",
                     [&](sqlite3_stmt* row) { applicationId = sqlite3_column_int64(row, 0); })) != SQLITE_OK ||
      (rc = QueryRow(db.get(), "PRAGMA user_version",
                     [&](sqlite3_stmt* row) { format = sqlite3_column_int64(row, 0); })) != SQLITE_OK) {
    return RefuseFromSqlite(rc, db.get());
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

  sqlite3_stmt* rawStatement = nullptr;
  rc = sqlite3_prepare_v2(db.get(), "SELECT sql FROM sqlite_schema", -1, &rawStatement, nullptr);
  Statement schema(rawStatement);
  if (rc != SQLITE_OK) return RefuseFromSqlite(rc, db.get());
  int objects = 0;
  bool schemaMatches = format == kFormatVersion;
  while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
    ++objects;
    const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 0));
    schemaMatches = schemaMatches && sql != nullptr && std::strcmp(sql, kCreateTable) == 0;
  }
  if (rc != SQLITE_DONE) return RefuseFromSqlite(rc, db.get());
  if (!schemaMatches || objects != 1) {
    return Refuse(SqliteOpenStatus::NotAStore, "its tables are not those of a save of this game");
  }

  rc = sqlite3_prepare_v2(db.get(), "SELECT key, kind, ivalue, fvalue FROM kv", -1, &rawStatement, nullptr);
  Statement rows(rawStatement);
  if (rc != SQLITE_OK) return RefuseFromSqlite(rc, db.get());
  ValueMap values;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
    const std::string_view key(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(rows.get(), 0)));
    const std::optional<StoredValue> value = DecodeValue(rows.get());
    if (!value) {
      return Refuse(SqliteOpenStatus::NotAStore,
                    "the value of \"" + std::string(key) + "\" is not a 32-bit integer or float");
    }
    values.Set(key, *value);
  }
  if (rc != SQLITE_DONE) return RefuseFromSqlite(rc, db.get());
  rows.reset();
  schema.reset();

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
  rc = sqlite3_prepare_v3(db.get(), kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &rawStatement, nullptr);
  Statement upsert(rawStatement);
  if (rc != SQLITE_OK) return RefuseFromSqlite(rc, db.get());

  std::unique_ptr<SqliteKeyValueStore> store(
      new SqliteKeyValueStore(file, std::move(db), std::move(upsert), std::move(values)));
  return OpenResult{SqliteOpenStatus::Opened, std::move(store), {}};
}

SqliteKeyValueStore::SqliteKeyValueStore(fs::path file, Connection db, Statement upsert, ValueMap values)
    : file_(std::move(file)), db_(std::move(db)), upsert_(std::move(upsert)), values_(std::move(values)) {}

SqliteKeyValueStore::~SqliteKeyValueStore() {
  // A last try for values that could not be written; closing then checkpoints the log.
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
