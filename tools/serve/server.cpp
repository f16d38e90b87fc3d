// The preview server: routes, the safety rules, and the edit and undo steps.
#include "tools/serve/server.h"

#include <httplib.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "boundary/host_game.h"
#include "tools/serve/connections.h"
#include "tools/serve/editor.h"
#include "tools/serve/elements.h"
#include "tools/serve/file_watch.h"
#include "tools/serve/moment.h"
#include "tools/serve/findings.h"
#include "tools/serve/page.h"
#include "tools/serve/previewer.h"
#include "tools/serve/settings_edit.h"
#include "tools/serve/sockets.h"
#include "tools/system.h"

namespace tarn::serve {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Request bodies are one key and one value: a few hundred bytes.
constexpr std::size_t kMaxBody = 4096;
// But a texture's PNG, which may be a few MiB.
constexpr std::size_t kMaxTextureBody = std::size_t{8} << 20;
// Shared by both texture routes and by admit(), which compares the request's path with it to grant
// the larger body limit.
constexpr const char* kTexturePath = "/api/texture";
// Pictures kept for the page to fetch after it has asked for a view.
constexpr std::size_t kKeptPictures = 8;
// An event stream looks for a change, and for its client gone, this often;
// without changes it sends a comment every kTicksPerComment ticks, so that a proxy or
// the browser keeps it open.
constexpr std::chrono::milliseconds kEventTick{250};
// At 250 ms a tick, 20 quiet ticks put a comment on the stream about every five seconds.
constexpr int kTicksPerComment = 20;
constexpr const char* kTokenHeader = "X-Tarnhud-Token";
// A page refused an event stream asks for the generation this often instead.
constexpr int kPollMs = 500;

// Four draws of eight hex digits make 32 characters; each buffer holds the eight and the
// terminating zero. The token is made anew for each State, so a page left open from an earlier run
// can no longer write.
std::string newToken() {
    std::random_device device;
    std::string token;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        token += part;
    }
    return token;
}

// Compares without stopping at the first difference.
bool sameSecret(const std::string& a, const std::string& b) {
    // Only the length can end the comparison early. Past it, every differing bit is gathered in
    // diff, so the time taken does not tell how many leading characters matched.
    if (a.size() != b.size()) return false;
    unsigned diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// With its charset named: cpp-httplib compresses a reply typed plainly
// "application/json" with brotli at its slowest level when the browser
// takes it, which cost a view's reply more than its drawing.
constexpr const char* kJsonType = "application/json; charset=utf-8";

// The way out for every JSON answer, errors included. no-store keeps the browser from showing a
// state of the files that has since changed.
void reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    res.set_content(body.dump(), kJsonType);
}

void refuse(httplib::Response& res, int status, const std::string& message) {
    reply(res, status, json{{"error", message}});
}

// A whole decimal number in [low, high], or none.
std::optional<int> intParam(const httplib::Request& req, const char* name, int low, int high, int absent) {
    // `absent` is returned without a range check, so a caller can pass a value outside the range
    // to tell a missing parameter from a given one, as textureOf() does with -1. A parameter that
    // is present but empty, has trailing characters ("12x") or lies out of range gives none.
    if (!req.has_param(name)) return absent;
    const std::string text = req.get_param_value(name);
    int v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size() || v < low || v > high) return std::nullopt;
    return v;
}

// An address as a URL or a Host header writes it: IPv6 ones in brackets.
std::string urlHost(const std::string& host) { return host.find(':') != std::string::npos ? "[" + host + "]" : host; }

// Listening on every address: the page may be reached under any of them.
bool isWildcard(const std::string& host) { return host == "0.0.0.0" || host == "::" || host.empty(); }

// Why the page may not write the game folder's files; empty when it may.
std::string readOnlyReason(const fs::path& gameDir) {
    // The constructor asks this once and hands the answer to the editor, so it holds for the whole
    // run.
    if (!isDefaultPack(gameDir)) return {};
    return "this is the default pack beside tarnhud, which install copies into every new game folder: the page "
           "shows it but never edits it (serve a game folder to edit its files)";
}

// Works one character at a time and never looks at its own output, so an ampersand it has written
// is not escaped again. Single quotes pass through: the result belongs in text or in a
// double-quoted attribute.
std::string htmlEscaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

// All that the request handlers share. Members are built in the order declared, and later ones use
// earlier ones: files, previewer and watch read options, while editor and findings take files.
// Reordering them would hand a constructor something not yet built. Handlers may run on several
// threads at once, and the mutex here guards just the kept pictures and their counter.
struct PreviewServer::State {
    ServeOptions options;
    GameFiles files;
    std::string token = newToken();
    // Filled by bind(), once the port is known, and then read without a lock, so it must not
    // change while requests are being served. While it is empty, admit() refuses everything.
    std::set<std::string> hosts;  // the Host headers that name this server
    Previewer previewer;
    FileWatch watch;
    StreamSlots streams;
    GuardedServer http;
    int port = 0;

    // Guards nextPicture and pictures. Numbers start at 1 and are not used again, so an old
    // picture address can never show a different picture.
    std::mutex pictureMutex;
    std::uint64_t nextPicture = 1;
    std::deque<std::pair<std::uint64_t, std::string>> pictures;

    Editor editor;
    PageFindings findings{files, options.where.plugin};
    std::thread ahead;  // draws the last view asked for as soon as the files change

    explicit State(ServeOptions o)
        : options(std::move(o)),
          files{options.where.game_dir},
          previewer(options.where, options.scenarios),
          watch(watchedPaths()),
          editor(files, readOnlyReason(options.where.game_dir)) {
        // Started in the body, not in the initializer list, so that every member the thread uses
        // exists before it runs.
        ahead = std::thread([this] { drawAhead(); });
    }
    ~State() {
        // The thread leaves its loop only when the watch is stopped, and it uses other members, so
        // it is stopped and joined before any of them is destroyed.
        watch.stop();
        ahead.join();
    }

    // The picture of a change is drawn while its event is on its way to
    // the page, which then asks for a picture ready.
    void drawAhead() {
        // Starting from the present generation means nothing is drawn until a first change.
        std::uint64_t seen = watch.generation();
        while (!watch.stopped()) {
            const std::uint64_t now = watch.waitPast(seen, kEventTick);
            // An unchanged number means the wait ran out with nothing new. The loop then goes
            // round to look at stopped() again.
            if (now == seen || watch.stopped()) continue;
            previewer.drawAhead(now);
            // Only the number just drawn is recorded. If the files go from 5 to 8 during a
            // drawing, the next round draws 8 and skips 6 and 7.
            seen = now;
        }
    }

    std::vector<fs::path> watchedPaths() const {
        // Watches one folder inside the game folder, not the whole of it, along with each scenario
        // file, which may lie anywhere.
        std::vector<fs::path> roots{options.where.game_dir / tarn::asset_path::kFolder};
        for (const auto& [name, file] : options.scenarios) roots.push_back(file);
        return roots;
    }

    bool allowedOrigin(const httplib::Request& req) const {
        if (!req.has_header("Origin")) return true;
        const std::string origin = req.get_header_value("Origin");
        const std::string scheme = "http://";
        return origin.rfind(scheme, 0) == 0 && hosts.count(origin.substr(scheme.size())) != 0;
    }

    void routes();
    httplib::Server::HandlerResponse admit(const httplib::Request& req, httplib::Response& res);
    void page(httplib::Response& res);
    void pageFile(const httplib::Request& req, httplib::Response& res);
    std::optional<ViewRequest> viewRequest(const httplib::Request& req, httplib::Response& res);
    void view(const httplib::Request& req, httplib::Response& res);
    void elements(const httplib::Request& req, httplib::Response& res);
    void moved(const httplib::Request& req, httplib::Response& res);
    void moment(const httplib::Request& req, httplib::Response& res);
    void textureOf(const httplib::Request& req, httplib::Response& res);
    void picture(const httplib::Request& req, httplib::Response& res);
    std::uint64_t keepPicture(std::string png);
    void source(const httplib::Request& req, httplib::Response& res);
    void events(const httplib::Request& req, httplib::Response& res);
    bool writeAllowed(const httplib::Request& req, httplib::Response& res);
    void answer(httplib::Response& res, const Reply& r) { reply(res, r.status, r.body); }
    // The preset in force is looked up on each call, so the answer follows a change of preset
    // while the server runs.
    fs::path pathOf(FileId file) const {
        return file == FileId::layout ? files.layoutPath() : files.presetPath(files.inForce());
    }
};

void PreviewServer::State::routes() {
    // The limit for the whole server has to fit the largest body of any route; admit() then holds
    // the other routes to kMaxBody.
    http.set_payload_max_length(kMaxTextureBody);
    http.setRequestCheck([this](const httplib::Request& req, httplib::Response& res) { return admit(req, res); });
    // An exception that escapes a handler becomes a plain 500. Its text is not passed on to the
    // client.
    http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        refuse(res, 500, "internal error");
    });
    http.Get("/", [this](const httplib::Request&, httplib::Response& res) { page(res); });
    // The pattern allows lower-case letters and underscores before the extension, so a slash or a
    // second dot never reaches pageFile().
    http.Get(R"(/page/([a-z_]+\.(js|css)))",
             [this](const httplib::Request& req, httplib::Response& res) { pageFile(req, res); });
    http.Get("/api/view", [this](const httplib::Request& req, httplib::Response& res) { view(req, res); });
    http.Get("/api/elements", [this](const httplib::Request& req, httplib::Response& res) { elements(req, res); });
    http.Get("/api/moved", [this](const httplib::Request& req, httplib::Response& res) { moved(req, res); });
    http.Get("/api/moment", [](const httplib::Request&, httplib::Response& res) {
        reply(res, 200, json{{"controls", momentControls()}});
    });
    // Each POST route asks writeAllowed() first, which has already answered when it returns false.
    // A new route that changes something needs the same check, since admit() does not look at the
    // token.
    http.Post("/api/moment", [this](const httplib::Request& req, httplib::Response& res) {
        if (writeAllowed(req, res)) moment(req, res);
    });
    http.Get(kTexturePath, [this](const httplib::Request& req, httplib::Response& res) { textureOf(req, res); });
    http.Post(kTexturePath, [this](const httplib::Request& req, httplib::Response& res) {
        if (writeAllowed(req, res)) {
            // The names and the version come as parameters because the body is the PNG itself, not
            // JSON.
            answer(res, editor.replaceTexture(req.get_param_value("dictionary"), req.get_param_value("texture"),
                                              req.get_param_value("version"), req.body));
        }
    });
    http.Post("/api/move", [this](const httplib::Request& req, httplib::Response& res) {
        // With exceptions turned off, malformed JSON parses to a discarded value instead of
        // throwing, so the editor gets it and must answer for it. Otherwise the exception handler
        // would turn a client's mistake into a 500.
        if (writeAllowed(req, res)) answer(res, editor.move(json::parse(req.body, nullptr, false)));
    });
    // Eighteen digits at most always fit in 64 bits, so picture() can convert the number without
    // checking for overflow.
    http.Get(R"(/picture/(\d{1,18})\.png)",
             [this](const httplib::Request& req, httplib::Response& res) { picture(req, res); });
    http.Get("/api/keys", [this](const httplib::Request&, httplib::Response& res) { reply(res, 200, editor.keys()); });
    http.Get("/api/findings", [this](const httplib::Request&, httplib::Response& res) {
        reply(res, 200, findings.json(watch.generation()));
    });
    http.Get(R"(/source/(layout|preset))",
             [this](const httplib::Request& req, httplib::Response& res) { source(req, res); });
    http.Get("/events", [this](const httplib::Request& req, httplib::Response& res) { events(req, res); });
    http.Get("/api/generation", [this](const httplib::Request&, httplib::Response& res) {
        reply(res, 200, json{{"generation", watch.generation()}});
    });
    http.Post("/api/set", [this](const httplib::Request& req, httplib::Response& res) {
        if (writeAllowed(req, res)) answer(res, editor.set(json::parse(req.body, nullptr, false)));
    });
    http.Post("/api/undo", [this](const httplib::Request& req, httplib::Response& res) {
        if (writeAllowed(req, res)) answer(res, editor.undo());
    });
}

// Every request, once its headers are in: one Host naming this server, no
// other site's page behind it, a body within bounds.
httplib::Server::HandlerResponse PreviewServer::State::admit(const httplib::Request& req, httplib::Response& res) {
    // Handled tells the HTTP server that the response is complete and no route should run;
    // Unhandled, at the end, lets the request go on to its route.
    const auto refused = [&](int status, const std::string& message) {
        refuse(res, status, message);
        return httplib::Server::HandlerResponse::Handled;
    };
    if (req.get_header_value_count("Host") > 1) return refused(400, "a request names one Host");
    // The Host check stops a foreign domain name that has been pointed at this machine: the
    // browser would send that name, which is not in hosts. A missing Host reads as an empty string
    // and is refused the same way.
    if (hosts.count(req.get_header_value("Host")) == 0) {
        return refused(403, "this server answers to its own address only");
    }
    if (!allowedOrigin(req)) return refused(403, "a request from another site's page");
    // The server reads bodies up to the texture's size: every other route
    // takes a body of known length within its own bound, before any of it is read.
    const bool texture = req.path == kTexturePath;
    const std::size_t limit = texture ? kMaxTextureBody : kMaxBody;
    // A chunked body does not announce its size, so it could not be held to the small limit here.
    // The texture route may use one, as the server-wide limit is the same as its own.
    if (!texture && req.has_header("Transfer-Encoding")) {
        return refused(411,
                       "a request body comes with its Content-Length, of at most " + std::to_string(limit) + " bytes");
    }
    // A missing Content-Length counts as 0 and passes, as for an ordinary GET. Two of them are
    // refused, since they could disagree about where the body ends.
    if (req.get_header_value_count("Content-Length") > 1 ||
        req.get_header_value<std::uint64_t>("Content-Length") > limit) {
        return refused(413, "a request body is at most " + std::to_string(limit) + " bytes");
    }
    return httplib::Server::HandlerResponse::Unhandled;
}

void PreviewServer::State::page(httplib::Response& res) {
    // Everything the page's script needs at its start travels inside the page, the write token
    // among it. Another site's page cannot read this reply under the browser's same-origin rule,
    // so it does not learn the token.
    json config{{"token", token},
                {"generation", watch.generation()},
                {"maxSide", kMaxServeSide},
                {"scenario", options.firstScenario},
                {"pollMs", kPollMs}};
    json scenarios = json::array();
    for (const auto& [name, file] : options.scenarios) scenarios.push_back(name);
    config["scenarios"] = scenarios;
    json screens = json::array();
    for (const Screen& s : kScreens) screens.push_back({s.width, s.height});
    config["screens"] = screens;
    config["demoScreen"] = {tarn::simhost::kDemoScreen.width, tarn::simhost::kDemoScreen.height};
    res.set_header("Cache-Control", "no-store");
    // Scripts and styles load from this server only, and inline ones do not run, so the page's
    // code has to stay in the files served under /page/. Images may also be data: URLs.
    res.set_header("Content-Security-Policy",
                   "default-src 'self'; img-src 'self' data:; style-src 'self'; script-src 'self'");
    res.set_content(pageHtml(config.dump()), "text/html; charset=utf-8");
}

void PreviewServer::State::pageFile(const httplib::Request& req, httplib::Response& res) {
    const auto file = pageAsset(std::string(req.matches[1]));
    if (!file) return refuse(res, 404, "no such file of the page");
    res.set_header("Cache-Control", "no-store");
    res.set_content(file->bytes.data(), file->bytes.size(), file->type);
}

// Reads the parameters that all the view routes share. When it returns none, the refusal is
// already in res, so the caller must return without touching the response.
std::optional<ViewRequest> PreviewServer::State::viewRequest(const httplib::Request& req, httplib::Response& res) {
    const auto width = intParam(req, "w", 0, kMaxServeSide, 0);
    const auto height = intParam(req, "h", 0, kMaxServeSide, 0);
    const auto frame = intParam(req, "frame", 0, tarn::simhost::kMaxScenarioFrames, 0);
    // Zero for both sides, which is also what leaving both out gives, is allowed; one zero alone
    // is not. So w=800 with h=600 passes, and w=800 without h is refused.
    if (!width || !height || !frame || (*width == 0) != (*height == 0)) {
        refuse(res, 400, "w and h: both 1 to 4096, or both 0; frame: 0 to the last");
        return std::nullopt;
    }
    ViewRequest request{req.get_param_value("scenario"), *width, *height, *frame};
    // An empty scenario name goes through without a lookup; any other must be one the previewer
    // knows.
    if (!request.scenario.empty() && !previewer.knows(request.scenario)) {
        refuse(res, 404, "no scenario named " + request.scenario);
        return std::nullopt;
    }
    return request;
}

void PreviewServer::State::view(const httplib::Request& req, httplib::Response& res) {
    const auto request = viewRequest(req, res);
    if (!request) return;
    // Read once, before drawing, and used for both the drawing and the reply. If the files change
    // meanwhile, the reply carries the older number, and the next generation the page hears of
    // differs from it.
    const std::uint64_t generation = watch.generation();
    View v = previewer.view(*request, generation);
    json body{{"generation", generation}, {"frames", v.frames},     {"frame", v.frame},
              {"width", v.width},         {"height", v.height},     {"error", v.error},
              {"runMs", v.runMs},         {"renderMs", v.renderMs}, {"pngMs", v.pngMs}};
    json calls = json::array();
    for (const DrawCall& c : v.calls) {
        calls.push_back({{"op", c.op}, {"label", c.label}, {"box", {c.left, c.top, c.right, c.bottom}}});
    }
    body["calls"] = std::move(calls);
    // A view that failed still answers 200, with its error text and draw calls but no picture key,
    // so the page must look at error before it fetches anything.
    if (v.error.empty()) body["picture"] = "/picture/" + std::to_string(keepPicture(std::move(v.png))) + ".png";
    reply(res, 200, body);
}

void PreviewServer::State::elements(const httplib::Request& req, httplib::Response& res) {
    const auto request = viewRequest(req, res);
    if (!request) return;
    const ElementsView found = previewer.elements(*request, watch.generation());
    if (!found.error.empty()) return refuse(res, 500, found.error);
    reply(res, 200, elementsJson(found));
}

void PreviewServer::State::moved(const httplib::Request& req, httplib::Response& res) {
    const auto request = viewRequest(req, res);
    // Parsed before the request is checked, but judged after it: if viewRequest() has refused, its
    // answer must not be replaced by this one.
    const auto dx = intParam(req, "dx", -kMaxServeSide, kMaxServeSide, 0);
    const auto dy = intParam(req, "dy", -kMaxServeSide, kMaxServeSide, 0);
    if (!request) return;
    if (!dx || !dy) return refuse(res, 400, "dx and dy: whole pixels");
    const MovedPatch patch = previewer.moved(*request, watch.generation(), req.get_param_value("element"), *dx, *dy);
    if (!patch.error.empty()) return refuse(res, 404, patch.error);
    res.set_header("Cache-Control", "no-store");
    // The body is the bare PNG, so the patch's place travels in a header as left, top, width and
    // height, separated by spaces.
    res.set_header("X-Patch", std::to_string(patch.left) + " " + std::to_string(patch.top) + " " +
                                  std::to_string(patch.width) + " " + std::to_string(patch.height));
    res.set_content(patch.png, "image/png");
}

void PreviewServer::State::textureOf(const httplib::Request& req, httplib::Response& res) {
    const auto request = viewRequest(req, res);
    if (!request) return;
    // The number is an index into a view's draw calls. The absent value of -1 lies outside the
    // range, so a missing call is refused and not taken for call 0.
    const auto call = intParam(req, "call", 0, 1 << 20, -1);
    if (!call || *call < 0) return refuse(res, 400, "call: the draw call's number");
    std::string error;
    const auto texture = previewer.textureOf(*request, watch.generation(), static_cast<std::size_t>(*call), error);
    // Two steps: the previewer finds which texture the draw call used, then the editor answers for
    // that texture.
    if (!texture) return refuse(res, 404, error);
    answer(res, editor.textureOf(*texture));
}

void PreviewServer::State::moment(const httplib::Request& req, httplib::Response& res) {
    const json body = json::parse(req.body, nullptr, false);
    // A discarded parse result is not an object, so malformed JSON ends here too, and the key is
    // not read before it is known to exist.
    if (!body.is_object() || !body.contains("scenario") || !body["scenario"].is_object()) {
        return refuse(res, 400, "give {\"scenario\": a scenario's JSON}");
    }
    std::string error;
    // An empty name is the sign of failure. On success the page gets a name it can use as the
    // scenario of later view requests.
    const std::string name = previewer.addMoment(body["scenario"].dump(), error);
    if (name.empty()) return refuse(res, 400, error);
    reply(res, 200, json{{"name", name}});
}

// A picture kept already, as many tabs of one view ask for, keeps its
// number: the tabs fetching it never find it pushed out by their own copies.
std::uint64_t PreviewServer::State::keepPicture(std::string png) {
    std::lock_guard lock(pictureMutex);
    // Compares whole pictures, but there are never more than kKeptPictures of them. The PNG is
    // moved from only after the loop, so it is still intact for each comparison.
    for (const auto& [kept, bytes] : pictures) {
        if (bytes == png) return kept;
    }
    const std::uint64_t id = nextPicture++;
    pictures.emplace_back(id, std::move(png));
    // Pushes out the oldest: when a ninth different picture arrives, the first is dropped and its
    // address answers 404. Finding a picture again does not move it back in the queue.
    if (pictures.size() > kKeptPictures) pictures.pop_front();
    return id;
}

void PreviewServer::State::picture(const httplib::Request& req, httplib::Response& res) {
    const std::string text = req.matches[1];
    std::uint64_t id = 0;
    std::from_chars(text.data(), text.data() + text.size(), id);
    // Held until the bytes have been copied into the response, as another request could otherwise
    // drop the picture from the queue meanwhile.
    std::lock_guard lock(pictureMutex);
    for (const auto& [kept, png] : pictures) {
        if (kept == id) {
            res.set_header("Cache-Control", "no-store");
            res.set_content(png, "image/png");
            return;
        }
    }
    refuse(res, 404, "no such picture");
}

void PreviewServer::State::source(const httplib::Request& req, httplib::Response& res) {
    // Dereferenced without a check because the route's pattern lets only "layout" and "preset"
    // through. A name added to the pattern must also be one fileIdOf() knows.
    const FileId file = *fileIdOf(std::string(req.matches[1]));
    const fs::path path = pathOf(file);
    FileText read;
    std::string why;
    if (!readSettingsText(path, read, why)) return refuse(res, 409, why);
    const std::string& text = read.bytes;
    // File names and contents come from the game folder, so both are escaped before they go into
    // the page. The div:target style highlights the line named after the # in the address, such as
    // #L12.
    std::string html = "<!doctype html><meta charset=utf-8><title>" + htmlEscaped(path.filename().string()) +
                       "</title><style>body{font:13px monospace;background:#1d1f23;color:#ddd}"
                       "a{color:#789;display:inline-block;width:4em;text-decoration:none}"
                       "div:target{background:#554411}</style><h3>" +
                       htmlEscaped(path.string()) + "</h3>";
    std::size_t start = 0;
    for (int line = 1; start < text.size(); ++line) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline ends at the end of the text. Start then lands one past the
        // size, which is why the loop tests with less-than. "a\nb" and "a\nb\n" both give two
        // lines, and an empty text gives none.
        if (end == std::string::npos) end = text.size();
        const std::string id = "L" + std::to_string(line);
        html += "<div id=" + id + "><a href=#" + id + ">" + std::to_string(line) + "</a>" +
                htmlEscaped(std::string_view(text).substr(start, end - start)) + "</div>";
        start = end + 1;
    }
    res.set_header("Cache-Control", "no-store");
    // Nothing but the inline style is allowed, so even markup that got into the page could not run
    // a script.
    res.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
    res.set_content(html, "text/html; charset=utf-8");
}

void PreviewServer::State::events(const httplib::Request& req, httplib::Response& res) {
    const std::string client = req.remote_addr;
    // A slot taken here is given back by the last callback below, when the stream ends. The
    // refusal returns before that callback is set, so it gives back no slot it did not get.
    if (!streams.take(client)) {
        // The page then asks /api/generation every `poll` milliseconds.
        res.set_header("Retry-After", "5");
        return reply(res, 503, json{{"error", "this client holds its share of event streams"}, {"poll", kPollMs}});
    }
    res.set_header("Cache-Control", "no-store");
    struct Seen {
        std::uint64_t generation = 0;
        int quietTicks = 0;
    };
    // The provider runs again and again after this function has returned, so its progress lives on
    // the heap, kept alive by the lambda's own copy of the pointer.
    auto seen = std::make_shared<Seen>();
    res.set_chunked_content_provider(
        "text/event-stream",
        [this, seen](std::size_t, httplib::DataSink& sink) {
            // Generation 0 marks a stream that has sent nothing yet: its first round does not
            // wait, so a new client learns the present number at once. Later rounds wait for a
            // change or for the tick to run out.
            const std::uint64_t now =
                seen->generation == 0 ? watch.generation() : watch.waitPast(seen->generation, kEventTick);
            if (watch.stopped()) {
                // done() ends the stream in an orderly way when the server stops. Without this
                // exit, an open page would keep its stream going during shutdown.
                sink.done();
                return false;
            }
            // A client that has gone away shows up here at the next tick, even when there is
            // nothing to send.
            if (!sink.is_writable()) return false;
            std::string message;
            if (now != seen->generation) {
                message = "data: " + std::to_string(now) + "\n\n";
                seen->quietTicks = 0;
            } else if (++seen->quietTicks == kTicksPerComment) {
                message = ": idle\n\n";
                seen->quietTicks = 0;
            }
            seen->generation = now;
            // A quiet tick writes nothing and returns true, which asks for another round. A failed
            // write returns false and ends the stream.
            return message.empty() || sink.write(message.data(), message.size());
        },
        [this, client](bool) { streams.give(client); });
}

bool PreviewServer::State::writeAllowed(const httplib::Request& req, httplib::Response& res) {
    // A missing header reads as an empty string, which differs in length from the token and is
    // refused. Another site's page can neither read the token nor send a custom header across
    // origins without the browser asking this server first.
    if (!sameSecret(req.get_header_value(kTokenHeader), token)) {
        refuse(res, 403, "a write needs this run's token");
        return false;
    }
    return true;
}

// Routes are set once State is complete, since their handlers hold a pointer to it. They are in
// place before bind(), so no request can come in ahead of them.
PreviewServer::PreviewServer(ServeOptions options) : state_(std::make_unique<State>(std::move(options))) {
    state_->routes();
}

PreviewServer::~PreviewServer() = default;

bool PreviewServer::bind(std::string& error) {
    State& s = *state_;
    // A previewer that failed to start is reported before any port is taken.
    if (!s.previewer.error().empty()) {
        error = s.previewer.error();
        return false;
    }
    // Both ways of binding end in one number: the port in use, or one that is not positive on
    // failure. With port 0 the system chooses, and port() and address() then report its choice.
    s.port = s.options.port == 0 ? s.http.bind_to_any_port(s.options.host)
                                 : (s.http.bind_to_port(s.options.host, s.options.port) ? s.options.port : -1);
    if (s.port <= 0) {
        error = "cannot listen on " + urlHost(s.options.host) + ":" + std::to_string(s.options.port) + ": " +
                sockets::listenProblem(s.options.host, s.options.port);
        return false;
    }
    s.http.widenBacklog();
    // Must be done before run(), because admit() checks every request against this set. The
    // machine's own names are added only when listening on every address.
    s.hosts = serverNames(s.options.host, s.port,
                          isWildcard(s.options.host) ? tarn::cli::sys::machineNames() : std::vector<std::string>{});
    return true;
}

int PreviewServer::port() const { return state_->port; }

std::string PreviewServer::address() const {
    const int port = state_->port;
    return "http://" + urlHost(state_->options.host) + (port == kHttpPort ? "" : ":" + std::to_string(port)) + "/";
}

// Blocks until the server is shut down; bind() must have succeeded first.
void PreviewServer::run() { state_->http.listen_after_bind(); }

void PreviewServer::stop() {
    // The watch goes first, so that event streams and the drawing thread see stopped() and end
    // instead of waiting on. runServe calls this from two threads, so it has to bear being called
    // more than once.
    state_->watch.stop();
    state_->http.shutDownAll();
}

std::set<std::string> serverNames(const std::string& host, int port, const std::vector<std::string>& machineNames) {
    // The loopback names are accepted whatever the host, so a page opened as localhost works when
    // the server was given 127.0.0.1. The set drops duplicates: host "::1" on port 8440 becomes
    // "[::1]:8440", which the list already holds.
    std::vector<std::string> names{urlHost(host), "localhost", "127.0.0.1", "[::1]"};
    names.insert(names.end(), machineNames.begin(), machineNames.end());
    const std::string suffix = ":" + std::to_string(port);
    std::set<std::string> hosts;
    for (const std::string& name : names) {
        hosts.insert(name + suffix);
        // A browser leaves the scheme's own port out of the Host header.
        if (port == kHttpPort) hosts.insert(name);
    }
    return hosts;
}

}  // namespace tarn::serve
