// The SQLite store's batched writes: a write that fails leaves the rest of its batch stored, and a
// batch whose commit fails fails every write in it, with nothing of them stored.

#include "server/store/sqlite/write_batches.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <thread>

namespace {

using server::sqlite::Connection;
using server::sqlite::WriteBatches;

class WriteBatchesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char folder[] = "/tmp/brindle-batches-XXXXXX";
        folder_ = mkdtemp(folder);
        path_ = folder_ + "/store.db";
        Connection setup(path_, writers_, server::Durability::Full);
        setup.execute("CREATE TABLE parents (id INTEGER PRIMARY KEY)");
        setup.execute("CREATE TABLE notes (id INTEGER PRIMARY KEY, parent INTEGER REFERENCES "
                      "parents (id) DEFERRABLE INITIALLY DEFERRED)");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::int64_t count(const std::string& where) {
        Connection reader(path_, writers_, server::Durability::Full);
        auto query = reader.prepare("SELECT COUNT(*) FROM notes WHERE " + where);
        query.step();
        return query.integer(0);
    }

    // A write of the note `id`, whose parent is missing when `orphan` (which only the commit
    // notices), and which throws after writing when `fails`.
    static auto note(int id, bool orphan = false, bool fails = false) {
        return [=](Connection& db) {
            db.prepare("INSERT INTO notes (id, parent) VALUES (?1, ?2)")
                .bind(id, orphan ? 999 : std::int64_t{0})
                .run();
            if (fails) throw std::runtime_error("the write gave up");
            return id;
        };
    }

    std::string folder_, path_;
    std::mutex writers_;
};

TEST_F(WriteBatchesTest, AFailedWriteLeavesTheOthersOfItsBatchStored) {
    {
        Connection setup(path_, writers_, server::Durability::Full);
        setup.execute("INSERT INTO parents (id) VALUES (0)");
    }
    WriteBatches batches(path_, writers_, server::Durability::Full);
    std::vector<std::future<int>> writes;
    for (int id = 1; id <= 64; ++id)
        writes.push_back(std::async(std::launch::async,
                                    [&, id] { return batches.run(note(id, false, id % 8 == 0)); }));
    for (int id = 1; id <= 64; ++id) {
        if (id % 8 == 0)
            EXPECT_THROW(writes[id - 1].get(), std::runtime_error) << id;
        else
            EXPECT_EQ(writes[id - 1].get(), id);
    }
    EXPECT_EQ(count("id % 8 <> 0"), 56);
    EXPECT_EQ(count("id % 8 = 0"), 0);
}

TEST_F(WriteBatchesTest, ABatchThatCannotBeCommittedFailsEveryWriteInIt) {
    {
        Connection setup(path_, writers_, server::Durability::Full);
        setup.execute("INSERT INTO parents (id) VALUES (0)");
    }
    WriteBatches batches(path_, writers_, server::Durability::Full);
    // The first write holds the writer inside its batch until the next two are queued, so those
    // two share the following batch.
    std::promise<void> release;
    auto held = std::async(std::launch::async, [&] {
        return batches.run([&](Connection& db) {
            release.get_future().wait();
            return note(1)(db);
        });
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto orphan = std::async(std::launch::async, [&] { return batches.run(note(2, true)); });
    auto sound = std::async(std::launch::async, [&] { return batches.run(note(3)); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    release.set_value();

    EXPECT_EQ(held.get(), 1);
    EXPECT_THROW(orphan.get(), server::sqlite::SqliteError);
    try {
        sound.get();
        ADD_FAILURE() << "a write of a batch that was not committed was answered as stored";
    } catch (const server::sqlite::SqliteError& error) {
        EXPECT_NE(std::string(error.what()).find("not stored"), std::string::npos) << error.what();
    }
    EXPECT_EQ(count("id = 1"), 1);
    EXPECT_EQ(count("id IN (2, 3)"), 0);

    // The writer goes on with the next batch.
    EXPECT_EQ(batches.run(note(4)), 4);
    EXPECT_EQ(count("id = 4"), 1);
}

} // namespace
