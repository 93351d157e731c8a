#pragma once
// The writes of one process, run one after another on one connection and committed together. A
// commit has a cost of its own besides the pages it writes, and SQLite takes one writer at a time
// anyway: writers that arrive while a batch is being written share the next commit.
//
// The log the commits append to is copied back into the database file by a thread of its own, so
// that the flushes to disk that copying takes mostly do not hold up the writes.
//
// Each write runs inside its own savepoint, so one that fails leaves the others of its batch
// untouched. A write's caller is answered only after its batch is committed; when the commit
// fails, every write of the batch fails with it and nothing of them is stored.

#include "server/store/sqlite/connection.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace server::sqlite {

class WriteBatches {
  public:
    // Opens the writing connection and starts the thread that writes the batches.
    WriteBatches(const std::string& path, std::mutex& writers, Durability durability);
    WriteBatches(const WriteBatches&) = delete;
    WriteBatches& operator=(const WriteBatches&) = delete;
    // Writes what is queued, then stops.
    ~WriteBatches();

    // Runs `work(connection)` in the next batch and answers what it returned once the batch is
    // committed. Throws what `work` threw, or SqliteError when the batch could not be committed.
    template <class Work> auto run(Work&& work) -> decltype(work(std::declval<Connection&>())) {
        std::optional<decltype(work(std::declval<Connection&>()))> result;
        Job job;
        job.work = [&](Connection& db) { result.emplace(work(db)); };
        wait(job);
        return std::move(*result);
    }

  private:
    struct Job {
        std::function<void(Connection&)> work;
        std::exception_ptr error;
        std::binary_semaphore finished{0};
        // The rest of its batch, for the first job of a batch: waking a thread costs the waker
        // more than the write itself, so the writer wakes one and that one wakes the others.
        std::vector<Job*> others;
    };

    void wait(Job& job); // queues the job and returns once it is done; rethrows its error
    void writeLoop();
    void writeBatch(const std::vector<Job*>& batch);
    void checkpointLoop();
    void copyLog(); // copies what no reader still needs
    static int afterCommit(void* self, sqlite3*, const char*, int logPages);
    // Throws when the database file or its log is no longer the file at its path (deleted or
    // replaced under the server): what would be written there, nobody would ever read.
    void checkFilesAreOurs();

    struct FileIdentity {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const FileIdentity&) const = default;
    };
    static std::optional<FileIdentity> identityOf(const std::string& path);

    std::mutex& writers_; // held by the writer for each batch
    std::string path_;
    std::optional<FileIdentity> file_, log_; // as opened; the log's once it is there
    Connection db_;
    std::atomic<int> logPages_{0};        // the log's length after the last commit
    std::atomic<bool> holdWanted_{false}; // the checkpointer waits to hold the writes back
    Connection checkpointDb_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWanted_;
    bool logLong_ = false; // a commit left the log longer than wanted
    bool checkpointerStopping_ = false;
    std::thread checkpointer_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::vector<Job*> queue_;
    bool writerIdle_ = false; // waiting on `queued_`
    bool stopping_ = false;
    std::thread writer_;
};

} // namespace server::sqlite
