#pragma once
// The threads the HTTP connections are served on. The library serves a connection on one thread
// from its first request until it closes, kept-alive idle time included, so a fixed pool serves
// only as many clients at once as it has threads: the next one waits until a connection closes,
// which a load balancer's kept-alive connections to its upstreams hardly ever do. Here a
// connection that finds every thread busy gets a thread of its own, up to a ceiling; the threads
// beyond the kept ones end once they have been idle for a while.

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

class ConnectionThreads final : public httplib::TaskQueue {
  public:
    // Starts `kept` threads, which stay until shutdown; at most `most` run at once.
    ConnectionThreads(size_t kept, size_t most);
    ConnectionThreads(const ConnectionThreads&) = delete;
    ConnectionThreads& operator=(const ConnectionThreads&) = delete;
    ~ConnectionThreads() override;

    void enqueue(std::function<void()> connection) override;
    // Serves the connections already queued, then ends every thread.
    void shutdown() override;

  private:
    void start(); // one more thread; the mutex is held
    void serve();

    const size_t kept_;
    const size_t most_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable ended_;
    std::deque<std::function<void()>> connections_;
    std::map<std::thread::id, std::thread> running_;
    std::vector<std::thread> finished_; // ended, to be joined
    size_t idle_ = 0;                   // waiting for a connection
    bool stopping_ = false;
};

} // namespace server
