#include "server/http/connection_threads.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace server {

namespace {

// A thread beyond the kept ones ends after this long without a connection.
constexpr auto IDLE_END = std::chrono::seconds(30);

} // namespace

ConnectionThreads::ConnectionThreads(size_t kept, size_t most)
    : kept_(kept), most_(std::max(kept, most)) {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < kept_; ++i)
        start();
}

ConnectionThreads::~ConnectionThreads() {
    ConnectionThreads::shutdown(); // a no-op after the library's own call
}

void ConnectionThreads::start() {
    std::thread thread([this] { serve(); });
    auto id = thread.get_id();
    running_.emplace(id, std::move(thread));
}

void ConnectionThreads::enqueue(std::function<void()> connection) {
    std::vector<std::thread> ended;
    {
        std::lock_guard lock(mutex_);
        connections_.push_back(std::move(connection));
        try {
            if (idle_ < connections_.size() && running_.size() < most_) start();
        } catch (const std::system_error&) {
            // No thread to be had: the connection waits for one of the running threads.
        }
        ended.swap(finished_);
    }
    queued_.notify_one();
    for (auto& thread : ended)
        thread.join();
}

void ConnectionThreads::serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        bool woken =
            queued_.wait_for(lock, IDLE_END, [&] { return !connections_.empty() || stopping_; });
        --idle_;
        if (connections_.empty()) {
            if (stopping_ || (!woken && running_.size() > kept_)) break;
            continue;
        }
        auto connection = std::move(connections_.front());
        connections_.pop_front();
        lock.unlock();
        connection();
        lock.lock();
    }
    // Joined by the next connection's enqueue, or by shutdown.
    auto self = running_.find(std::this_thread::get_id());
    finished_.push_back(std::move(self->second));
    running_.erase(self);
    ended_.notify_all();
}

void ConnectionThreads::shutdown() {
    std::vector<std::thread> ended;
    {
        std::unique_lock lock(mutex_);
        stopping_ = true;
        queued_.notify_all();
        ended_.wait(lock, [&] { return running_.empty(); });
        ended.swap(finished_);
    }
    for (auto& thread : ended)
        thread.join();
}

} // namespace server
