// The preview server's socket calls on Windows: WSAPoll, recv and send on
// Winsock sockets, and bind's WSAGetLastError told in words.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "tools/serve/sockets.h"

namespace tarn::serve::sockets {

namespace {

SOCKET handle(Socket socket) { return static_cast<SOCKET>(socket); }

// Winsock counts bytes in an int, so a larger size is cut to 0x7fffffff instead of turning
// negative in the cast. A 3 GB buffer thus goes out in more than one call.
int clamp(std::size_t size) { return size > 0x7fffffff ? 0x7fffffff : static_cast<int>(size); }

// True means the socket has something to report, which includes an error or a hang-up as well as
// the events asked for. A timeout and a failed poll both give false.
bool waitFor(Socket socket, short events, std::chrono::milliseconds timeout) {
    WSAPOLLFD one{handle(socket), events, 0};
    // WSAPoll takes a negative timeout as waiting without end, so -5 ms becomes 0 and returns at
    // once.
    const int ms = timeout.count() < 0 ? 0 : static_cast<int>(timeout.count());
    return WSAPoll(&one, 1, ms) > 0;
}

// IPv6 text carries no brackets here. For another family the text becomes empty and the port keeps
// the caller's value.
void addressOf(const sockaddr_storage& address, std::string& text, int& port) {
    char name[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&address);
        inet_ntop(AF_INET, &in->sin_addr, name, sizeof name);
        port = ntohs(in->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto* in = reinterpret_cast<const sockaddr_in6*>(&address);
        inet_ntop(AF_INET6, &in->sin6_addr, name, sizeof name);
        port = ntohs(in->sin6_port);
    }
    text = name;
}

}  // namespace

bool waitReadable(Socket socket, std::chrono::milliseconds timeout) { return waitFor(socket, POLLRDNORM, timeout); }

bool waitWritable(Socket socket, std::chrono::milliseconds timeout) { return waitFor(socket, POLLWRNORM, timeout); }

// The poll with no wait comes first so that recv cannot block on a quiet socket, and MSG_PEEK
// leaves the byte for the next receiveSome.
bool peerClosed(Socket socket) {
    if (!waitReadable(socket, std::chrono::milliseconds(0))) return false;
    char byte = 0;
    const int n = ::recv(handle(socket), &byte, 1, MSG_PEEK);
    // 0 is the peer's orderly end and an error other than "would block" is a broken connection.
    // With n == 1 there is still data to read, so the answer is false even if the peer has closed
    // behind it.
    return n == 0 || (n < 0 && WSAGetLastError() != WSAEWOULDBLOCK);
}

long receiveSome(Socket socket, char* into, std::size_t size) { return ::recv(handle(socket), into, clamp(size), 0); }

// May take fewer bytes than given; the caller goes on from the count returned, and a negative one
// is a failure.
long sendSome(Socket socket, const char* bytes, std::size_t size) {
    return ::send(handle(socket), bytes, clamp(size), 0);
}

// Ends both directions but keeps the handle, which closeSocket must still release.
void shutDown(Socket socket) { ::shutdown(handle(socket), SD_BOTH); }

void closeSocket(Socket socket) { ::closesocket(handle(socket)); }

void sendWithoutDelay(Socket socket) {
    const BOOL yes = TRUE;
    ::setsockopt(handle(socket), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&yes), sizeof yes);
}

// If the call fails, address and port stay as the caller set them.
void peerAddress(Socket socket, std::string& address, int& port) {
    sockaddr_storage a{};
    int size = sizeof a;
    if (::getpeername(handle(socket), reinterpret_cast<sockaddr*>(&a), &size) == 0) addressOf(a, address, port);
}

void localAddress(Socket socket, std::string& address, int& port) {
    sockaddr_storage a{};
    int size = sizeof a;
    if (::getsockname(handle(socket), reinterpret_cast<sockaddr*>(&a), &size) == 0) addressOf(a, address, port);
}

void listenOptions(Socket socket) {
    // Exclusive: no other program may bind the port beside this one.
    const BOOL yes = TRUE;
    ::setsockopt(handle(socket), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes), sizeof yes);
}

void widenBacklog(Socket socket, int backlog) { ::listen(handle(socket), backlog); }

// Finds the reason by trying again: it binds and listens on a socket of its own, keeps the error
// and closes it. Only the first address found is tried.
std::string listenProblem(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    // With no host given, this makes getaddrinfo return the wildcard address, for all interfaces.
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
        return "not an address or a name this machine knows";
    }
    int error = 0;
    const SOCKET s = ::socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    if (s == INVALID_SOCKET) {
        error = WSAGetLastError();
    } else {
        // Has to come before bind, which is where the option takes effect.
        listenOptions(static_cast<Socket>(s));
        if (::bind(s, found->ai_addr, static_cast<int>(found->ai_addrlen)) != 0 || ::listen(s, 1) != 0) {
            // Read at once, since the closesocket below may overwrite the thread's last error.
            error = WSAGetLastError();
        }
        ::closesocket(s);
    }
    ::freeaddrinfo(found);
    switch (error) {
        case 0: return "the port was taken meanwhile";
        case WSAEADDRINUSE: return "the port is in use by another program (another tarnhud serve?)";
        case WSAEACCES: return "the system keeps this port for administrators, or another program holds it";
        case WSAEADDRNOTAVAIL: return "no interface of this machine has that address";
        default: return "Winsock error " + std::to_string(error);
    }
}

}  // namespace tarn::serve::sockets
