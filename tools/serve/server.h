// The preview page's HTTP server: the page, its pictures, the settings
// panel's reads and writes, and a stream of file-change events.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "simhost/scenario/scenario_run.h"

namespace tarn::serve {

struct ServeOptions {
    tarn::simhost::RunOptions where;  // the plugin, and the game folder the page shows and edits
    std::string host = "127.0.0.1";
    int port = 8440;                                         // 0: any free port
    std::map<std::string, std::filesystem::path> scenarios;  // name -> file
    std::string firstScenario;                               // the one the page opens with; empty: the demo
};

class PreviewServer {
public:
    explicit PreviewServer(ServeOptions options);
    ~PreviewServer();
    PreviewServer(const PreviewServer&) = delete;
    PreviewServer& operator=(const PreviewServer&) = delete;

    // Binds the port; false with a message.
    bool bind(std::string& error);
    int port() const;
    // The page's address.
    std::string address() const;
    // Serves until stop(); stop() may be called from any thread.
    void run();
    void stop();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// HTTP's own port, which Host and Origin headers leave out.
constexpr int kHttpPort = 80;

// The Host headers that name a server listening on `host`:`port`: its
// address, the loopback names and `machineNames`, with the port, and also
// without it on kHttpPort.
std::set<std::string> serverNames(const std::string& host, int port, const std::vector<std::string>& machineNames);

}  // namespace tarn::serve
