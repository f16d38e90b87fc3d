// cpp-httplib's server with the preview server's guard on its connections:
// a thread for each connection, from a pool that grows as far as
// kConnectionThreads; a deadline for the whole of a request's headers and
// body; idle connections closed first when threads run short; and a count
// of the event streams each client holds.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <httplib.h>

namespace tarn::serve {

// A request's headers and body arrive within this time from its first byte,
// or the connection is closed (with 408 once the request line is in).
constexpr std::chrono::milliseconds kRequestDeadline{2000};
// A write that the client does not take within this time ends the connection.
constexpr std::chrono::milliseconds kWriteTimeout{5000};
// How long a connection may wait for its next request while threads are plenty.
constexpr std::chrono::seconds kKeepAlive{5};
// Requests on one connection before it is closed.
constexpr int kRequestsPerConnection = 100;
// The most connections served at once; each has a thread while it is open.
constexpr int kConnectionThreads = 128;
// Past this many open connections threads are short: a new connection
// closes the connection idle longest, and a reply ends its connection.
constexpr int kBusyConnections = 64;
// Past this many, a new connection also closes the one that has been
// sending its headers longest.
constexpr int kCrowdedConnections = kConnectionThreads - 16;

class GuardedServer : public httplib::Server {
public:
    GuardedServer();
    ~GuardedServer() override;

    // Called with each request once its headers are in, before its body is
    // read; Handled: the answer is in `res` and the connection ends after it.
    void setRequestCheck(HandlerWithResponse check);
    // Call after binding: more connections wait for the accept loop than
    // cpp-httplib's five.
    void widenBacklog();
    // Ends every connection and the accept loop; run() then returns.
    void shutDownAll();

private:
    bool process_and_close_socket(socket_t sock) override;

    struct Connections;
    std::unique_ptr<Connections> connections_;
};

// The event streams open, by client address, within a share for each client
// and a total: a browser allows six connections to a server, so a client
// holding more than kStreamsPerClient would starve its own page's requests.
class StreamSlots {
public:
    static constexpr int kStreamsPerClient = 4;
    static constexpr int kStreams = 16;

    // A slot for one more stream of `client`; false when it has its share or all are taken.
    bool take(const std::string& client);
    void give(const std::string& client);

private:
    std::mutex mutex_;
    std::map<std::string, int> byClient_;
    int open_ = 0;
};

}  // namespace tarn::serve
