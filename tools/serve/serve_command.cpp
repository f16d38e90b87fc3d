// tarnhud serve: the live preview page for a game folder, until Ctrl-C.
#include <charconv>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <pthread.h>

#include "tools/commands.h"
#include "tools/serve/server.h"

namespace tarncli {

namespace {

namespace fs = std::filesystem;

constexpr int kBadInput = 2;
constexpr int kDefaultPort = 8440;
constexpr int kMaxPort = 65535;
constexpr const char* kUsage =
    "usage: tarnhud serve [GAME_DIR] [--port N] [--host H] [--scenario FILE] [--plugin FILE]\n"
    "  Serves a page that shows the HUD drawn from GAME_DIR's files (default: the game folder beside\n"
    "  tarnhud), redrawn whenever they change, with a panel to edit the settings. Loopback only unless\n"
    "  --host is given; --port 0 picks a free port. Ctrl-C stops it.\n";

// Prints the message and hands back the exit status, so a caller can fail and return in one
// statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "tarnhud serve: %s\n", message.c_str());
    return kBadInput;
}

// The example scenarios beside the sources, by name.
void addExamples(std::map<std::string, fs::path>& scenarios) {
    // With an error code passed in, a missing or unreadable folder throws nothing: the iterator
    // fails, the loop ends, and the page simply has fewer examples or none.
    std::error_code ec;
    for (fs::directory_iterator it(TARNHUD_EXAMPLES_DIR, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json") scenarios.emplace(it->path().stem().string(), it->path());
    }
}

bool parseOptions(const Args& given, tarnserve::ServeOptions& o, std::string& error) {
    // takeRunOptions works on a copy, and the loop below sees what it leaves there. The loop has
    // no case for --plugin, so one still present would be refused as unknown.
    Args args = given;
    o.where = tarnhost::defaultRunOptions();
    o.port = kDefaultPort;
    if (!tarnhost::takeRunOptions(args, o.where, error)) return false;
    bool gameDirGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if ((a == "--port" || a == "--host" || a == "--scenario") && !hasValue) {
            error = a + " needs a value";
            return false;
        }
        if (a == "--port") {
            const std::string& v = args[++i];
            // The whole text must be the number: "80x" stops at the x, "-1" and "70000" parse but
            // fail the range, and an empty value fails at once.
            const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.port);
            if (ec != std::errc() || p != v.data() + v.size() || o.port < 0 || o.port > kMaxPort) {
                error = "--port " + v + ": a port is 0 to 65535";
                return false;
            }
        } else if (a == "--host") {
            o.host = args[++i];
        } else if (a == "--scenario") {
            const fs::path file = args[++i];
            std::error_code ec;
            if (!fs::is_regular_file(file, ec)) {
                error = file.string() + ": no such scenario file";
                return false;
            }
            o.firstScenario = file.stem().string();
            // Each --scenario adds a file under its stem, and the last one given is the page's
            // first scenario. Two files with one stem share a key, so the later replaces the
            // earlier.
            o.scenarios[o.firstScenario] = fs::absolute(file);
        } else if (!a.empty() && a[0] == '-') {
            error = "unknown option " + a;
            return false;
        } else if (!gameDirGiven) {
            o.where.game_dir = a;
            gameDirGiven = true;
        } else {
            error = "more than one game folder given: " + o.where.game_dir.string() + " and " + a;
            return false;
        }
    }
    std::error_code ec;
    if (!fs::is_directory(o.where.game_dir, ec)) {
        error = o.where.game_dir.string() + ": not a folder";
        return false;
    }
    o.where.game_dir = fs::absolute(o.where.game_dir);
    // Added last, and emplace leaves a taken name alone, so a --scenario file wins over an example
    // of the same stem.
    addExamples(o.scenarios);
    return true;
}

}  // namespace

int runServe(const Args& args) {
    for (const std::string& a : args) {
        // Looked for before anything is parsed, so help is printed even when other arguments are
        // wrong.
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    tarnserve::ServeOptions options;
    std::string error;
    if (!parseOptions(args, options, error)) {
        std::fputs(kUsage, stderr);
        return fail(error);
    }
    // Ctrl-C and SIGTERM are taken by one thread, which stops the server;
    // every other thread has them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A new thread inherits its creator's signal mask, so this comes before the server is built:
    // its constructor already starts a thread.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    tarnserve::PreviewServer server(std::move(options));
    if (!server.bind(error)) return fail(error);
    std::printf("tarnhud serve: %s (port %d; Ctrl-C stops)\n", server.address().c_str(), server.port());
    // Stdout into a pipe or file is fully buffered, and run() blocks, so without the flush a
    // reader would not see the address.
    std::fflush(stdout);

    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    server.run();
    server.stop();
    // If run() ended without a signal, the stopper still sits in sigwait, and this wakes it. It
    // uses the server by reference, so it is joined before the server goes away.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return 0;
}

}  // namespace tarncli
