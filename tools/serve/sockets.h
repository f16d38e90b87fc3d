// What the preview server asks of the system's sockets beyond cpp-httplib:
// waits with a timeout, reads and writes of one connected socket, its
// options and the reason a port cannot be listened on. Each system's answer
// is in tools/posix/ or tools/windows/, chosen by the build.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tarn::serve::sockets {

// A socket as the system names it: a file descriptor, or a Winsock SOCKET.
using Socket = std::uintptr_t;

// Waits up to `timeout` until `socket` can be read (or is closed); false on timeout.
bool waitReadable(Socket socket, std::chrono::milliseconds timeout);
// Waits up to `timeout` until `socket` takes more bytes; false on timeout.
bool waitWritable(Socket socket, std::chrono::milliseconds timeout);
// True when the peer has closed its end (nothing more to read, ever).
bool peerClosed(Socket socket);
// At most `size` bytes; 0 when the peer closed, below 0 on an error.
long receiveSome(Socket socket, char* into, std::size_t size);
// Some of the bytes, without a signal for a peer that is gone; below 0 on an error.
long sendSome(Socket socket, const char* bytes, std::size_t size);
// Ends both directions: a thread waiting on the socket wakes. The socket stays open.
void shutDown(Socket socket);
void closeSocket(Socket socket);
// Replies leave at once, not held back for the acknowledgement of the last ones.
void sendWithoutDelay(Socket socket);
// The peer's address and port, and this end's.
void peerAddress(Socket socket, std::string& address, int& port);
void localAddress(Socket socket, std::string& address, int& port);

// Options for the listening socket: a port one of our own runs left in
// TIME_WAIT is taken again, but never one another program listens on.
void listenOptions(Socket socket);
// Lets up to `backlog` connections wait for the accept loop.
void widenBacklog(Socket socket, int backlog);
// Why `host`:`port` cannot be listened on, found by trying it: "the port is in use by another program", ...
std::string listenProblem(const std::string& host, int port);

}  // namespace tarn::serve::sockets
