// WAL with synchronous=FULL: a commit returns after its log record is synced, so a set that returned
// survives a crash of the process or the machine, and readers never block the writer.
#include "native/desktop/SqlitePreferenceStore.h"

#include "engine/base/Log.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

namespace native::desktop {

namespace {
constexpr int kBusyTimeoutMs = 5000;

bool isBadFileCode(int rc) {
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_PERM:
    case SQLITE_FORMAT:
        return true;
    default:
        return false;
    }
}

std::string stamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}
} // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::string path) : path_(std::move(path)) {
    std::string why;
    OpenResult r = open(why);
    if (r == OpenResult::BadFile) {
        closeDb();
        if (moveAside(why)) {
            why.clear();
            r = open(why);
        }
    }
    if (r != OpenResult::Ok) {
        closeDb();
        engine::warn("preferences: " + path_ + " cannot be used (" + why +
                     "); settings are kept for this run only");
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    close();
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::open(std::string& why) {
    std::error_code ec;
    bool existed = fs::exists(path_, ec);
    if (existed && !fs::is_regular_file(path_, ec)) {
        why = "it is not a file";
        return OpenResult::BadFile;
    }
    int rc = sqlite3_open_v2(path_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](int code) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return existed && isBadFileCode(code) ? OpenResult::BadFile : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            journalMode_ = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) return fail(rc);

    const char* setup =
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);";
    rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    // A damaged page may only show when it is read: check the whole file once at start.
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
    std::string check;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (!check.empty()) check += "; ";
            check += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        why = "damaged: " + check.substr(0, 200);
        return OpenResult::BadFile;
    }

    rc = sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &get_, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db_,
                                "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                -1, &set_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    return OpenResult::Ok;
}

void SqlitePreferenceStore::closeDb() {
    if (get_) sqlite3_finalize(get_);
    if (set_) sqlite3_finalize(set_);
    get_ = set_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqlitePreferenceStore::moveAside(const std::string& why) {
    std::string base = path_ + ".broken-" + stamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(path_, target, ec);
    if (ec) {
        engine::warn("preferences: " + path_ + " is unusable (" + why +
                     ") and could not be moved aside: " + ec.message());
        return false;
    }
    // The log and index of a broken file belong to it, not to the fresh store.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code e2;
        if (fs::exists(path_ + suffix, e2)) fs::rename(path_ + suffix, target + suffix, e2);
    }
    backup_ = target;
    std::fprintf(stderr,
                 "pippalo: the saved settings in %s could not be read (%s). The file was moved to %s and "
                 "the game starts with fresh settings.\n",
                 path_.c_str(), why.c_str(), target.c_str());
    return true;
}

std::string SqlitePreferenceStore::getStringForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (db_) {
        sqlite3_reset(get_);
        sqlite3_bind_text(get_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(get_);
        if (rc == SQLITE_ROW) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
            std::string v(text ? text : "", size_t(sqlite3_column_bytes(get_, 0)));
            sqlite3_reset(get_);
            memory_[key] = v;
            return v;
        }
        sqlite3_reset(get_);
        if (rc == SQLITE_DONE) return memory_.count(key) ? memory_[key] : std::string();
        engine::warn("preferences: could not read " + key + ": " + sqlite3_errmsg(db_));
    }
    auto it = memory_.find(key);
    return it == memory_.end() ? std::string() : it->second;
}

void SqlitePreferenceStore::setStringForKey(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    memory_[key] = value;
    if (!db_) return;
    sqlite3_reset(set_);
    sqlite3_bind_text(set_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(set_, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(set_);
    sqlite3_reset(set_);
    if (rc != SQLITE_DONE)
        engine::warn("preferences: could not save " + key +
                     " (kept for this run only): " + sqlite3_errmsg(db_));
}

std::map<std::string, std::string> SqlitePreferenceStore::entries() {
    std::lock_guard lock(mutex_);
    std::map<std::string, std::string> all;
    sqlite3_stmt* q = nullptr;
    if (db_ && sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs;", -1, &q, nullptr) == SQLITE_OK) {
        while (sqlite3_step(q) == SQLITE_ROW) {
            auto text = [q](int col) {
                auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q, col));
                return std::string(t ? t : "", size_t(sqlite3_column_bytes(q, col)));
            };
            all[text(0)] = text(1);
        }
    }
    sqlite3_finalize(q);
    // What this run wrote wins: it is what the game now holds, also where the file failed.
    for (auto& [k, v] : memory_) all[k] = v;
    return all;
}

void SqlitePreferenceStore::flush() {
    std::lock_guard lock(mutex_);
    if (db_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void SqlitePreferenceStore::close() {
    flush();
    std::lock_guard lock(mutex_);
    closeDb();
}

} // namespace native::desktop
