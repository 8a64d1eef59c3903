/*
 * Keeps reception entries in a SQLite file, which is opened anew for each call and closed before
 * the call returns. Reads open it read-only and take a missing file for an empty log; changes go
 * through Transaction, which makes the file if need be and commits or rolls back as a whole. An
 * existing file has its mark and version checked before its entries are touched. SQLite's errors
 * come back as a LogResult, the text taken while the connection is still open.
 */
#include "datafiles/LogDatabase.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "datafiles/WholeFile.h"

namespace corvex {

namespace {

// The log's own mark in the file's header (PRAGMA application_id), "Crvx":
// any other SQLite file is not a log of this program.
constexpr int kApplicationId = 0x43727678;
// How long a change waits for the other program (corvex and corvex-cli may
// both have the log open), ms.
constexpr int kBusyWaitMs = 5000;

// `id` is SQLite's own row id, so sqlite3_last_insert_rowid gives it. AddToLog relies on the
// UNIQUE rule to pass over repeats. Only e50_dbu may be NULL, for an entry without a predicted
// field.
constexpr const char* kCreateSchema =
    "CREATE TABLE entries ("
    " id INTEGER PRIMARY KEY,"
    " utc INTEGER NOT NULL,"
    " frequency_khz REAL NOT NULL,"
    " call TEXT NOT NULL,"
    " city TEXT NOT NULL, state TEXT NOT NULL, country TEXT NOT NULL, hours TEXT NOT NULL,"
    " distance_km REAL NOT NULL, aim_deg REAL NOT NULL,"
    " home_lat REAL NOT NULL, home_lon REAL NOT NULL,"
    " e50_dbu REAL,"
    " note TEXT NOT NULL,"
    " qsl INTEGER NOT NULL,"
    " UNIQUE (call, frequency_khz, utc));";

// Owns the handle. sqlite3_close refuses while a statement is unfinalized, so a Connection is
// declared before the Statements that use it and is destroyed after them.
class Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { sqlite3_close(db); }
    sqlite3* db = nullptr;
};

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { ok = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK; }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(statement); }
    sqlite3_stmt* statement = nullptr;
    bool ok = false;
};

LogResult Failure(const std::string& path, const std::string& why) {
    return {false, path + " cannot be used as the log (" + why + "); it is left as it is"};
}

LogResult DatabaseFailure(sqlite3* db, const std::string& path) {
    return Failure(path, db ? sqlite3_errmsg(db) : "out of memory");
}

bool Execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// One number a query (a PRAGMA) answers; nothing when it fails.
std::optional<int64_t> Number(sqlite3* db, const char* sql) {
    Statement s(db, sql);
    if (!s.ok || sqlite3_step(s.statement) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(s.statement, 0);
}

// Checks the mark and the version of an opened file.
LogResult CheckLog(sqlite3* db, const std::string& path) {
    // sqlite3_open_v2 does not read the file, so a damaged one first shows itself here, as a query
    // that fails. A SQLite file without marks answers 0 to both and is refused below.
    const auto id = Number(db, "PRAGMA application_id;");
    const auto version = Number(db, "PRAGMA user_version;");
    if (!id || !version) return DatabaseFailure(db, path);
    if (*id != kApplicationId || *version < 1) return Failure(path, "it is not a Corvex log");
    if (*version > kLogSchemaVersion) {
        return Failure(path, "it was written by a newer Corvex, schema version " + std::to_string(*version));
    }
    return {};
}

// A new log in a file that nobody made in the meantime: the schema and the
// marks in one transaction.
LogResult MakeLog(sqlite3* db, const std::string& path) {
    // IMMEDIATE takes the write lock now, waiting for the other program if need be; with a plain
    // BEGIN both could find the file empty and both set out to create the table.
    if (!Execute(db, "BEGIN IMMEDIATE;")) return DatabaseFailure(db, path);
    // The other program may have made the log since this one looked.
    const auto pages = Number(db, "SELECT count(*) FROM sqlite_master;");
    if (pages && *pages > 0) {
        Execute(db, "ROLLBACK;");
        return CheckLog(db, path);
    }
    // sqlite3_exec stops at the first statement that fails, so the COMMIT at the end is reached
    // only when the marks and the table are in place.
    const std::string setup = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                              "; PRAGMA user_version = " + std::to_string(kLogSchemaVersion) + "; " + kCreateSchema +
                              " COMMIT;";
    if (!pages || !Execute(db, setup.c_str())) {
        // The message is taken first: the ROLLBACK is another call on `db` and would replace it.
        LogResult failure = DatabaseFailure(db, path);
        Execute(db, "ROLLBACK;");
        return failure;
    }
    return {};
}

enum class Access { Read, Write };

// Opens the log. For reading, a log that does not exist leaves `c.db` null;
// for writing it is made.
LogResult Open(const std::string& path, Access access, Connection& c) {
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    if (!exists && access == Access::Read) return {};
    int flags = access == Access::Read ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    // The create flag is given only when the file was missing, so a log removed between the look
    // and the opening gives an error rather than a new empty file.
    if (!exists) flags |= SQLITE_OPEN_CREATE;
    // Even a failed open usually leaves a handle, which holds the reason and which `c` then
    // closes.
    if (sqlite3_open_v2(path.c_str(), &c.db, flags, nullptr) != SQLITE_OK) return DatabaseFailure(c.db, path);
    sqlite3_busy_timeout(c.db, kBusyWaitMs);
    return exists ? CheckLog(c.db, path) : MakeLog(c.db, path);
}

std::string Column(sqlite3_stmt* s, int column) {
    const unsigned char* text = sqlite3_column_text(s, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

void BindText(sqlite3_stmt* s, int index, const std::string& text) {
    sqlite3_bind_text(s, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// A change in one transaction: `change` returns false on a failure, which
// rolls the whole change back.
template <typename Change>
LogResult Transaction(const std::string& path, Change&& change) {
    Connection c;
    LogResult opened = Open(path, Access::Write, c);
    if (!opened.ok) return opened;
    if (!Execute(c.db, "BEGIN IMMEDIATE;")) return DatabaseFailure(c.db, path);
    // The Statement inside `change` is finalized when it returns, so none is open at the COMMIT. A
    // failed COMMIT may leave the transaction open, which is why it too leads to the ROLLBACK.
    if (!std::forward<Change>(change)(c.db) || !Execute(c.db, "COMMIT;")) {
        LogResult failure = DatabaseFailure(c.db, path);
        Execute(c.db, "ROLLBACK;");
        return failure;
    }
    return {};
}

}  // namespace

LogResult ReadLog(std::vector<LogEntry>& entries, const std::string& path) {
    entries.clear();
    Connection c;
    LogResult opened = Open(path, Access::Read, c);
    if (!opened.ok || !c.db) return opened;
    Statement s(c.db,
                "SELECT id, utc, frequency_khz, call, city, state, country, hours, distance_km, aim_deg,"
                " home_lat, home_lon, e50_dbu, note, qsl FROM entries ORDER BY utc, id;");
    if (!s.ok) return DatabaseFailure(c.db, path);
    int step = 0;
    while ((step = sqlite3_step(s.statement)) == SQLITE_ROW) {
        LogEntry e;
        e.Id = sqlite3_column_int64(s.statement, 0);
        e.Utc = sqlite3_column_int64(s.statement, 1);
        e.FrequencyKhz = static_cast<float>(sqlite3_column_double(s.statement, 2));
        e.Call = Column(s.statement, 3);
        e.City = Column(s.statement, 4);
        e.State = Column(s.statement, 5);
        e.Country = Column(s.statement, 6);
        e.Hours = Column(s.statement, 7);
        e.DistanceKm = sqlite3_column_double(s.statement, 8);
        e.AimDeg = sqlite3_column_double(s.statement, 9);
        e.HomeLat = sqlite3_column_double(s.statement, 10);
        e.HomeLon = sqlite3_column_double(s.statement, 11);
        // SQLite reads a NULL as 0.0, so the type is asked first; otherwise a missing prediction
        // would turn into a field of 0 dB.
        if (sqlite3_column_type(s.statement, 12) != SQLITE_NULL) e.E50 = sqlite3_column_double(s.statement, 12);
        e.Note = Column(s.statement, 13);
        e.Qsl = sqlite3_column_int(s.statement, 14) != 0;
        entries.push_back(std::move(e));
    }
    // The loop also ends on an error; the rows read so far are dropped so that a part is not taken
    // for the whole log.
    if (step != SQLITE_DONE) {
        entries.clear();
        return DatabaseFailure(c.db, path);
    }
    return {};
}

LogResult AddToLog(std::vector<LogEntry>& entries, LogAddCounts& counts, const std::string& path) {
    LogAddCounts added;
    LogResult result = Transaction(path, [&](sqlite3* db) {
        Statement s(db,
                    "INSERT OR IGNORE INTO entries (utc, frequency_khz, call, city, state, country, hours,"
                    " distance_km, aim_deg, home_lat, home_lon, e50_dbu, note, qsl)"
                    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14);");
        if (!s.ok) return false;
        for (LogEntry& e : entries) {
            // A statement that has been stepped takes no new values until it is reset; before the
            // first entry the reset does nothing.
            sqlite3_reset(s.statement);
            sqlite3_bind_int64(s.statement, 1, e.Utc);
            sqlite3_bind_double(s.statement, 2, e.FrequencyKhz);
            BindText(s.statement, 3, e.Call);
            BindText(s.statement, 4, e.City);
            BindText(s.statement, 5, e.State);
            BindText(s.statement, 6, e.Country);
            BindText(s.statement, 7, e.Hours);
            sqlite3_bind_double(s.statement, 8, e.DistanceKm);
            sqlite3_bind_double(s.statement, 9, e.AimDeg);
            sqlite3_bind_double(s.statement, 10, e.HomeLat);
            sqlite3_bind_double(s.statement, 11, e.HomeLon);
            if (e.E50) {
                sqlite3_bind_double(s.statement, 12, *e.E50);
            } else {
                // Bindings outlast a reset: without this the entry would be stored with the E50 of
                // the one before it.
                sqlite3_bind_null(s.statement, 12);
            }
            BindText(s.statement, 13, e.Note);
            sqlite3_bind_int(s.statement, 14, e.Qsl ? 1 : 0);
            if (sqlite3_step(s.statement) != SQLITE_DONE) return false;
            // A row passed over by OR IGNORE still ends in SQLITE_DONE, with 0 changes, and the
            // last row id would be that of an earlier insert. Of three new entries, the third
            // repeating the first's call, frequency and minute, 2 are added and 1 is already
            // there.
            if (sqlite3_changes(db) == 0) {
                ++added.alreadyThere;
            } else {
                e.Id = sqlite3_last_insert_rowid(db);
                ++added.added;
            }
        }
        return true;
    });
    if (result.ok) counts = added;
    return result;
}

// Other changed fields of `entry` are not written. An id that matches no row changes nothing and
// still counts as success, as it does in DeleteLogEntry.
LogResult UpdateLogEntry(const LogEntry& entry, const std::string& path) {
    return Transaction(path, [&](sqlite3* db) {
        Statement s(db, "UPDATE entries SET note = ?1, qsl = ?2 WHERE id = ?3;");
        if (!s.ok) return false;
        BindText(s.statement, 1, entry.Note);
        sqlite3_bind_int(s.statement, 2, entry.Qsl ? 1 : 0);
        sqlite3_bind_int64(s.statement, 3, entry.Id);
        return sqlite3_step(s.statement) == SQLITE_DONE;
    });
}

LogResult DeleteLogEntry(int64_t id, const std::string& path) {
    return Transaction(path, [&](sqlite3* db) {
        Statement s(db, "DELETE FROM entries WHERE id = ?1;");
        if (!s.ok) return false;
        sqlite3_bind_int64(s.statement, 1, id);
        return sqlite3_step(s.statement) == SQLITE_DONE;
    });
}

LogResult HeardCalls(float frequency, std::set<std::string>& calls, const std::string& path) {
    calls.clear();
    Connection c;
    LogResult opened = Open(path, Access::Read, c);
    if (!opened.ok || !c.db) return opened;
    Statement s(c.db, "SELECT DISTINCT call FROM entries WHERE frequency_khz = ?1;");
    if (!s.ok) return DatabaseFailure(c.db, path);
    // Equality holds because AddToLog widened the same float to a double: 1230.1 as a float is
    // 1230.0999755859375 both when stored and when asked for.
    sqlite3_bind_double(s.statement, 1, frequency);
    int step = 0;
    while ((step = sqlite3_step(s.statement)) == SQLITE_ROW) calls.insert(Column(s.statement, 0));
    if (step != SQLITE_DONE) {
        calls.clear();
        return DatabaseFailure(c.db, path);
    }
    return {};
}

// A plain BEGIN takes no lock until something is read, so the count is asked for the read lock it
// brings and its value is not used.
LogResult CopyLogAside(const std::string& copyPath, const std::string& path) {
    Connection c;
    LogResult opened = Open(path, Access::Read, c);
    if (!opened.ok || !c.db) return opened;
    // A read transaction holds off the other program's writes while the
    // bytes are copied.
    if (!Execute(c.db, "BEGIN;") || !Number(c.db, "SELECT count(*) FROM entries;")) {
        return DatabaseFailure(c.db, path);
    }
    // The stream stays open until the function returns, after the COMMIT: on POSIX systems closing
    // any descriptor of a file drops the process's locks on it, which would let a write in too
    // early.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    Execute(c.db, "COMMIT;");
    if (!file) return {false, "cannot read " + path + " to copy it aside"};
    const std::string reason = WriteWholeFile(copyPath, bytes.str());
    if (!reason.empty()) return {false, "cannot copy " + path + " to " + copyPath + ": " + reason};
    return {};
}

}  // namespace corvex
