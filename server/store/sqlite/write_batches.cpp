#include "server/store/sqlite/write_batches.h"

#include "server/log.h"

#include <pthread.h>
#include <sys/stat.h>

#include <algorithm>

namespace server::sqlite {

namespace {

// Bounds the time the first write of a batch waits for the last.
constexpr size_t MAX_BATCH = 256;
// The log's length, in pages, at which the checkpointer copies it back (SQLite's own default).
constexpr int CHECKPOINT_PAGES = 1000;
// Under steady writes the checkpointer never copies the whole log: pages keep coming while it
// copies, and the log starts over only once it is copied whole. Once a copy leaves the log at
// least this long (about 256 MB of 4 KiB pages), the checkpointer holds the writes back for one
// more copy, which copies the pages written during the last.
constexpr int LONGEST_LOG_PAGES = 64 * CHECKPOINT_PAGES;

} // namespace

WriteBatches::WriteBatches(const std::string& path, std::mutex& writers, Durability durability)
    : writers_(writers), path_(path), db_(path, writers, durability),
      checkpointDb_(path, writers, durability), checkpointer_([this] { checkpointLoop(); }),
      writer_([this] { writeLoop(); }) {
    file_ = identityOf(path_);
    db_.execute("PRAGMA wal_autocheckpoint = 0");
    sqlite3_wal_hook(db_.handle(), &WriteBatches::afterCommit, this);
}

std::optional<WriteBatches::FileIdentity> WriteBatches::identityOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

void WriteBatches::checkFilesAreOurs() {
    if (!file_ || identityOf(path_) != file_)
        throw SqliteError(path_ + " was deleted or replaced while the server ran");
    auto log = identityOf(path_ + "-wal");
    if (!log_)
        log_ = log;
    else if (log != log_)
        throw SqliteError(path_ + "-wal was deleted or replaced while the server ran");
}

WriteBatches::~WriteBatches() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_one();
    writer_.join();
    {
        std::lock_guard lock(checkpointMutex_);
        checkpointerStopping_ = true;
    }
    checkpointWanted_.notify_one();
    checkpointer_.join();
}

int WriteBatches::afterCommit(void* self, sqlite3*, const char*, int logPages) {
    auto& batches = *static_cast<WriteBatches*>(self);
    batches.logPages_ = logPages;
    if (logPages >= CHECKPOINT_PAGES) {
        {
            std::lock_guard lock(batches.checkpointMutex_);
            batches.logLong_ = true;
        }
        batches.checkpointWanted_.notify_one();
    }
    return SQLITE_OK;
}

void WriteBatches::copyLog() {
    if (sqlite3_wal_checkpoint_v2(checkpointDb_.handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                  nullptr, nullptr) != SQLITE_OK)
        throw SqliteError(sqlite3_errmsg(checkpointDb_.handle()));
}

void WriteBatches::checkpointLoop() {
    pthread_setname_np(pthread_self(), "db-checkpoint");
    std::unique_lock lock(checkpointMutex_);
    for (;;) {
        checkpointWanted_.wait(lock, [&] { return logLong_ || checkpointerStopping_; });
        if (checkpointerStopping_) return;
        logLong_ = false;
        lock.unlock();
        // Copies what no reader still needs, without waiting for readers or writers. One that
        // fails is tried again after the next long commit; until then the log grows.
        try {
            copyLog();
            if (logPages_ >= LONGEST_LOG_PAGES) {
                holdWanted_ = true;
                std::lock_guard holdWrites(writers_);
                holdWanted_ = false;
                copyLog();
            }
        } catch (const SqliteError& error) {
            logLine(std::string("copying the write-ahead log back failed: ") + error.what());
        }
        lock.lock();
    }
}

void WriteBatches::wait(Job& job) {
    bool wakeWriter = false;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(&job);
        std::swap(wakeWriter, writerIdle_);
    }
    if (wakeWriter) queued_.notify_one();
    job.finished.acquire();
    for (Job* other : job.others)
        other->finished.release();
    if (job.error) std::rethrow_exception(job.error);
}

void WriteBatches::writeLoop() {
    pthread_setname_np(pthread_self(), "db-writer");
    std::unique_lock lock(mutex_);
    for (;;) {
        if (queue_.empty()) {
            if (stopping_) return;
            writerIdle_ = true;
            queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            writerIdle_ = false;
            continue;
        }
        size_t taken = std::min(queue_.size(), MAX_BATCH);
        std::vector<Job*> batch(queue_.begin(),
                                queue_.begin() + static_cast<std::ptrdiff_t>(taken));
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(taken));
        lock.unlock();
        // The writer takes the write lock again at once after each batch; the checkpointer would
        // seldom get it in between.
        while (holdWanted_)
            std::this_thread::yield();
        writeBatch(batch);
        batch.front()->others.assign(batch.begin() + 1, batch.end());
        batch.front()->finished.release();
        lock.lock();
    }
}

void WriteBatches::writeBatch(const std::vector<Job*>& batch) {
    try {
        checkFilesAreOurs();
        db_.writeTransaction([&] {
            for (Job* job : batch) {
                db_.prepare("SAVEPOINT batched").run();
                try {
                    job->work(db_);
                    db_.prepare("RELEASE batched").run();
                } catch (...) {
                    job->error = std::current_exception();
                    // Throws when the failure took the whole transaction with it (a full disk,
                    // say); then the batch fails as a whole.
                    db_.prepare("ROLLBACK TO batched").run();
                    db_.prepare("RELEASE batched").run();
                }
            }
            return true;
        });
    } catch (const std::exception& error) {
        auto failure = std::make_exception_ptr(
            SqliteError(std::string("the writes were not stored: ") + error.what()));
        for (Job* job : batch)
            if (!job->error) job->error = failure;
    }
}

} // namespace server::sqlite
