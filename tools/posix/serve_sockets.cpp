// The preview server's socket calls on POSIX: poll, recv and send
// without SIGPIPE, and bind's errno told in words.
#include "tools/serve/sockets.h"

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tarn::serve::sockets {

namespace {

// Wraps the POSIX socket calls behind the Socket type, which is turned back into a descriptor
// here. The waits share waitFor, and peerClosed builds on them to look at a connection without
// consuming its data. Waiting, peeking, receiving and sending start again when a signal interrupts
// them, so callers do not see EINTR from these. listenProblem stands apart: it tries to listen on
// an address itself to put the cause of a failure into words.
int fd(Socket socket) { return static_cast<int>(socket); }

bool waitFor(Socket socket, short events, std::chrono::milliseconds timeout) {
    pollfd one{fd(socket), events, 0};
    // poll takes a negative time as no limit, so a deadline already past becomes 0: one look and
    // no waiting.
    const int ms = timeout.count() < 0 ? 0 : static_cast<int>(timeout.count());
    int n = 0;
    do {
        n = ::poll(&one, 1, ms);
    } while (n < 0 && errno == EINTR);
    // poll also reports errors and hang-ups here, so true can mean that the next recv or send will
    // fail.
    return n > 0;
}

void addressOf(const sockaddr_storage& address, std::string& text, int& port) {
    char name[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&address);
        ::inet_ntop(AF_INET, &in->sin_addr, name, sizeof name);
        // Ports travel high byte first: 8080 is 1F 90, which a little-endian machine would read as
        // 36895 without ntohs.
        port = ntohs(in->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto* in = reinterpret_cast<const sockaddr_in6*>(&address);
        ::inet_ntop(AF_INET6, &in->sin6_addr, name, sizeof name);
        port = ntohs(in->sin6_port);
    }
    text = name;
}

}  // namespace

bool waitReadable(Socket socket, std::chrono::milliseconds timeout) { return waitFor(socket, POLLIN, timeout); }

bool waitWritable(Socket socket, std::chrono::milliseconds timeout) { return waitFor(socket, POLLOUT, timeout); }

bool peerClosed(Socket socket) {
    if (!waitReadable(socket, std::chrono::milliseconds(0))) return false;
    char byte = 0;
    ssize_t n = 0;
    do {
        // MSG_PEEK leaves the byte in place for receiveSome.
        n = ::recv(fd(socket), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    // 0 is the peer's orderly end. A waiting byte, or nothing to read yet, means open; other
    // errors, such as a reset, mean closed.
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

long receiveSome(Socket socket, char* into, std::size_t size) {
    ssize_t n = 0;
    do {
        n = ::recv(fd(socket), into, size, 0);
    } while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}

// May take fewer bytes than size, so the result says how far to advance. A closed peer gives -1
// instead of a SIGPIPE, which would end the process.
long sendSome(Socket socket, const char* bytes, std::size_t size) {
    ssize_t n = 0;
    do {
        n = ::send(fd(socket), bytes, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}

// The descriptor stays taken until closeSocket, so its number cannot pass to a new socket while
// another thread still uses it.
void shutDown(Socket socket) { ::shutdown(fd(socket), SHUT_RDWR); }

void closeSocket(Socket socket) { ::close(fd(socket)); }

void sendWithoutDelay(Socket socket) {
    const int yes = 1;
    ::setsockopt(fd(socket), IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

// When the call fails, address and port keep what they held.
void peerAddress(Socket socket, std::string& address, int& port) {
    sockaddr_storage a{};
    socklen_t size = sizeof a;
    if (::getpeername(fd(socket), reinterpret_cast<sockaddr*>(&a), &size) == 0) addressOf(a, address, port);
}

void localAddress(Socket socket, std::string& address, int& port) {
    sockaddr_storage a{};
    socklen_t size = sizeof a;
    if (::getsockname(fd(socket), reinterpret_cast<sockaddr*>(&a), &size) == 0) addressOf(a, address, port);
}

void listenOptions(Socket socket) {
    // SO_REUSEADDR, not SO_REUSEPORT: with the latter a second server on the
    // same port binds too, and the system shares the connections between them.
    const int yes = 1;
    ::setsockopt(fd(socket), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

void widenBacklog(Socket socket, int backlog) { ::listen(fd(socket), backlog); }

std::string listenProblem(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    // With a null host this asks for the wildcard address, meaning all interfaces.
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
        return "not an address or a name this machine knows";
    }
    int error = 0;
    const int s = ::socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    if (s < 0) {
        error = errno;
    } else {
        // Without this, connections of an ended server still in TIME_WAIT could make bind report
        // the port as in use.
        listenOptions(static_cast<Socket>(s));
        // errno is copied at once, before close and freeaddrinfo can change it.
        if (::bind(s, found->ai_addr, found->ai_addrlen) != 0 || ::listen(s, 1) != 0) error = errno;
        ::close(s);
    }
    ::freeaddrinfo(found);
    switch (error) {
        // The trial itself succeeded, so the port is free again by now.
        case 0: return "the port was taken meanwhile";
        case EADDRINUSE: return "the port is in use by another program (another tarnhud serve?)";
        case EACCES: return "the system keeps this port for administrators";
        case EADDRNOTAVAIL: return "no interface of this machine has that address";
        default: return std::strerror(error);
    }
}

}  // namespace tarn::serve::sockets
