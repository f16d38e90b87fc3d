// tarnhud serve: the live preview page for a game folder, until Ctrl-C.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "simhost/files/utf8_path.h"
#include "simhost/system.h"
#include "tools/check/check.h"
#include "tools/cli.h"
#include "tools/serve/server.h"
#include "tools/system.h"

namespace tarn::cli {

namespace {

namespace fs = std::filesystem;

constexpr int kDefaultPort = 8440;
constexpr int kMaxPort = 65535;
// After Ctrl-C, requests in flight get this long to end; the server stops
// without one that does not.
constexpr std::chrono::seconds kStopGrace{3};

// The example scenarios beside the executable, by name.
void addExamples(std::map<std::string, fs::path>& scenarios) {
    std::error_code ec;
    const fs::path examples = tarn::simhost::sys::executableFolder() / "examples";
    for (fs::directory_iterator it(examples, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json") scenarios.emplace(it->path().stem().string(), it->path());
    }
}

// The command's options, into `options` and `scenario`.
void addServeOptions(CLI::App& app, tarn::serve::ServeOptions& options, std::string& scenario) {
    // The arguments are UTF-8, which a path made from narrow text is not on Windows.
    auto* dir = app.add_option_function<std::string>(
                       "GAME_DIR",
                       [&options](const std::string& d) { options.where.game_dir = tarn::simhost::pathFromUtf8(d); },
                       std::string("The game folder, which holds tarn_hud_zarvel (default: ") +
                           kCurrentOrDefaultGameFolder + ")")
                    ->type_name("DIR");
    addRunOptions(app, options.where, kCurrentOrDefaultGameFolder);
    dir->excludes("--game-dir");
    app.add_option("--port", options.port, "The port to listen on; 0 takes a free one (default: 8440)")
        ->check(CLI::Range(0, kMaxPort))
        ->type_name("N");
    app.add_option("--host", options.host, "The address to listen on (default: 127.0.0.1)")->type_name("H");
    app.add_option("--scenario", scenario, "A scenario to offer and open with, beside the examples")
        ->check(existingFile())
        ->type_name("FILE");
}

// Serves until the user asks the process to stop; `open`: the page opened
// in the default browser once the server listens.
int serveUntilStopped(tarn::serve::ServeOptions options, bool open) {
    // Every update allocates a few frames' worth of pixels in whichever
    // server thread asks; with a heap per thread, freed pictures would stay
    // with each thread and the process would grow to a copy per thread.
    sys::shareOneHeap();
    sys::StopSignal stopSignal;

    tarn::serve::PreviewServer server(std::move(options));
    std::string error;
    if (!server.bind(error)) return fail("serve", error);
    std::printf("tarnhud serve: %s (port %d; Ctrl-C stops)\n", server.address().c_str(), server.port());
    if (open && !sys::openInBrowser(server.address()))
        std::printf("tarnhud serve: no browser opened; open the address above\n");
    std::fflush(stdout);

    std::mutex mutex;
    std::condition_variable ended;
    bool served = false;
    stopSignal.onStop([&] {
        server.stop();
        std::unique_lock lock(mutex);
        if (!ended.wait_for(lock, kStopGrace, [&] { return served; })) {
            std::fputs("tarnhud serve: stopped with a request still running\n", stderr);
            std::fflush(stdout);
            std::_Exit(kDone);
        }
    });
    server.run();
    {
        std::lock_guard lock(mutex);
        served = true;
    }
    ended.notify_all();
    stopSignal.close();
    server.stop();
    return kDone;
}

}  // namespace

int runServe(const Args& args) {
    tarn::serve::ServeOptions options;
    options.where = tarn::simhost::defaultRunOptions();
    options.where.game_dir = currentOrDefaultGameFolder();
    options.port = kDefaultPort;
    std::string scenario;
    bool open = false;
    CLI::App app{
        "Serves a page that shows the HUD drawn from the game folder's files and draws it again "
        "whenever one of them changes, with the check's findings and a panel that edits the layout "
        "keys and the colours in force (docs/serve.md). It listens on this machine only unless --host "
        "says otherwise, prints the page's address, and serves until Ctrl-C.",
        "tarnhud serve"};
    addServeOptions(app, options, scenario);
    app.add_flag("--open", open, "Open the page in the default browser once the server listens");
    if (const auto code = parseArgs(app, args)) return *code;

    if (const auto notOne = tarn::check::notAGameFolder(options.where.game_dir)) return fail("serve", notOne->message);
    options.where.game_dir = fs::absolute(options.where.game_dir);
    addExamples(options.scenarios);
    if (!scenario.empty()) {
        const fs::path file = tarn::simhost::pathFromUtf8(scenario);
        options.firstScenario = file.stem().string();
        options.scenarios[options.firstScenario] = fs::absolute(file);
    }
    return serveUntilStopped(std::move(options), open);
}

}  // namespace tarn::cli
