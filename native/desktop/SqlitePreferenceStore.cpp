// WAL with synchronous=FULL: a commit returns after its log record is synced, so a set that returned
// survives a crash of the process or the machine, and readers never block the writer.
#include "native/desktop/SqlitePreferenceStore.h"

#include "engine/base/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace native::desktop {

namespace {
constexpr int kBusyTimeoutMs = 5000;

/// Only what SQLite calls damage makes a file "bad". A full disk, a missing permission or a read-only
/// folder say nothing about the file: it is read as it stands and left alone.
bool isBadFileCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool isBusyCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

/// A file path as a SQLite URI ("file:" and the path with the characters URIs reserve escaped).
std::string fileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c <= 0x20 || c >= 0x7f) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            uri += buf;
        } else {
            uri += char(c);
        }
    }
    return uri + "?" + query;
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

SqlitePreferenceStore::SqlitePreferenceStore(std::string path, const std::string& readOnlyBecause)
    : path_(std::move(path)) {
    std::string why = readOnlyBecause;
    // A store that must not be written is not even opened for writing: opening may already write
    // (a new file, the log, moving a bad file aside).
    OpenResult r = why.empty() ? openRetrying(why) : OpenResult::Failed;
    if (r == OpenResult::BadFile) {
        closeDb();
        if (moveAside(why)) {
            why.clear();
            r = openRetrying(why);
        }
    }
    if (r != OpenResult::Ok) {
        closeDb();
        size_t read = readWhatCanBeRead();
        problem_ = path_ + " cannot be written (" + why + ")";
        engine::warn("preferences: " + path_ + " cannot be used (" + why + "); " + std::to_string(read) +
                     " saved values were read, and changes are kept for this run only");
        std::fprintf(stderr,
                     "pippalo: progress cannot be saved: %s cannot be written (%s). The game goes on with "
                     "the %zu saved values it could read, keeps changes for this run only and leaves the "
                     "file as it is; it tries again at the next start.\n",
                     path_.c_str(), why.c_str(), read);
    }
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::openRetrying(std::string& why) {
    // Another process setting up the same file (its first start, a recovery) holds it briefly.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (;;) {
        int code = SQLITE_OK;
        OpenResult r = open(why, code);
        if (r == OpenResult::Ok || !isBusyCode(code) || std::chrono::steady_clock::now() >= deadline)
            return r;
        closeDb();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

size_t SqlitePreferenceStore::readWhatCanBeRead() {
    std::error_code ec;
    if (!fs::is_regular_file(path_, ec)) return 0;
    // Read-only first; a folder where not even the shared-memory index can be made is read as an
    // immutable file, which sees the main file as it stands.
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        std::string uri = fileUri(path_, query);
        int rc = sqlite3_open_v2(uri.c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_stmt* st = nullptr;
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr);
        std::map<std::string, std::string> values;
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                auto text = [&](int col) {
                    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
                    return std::string(t ? t : "", size_t(sqlite3_column_bytes(st, col)));
                };
                values[text(0)] = text(1);
            }
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
        sqlite3_close_v2(db);
        if (rc == SQLITE_OK) {
            memory_ = std::move(values);
            return memory_.size();
        }
    }
    return 0;
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    close();
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::open(std::string& why, int& code) {
    std::error_code ec;
    bool existed = fs::exists(path_, ec);
    if (existed && !fs::is_regular_file(path_, ec)) {
        why = "it is not a file";
        return OpenResult::BadFile;
    }
    int rc = sqlite3_open_v2(path_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](int failed) {
        code = failed;
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(failed);
        return existed && isBadFileCode(failed) ? OpenResult::BadFile : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 0);
    // A file that SQLite could open only for reading (a read-only file, a folder without the right to
    // write) is not one progress can be saved in.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        code = SQLITE_READONLY;
        why = "the file is read-only";
        return OpenResult::Failed;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // A new file gets pages of 1 KiB. Each commit appends one page and its header to the log and
    // syncs it: a 1 KiB frame mostly lies in one block of the disk, where a 4 KiB one always spans
    // two, and a durable set costs about a fifth less. A file made before keeps its pages (the
    // setting cannot change a file that has any), so nothing in it moves.
    if (!existed) {
        rc = sqlite3_exec(db_, "PRAGMA page_size=1024", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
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
    // A value the file did not take is newer than what the file holds.
    if (db_ && !unsaved_.count(key)) {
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

bool SqlitePreferenceStore::save(const std::string& key, const std::string& value) {
    sqlite3_reset(set_);
    sqlite3_bind_text(set_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(set_, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(set_);
    sqlite3_reset(set_);
    return rc == SQLITE_DONE;
}

void SqlitePreferenceStore::setStringForKey(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    memory_[key] = value;
    if (!db_) return;
    if (!save(key, value)) {
        std::string why = sqlite3_errmsg(db_);
        if (unsaved_.empty())
            engine::warn("preferences: progress cannot be saved: could not save " + key + " (" + why +
                         "); changes are kept in memory and saved once the file can be written again");
        unsaved_.insert(key);
        problem_ = "could not save to " + path_ + " (" + why + ")";
        return;
    }
    unsaved_.erase(key);
    // The disk takes writes again: what could not be saved before goes now.
    for (auto it = unsaved_.begin(); it != unsaved_.end() && save(*it, memory_[*it]);)
        it = unsaved_.erase(it);
    if (unsaved_.empty()) problem_.clear();
}

std::string SqlitePreferenceStore::saveProblem() const {
    std::lock_guard lock(mutex_);
    return problem_;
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
    for (auto& [k, v] : memory_)
        all[k] = v;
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
    // Sets after closing are kept in memory on purpose; that is no failure to report.
    unsaved_.clear();
    problem_.clear();
}

} // namespace native::desktop
