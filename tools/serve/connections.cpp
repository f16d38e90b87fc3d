// The guard on the preview server's connections: the pool of connection
// threads, the open connections by phase, and the stream a request is read
// from within its deadline.
#include "tools/serve/connections.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <list>
#include <optional>
#include <thread>
#include <vector>

#include "tools/serve/sockets.h"

namespace tarn::serve {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kBacklog = 128;

sockets::Socket systemSocket(socket_t s) { return static_cast<sockets::Socket>(s); }

milliseconds until(Clock::time_point t) { return std::chrono::duration_cast<milliseconds>(t - Clock::now()); }

// One connection's bytes: reads buffered (the request line and headers are
// read a byte at a time) and bounded by the current request's deadline;
// writes bounded by kWriteTimeout each.
class RequestStream final : public httplib::Stream {
public:
    explicit RequestStream(socket_t socket) : socket_(socket), system_(systemSocket(socket)) {}

    void startRequest() { deadline_ = Clock::now() + kRequestDeadline; }
    bool buffered() const { return begin_ < end_; }
    bool timedOut() const { return timedOut_; }

    bool is_readable() const override { return buffered() || sockets::waitReadable(system_, until(deadline_)); }
    // False also for a client that has gone: an event stream ends at its next tick.
    bool is_writable() const override {
        return !sockets::peerClosed(system_) && sockets::waitWritable(system_, kWriteTimeout);
    }

    ssize_t read(char* ptr, size_t size) override {
        if (!buffered()) {
            const long n = fill();
            if (n <= 0) return n;
        }
        const std::size_t n = std::min(size, end_ - begin_);
        std::memcpy(ptr, buffer_ + begin_, n);
        begin_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!sockets::waitWritable(system_, kWriteTimeout)) return -1;
        return sockets::sendSome(system_, ptr, size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { sockets::peerAddress(system_, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { sockets::localAddress(system_, ip, port); }
    socket_t socket() const override { return socket_; }

private:
    long fill() {
        const milliseconds left = until(deadline_);
        if (left <= milliseconds(0) || !sockets::waitReadable(system_, left)) {
            timedOut_ = true;
            return -1;
        }
        const long n = sockets::receiveSome(system_, buffer_, sizeof buffer_);
        begin_ = 0;
        end_ = n > 0 ? static_cast<std::size_t>(n) : 0;
        return n;
    }

    socket_t socket_;
    sockets::Socket system_;
    Clock::time_point deadline_{};
    bool timedOut_ = false;
    char buffer_[4096];
    std::size_t begin_ = 0, end_ = 0;
};

// A thread for each connection, made when no thread waits, kept once made,
// at most kConnectionThreads; `onAccept` runs for each new connection
// before it waits for one.
class ConnectionPool final : public httplib::TaskQueue {
public:
    explicit ConnectionPool(std::function<void()> onAccept) : onAccept_(std::move(onAccept)) {}

    void enqueue(std::function<void()> job) override {
        onAccept_();
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (jobs_.size() > waiting_ && threads_.size() < static_cast<std::size_t>(kConnectionThreads)) {
            threads_.emplace_back([this] { work(); });
        } else {
            wake_.notify_one();
        }
    }

    void shutdown() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

private:
    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            ++waiting_;
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            --waiting_;
            if (jobs_.empty()) return;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    std::function<void()> onAccept_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t waiting_ = 0;
    bool stopping_ = false;
};

}  // namespace

// Every open connection, what it is doing and since when.
struct GuardedServer::Connections {
    enum class Phase { idle, headers, answering };
    struct Entry {
        sockets::Socket socket;
        Phase phase = Phase::idle;
        Clock::time_point since = Clock::now();
        bool shut = false;  // shut down by the guard: its thread ends it
        bool endAfterReply = false;
        const RequestStream* stream = nullptr;
    };
    using Handle = std::list<Entry>::iterator;

    // The connection this thread serves, for the request check.
    static thread_local Entry* serving;

    std::mutex mutex;
    std::list<Entry> entries;
    std::size_t accepted = 0;  // accepted, waiting for a thread
    bool stopping = false;

    // Locked: the connections not shut down, with those waiting for a thread.
    std::size_t held() const {
        return accepted + static_cast<std::size_t>(
                              std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.shut; }));
    }
    // Locked: shuts down the connection longest in `phase`; false when there is none.
    bool shutLongest(Phase phase) {
        Entry* longest = nullptr;
        for (Entry& e : entries) {
            if (!e.shut && e.phase == phase && (!longest || e.since < longest->since)) longest = &e;
        }
        if (!longest) return false;
        longest->shut = true;
        sockets::shutDown(longest->socket);
        return true;
    }

    void makeRoom() {
        std::lock_guard lock(mutex);
        ++accepted;
        while (held() > static_cast<std::size_t>(kBusyConnections) && shutLongest(Phase::idle)) {}
        if (held() > static_cast<std::size_t>(kCrowdedConnections)) shutLongest(Phase::headers);
    }
    bool busy() {
        std::lock_guard lock(mutex);
        return held() > static_cast<std::size_t>(kBusyConnections);
    }
    std::optional<Handle> enter(socket_t socket) {
        std::lock_guard lock(mutex);
        --accepted;
        if (stopping) return std::nullopt;
        entries.push_back(Entry{systemSocket(socket)});
        return std::prev(entries.end());
    }
    void leave(Handle entry) {
        std::lock_guard lock(mutex);
        entries.erase(entry);
    }
    // False when the guard has shut the connection down.
    bool enterPhase(Entry& entry, Phase phase) {
        std::lock_guard lock(mutex);
        entry.phase = phase;
        entry.since = Clock::now();
        return !entry.shut;
    }
    void shutAll() {
        std::lock_guard lock(mutex);
        stopping = true;
        for (Entry& e : entries) {
            if (!e.shut) sockets::shutDown(e.socket);
            e.shut = true;
        }
    }
};

thread_local GuardedServer::Connections::Entry* GuardedServer::Connections::serving = nullptr;

GuardedServer::GuardedServer() : connections_(std::make_unique<Connections>()) {
    new_task_queue = [this] { return new ConnectionPool([this] { connections_->makeRoom(); }); };
    set_socket_options([](socket_t s) { sockets::listenOptions(systemSocket(s)); });
    // The values the replies' Keep-Alive header names; the loop below keeps them.
    set_keep_alive_timeout(kKeepAlive.count());
    set_keep_alive_max_count(kRequestsPerConnection);
    // cpp-httplib answers a request it could not read whole with 400; one
    // that missed its deadline is told so.
    set_error_handler(HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        const Connections::Entry* entry = Connections::serving;
        if (res.status == 400 && entry && entry->stream && entry->stream->timedOut()) res.status = 408;
        return HandlerResponse::Unhandled;
    }));
}

GuardedServer::~GuardedServer() = default;

void GuardedServer::setRequestCheck(HandlerWithResponse check) {
    set_pre_routing_handler([this, check = std::move(check)](const httplib::Request& req, httplib::Response& res) {
        Connections::Entry* entry = Connections::serving;
        if (entry) connections_->enterPhase(*entry, Connections::Phase::answering);
        const HandlerResponse answer = check(req, res);
        if (answer == HandlerResponse::Handled) {
            // A refused request's body is never read: the connection cannot
            // carry another request after it.
            res.set_header("Connection", "close");
            if (entry) entry->endAfterReply = true;
        }
        return answer;
    });
}

void GuardedServer::widenBacklog() { sockets::widenBacklog(systemSocket(svr_sock_.load()), kBacklog); }

void GuardedServer::shutDownAll() {
    connections_->shutAll();
    stop();
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
    Connections& c = *connections_;
    if (const auto handle = c.enter(sock)) {
        Connections::Entry& entry = **handle;
        sockets::sendWithoutDelay(systemSocket(sock));
        RequestStream stream(sock);
        entry.stream = &stream;
        Connections::serving = &entry;
        for (int n = 1; n <= kRequestsPerConnection; ++n) {
            // The next request's first byte within kKeepAlive; a connection
            // idle longest is shut down by the guard when threads run short.
            if (!c.enterPhase(entry, Connections::Phase::idle)) break;
            if (!stream.buffered() && !sockets::waitReadable(entry.socket, kKeepAlive)) break;
            if (!c.enterPhase(entry, Connections::Phase::headers)) break;
            stream.startRequest();
            const bool last = n == kRequestsPerConnection || c.busy();
            bool clientCloses = false;
            const bool written = process_request(stream, last, clientCloses, nullptr);
            if (!written || clientCloses || last || entry.endAfterReply || stream.timedOut()) break;
        }
        Connections::serving = nullptr;
        c.leave(*handle);
    }
    sockets::shutDown(systemSocket(sock));
    sockets::closeSocket(systemSocket(sock));
    return true;
}

bool StreamSlots::take(const std::string& client) {
    std::lock_guard lock(mutex_);
    int& mine = byClient_[client];
    if (mine >= kStreamsPerClient || open_ >= kStreams) return false;
    ++mine;
    ++open_;
    return true;
}

void StreamSlots::give(const std::string& client) {
    std::lock_guard lock(mutex_);
    if (--byClient_[client] <= 0) byClient_.erase(client);
    --open_;
}

}  // namespace tarn::serve
