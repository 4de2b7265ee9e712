// Durability of the preference store, seen from the file system: a VFS shim in front of SQLite's
// own counts the syncs of each file, so a set that returns before its log record is synced fails.
#include "native/desktop/SqlitePreferenceStore.h"

#include "native/NativeTestUtil.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>

using native::desktop::SqlitePreferenceStore;

namespace {

/// Wraps the default VFS while it lives (as the new default) and counts xSync calls per file name.
class SyncCountingVfs {
  public:
    SyncCountingVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        self_ = this;
        vfs_ = *real_;
        vfs_.zName = "sync-counting";
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.pNext = nullptr;
        vfs_.xOpen = &SyncCountingVfs::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~SyncCountingVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
        self_ = nullptr;
    }
    /// Syncs so far of the file whose name ends with `suffix`.
    int syncs(const std::string& suffix) {
        std::lock_guard lock(m_);
        int n = 0;
        for (auto& [name, count] : syncs_)
            if (name.size() >= suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                n += count;
        return n;
    }

  private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        std::string* name;
    };
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        auto* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(File));
        int rc = self_->real_->xOpen(self_->real_, name, file->real, flags, outFlags);
        if (rc != SQLITE_OK || !file->real->pMethods) {
            file->base.pMethods = nullptr;
            return rc;
        }
        file->name = new std::string(name ? name : "");
        file->base.pMethods = forwarding(file->real->pMethods);
        return SQLITE_OK;
    }

    /// One forwarding table serves every file; each call goes to the file's own real methods.
    static const sqlite3_io_methods* forwarding(const sqlite3_io_methods* r) {
        static sqlite3_io_methods methods;
        static std::once_flag once;
        std::call_once(once, [r] {
            methods = *r;
            methods.xClose = [](sqlite3_file* f) {
                auto* file = reinterpret_cast<File*>(f);
                int rc = file->real->pMethods->xClose(file->real);
                delete file->name;
                return rc;
            };
            methods.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
                return real(f)->pMethods->xRead(real(f), p, n, at);
            };
            methods.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
                return real(f)->pMethods->xWrite(real(f), p, n, at);
            };
            methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
                return real(f)->pMethods->xTruncate(real(f), n);
            };
            methods.xSync = [](sqlite3_file* f, int flags) {
                {
                    std::lock_guard lock(self_->m_);
                    ++self_->syncs_[*reinterpret_cast<File*>(f)->name];
                }
                return real(f)->pMethods->xSync(real(f), flags);
            };
            methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
                return real(f)->pMethods->xFileSize(real(f), n);
            };
            methods.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
            methods.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
            methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
                return real(f)->pMethods->xCheckReservedLock(real(f), out);
            };
            methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                return real(f)->pMethods->xFileControl(real(f), op, arg);
            };
            methods.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
            methods.xDeviceCharacteristics = [](sqlite3_file* f) {
                return real(f)->pMethods->xDeviceCharacteristics(real(f));
            };
            methods.xShmMap = [](sqlite3_file* f, int pg, int sz, int extend, void volatile** p) {
                return real(f)->pMethods->xShmMap(real(f), pg, sz, extend, p);
            };
            methods.xShmLock = [](sqlite3_file* f, int at, int n, int flags) {
                return real(f)->pMethods->xShmLock(real(f), at, n, flags);
            };
            methods.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
            methods.xShmUnmap = [](sqlite3_file* f, int del) {
                return real(f)->pMethods->xShmUnmap(real(f), del);
            };
            if (methods.iVersion >= 3) {
                methods.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** p) {
                    return real(f)->pMethods->xFetch(real(f), at, n, p);
                };
                methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
                    return real(f)->pMethods->xUnfetch(real(f), at, p);
                };
            }
        });
        return &methods;
    }

    static inline SyncCountingVfs* self_ = nullptr;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    std::mutex m_;
    std::map<std::string, int> syncs_;
};

} // namespace

// Every set is synced to the write-ahead log before it returns (so a crash or a power cut right after
// loses nothing): one sync of the log at least per set, none of them put off to a checkpoint.
TEST(SqlitePreferenceStoreSync, EverySetSyncsTheLogBeforeItReturns) {
    SyncCountingVfs vfs;
    TempDir dir;
    SqlitePreferenceStore store(dir.file("prefs.sqlite"));
    ASSERT_TRUE(store.isPersistent());
    ASSERT_EQ(store.getJournalMode(), "wal");
    for (int i = 1; i <= 5; ++i) {
        int before = vfs.syncs("prefs.sqlite-wal");
        store.setStringForKey("PLAY_COIN", std::to_string(10000 + i));
        EXPECT_GE(vfs.syncs("prefs.sqlite-wal"), before + 1) << "set " << i;
    }
}
