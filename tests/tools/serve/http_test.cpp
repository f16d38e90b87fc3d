// tarnhud serve over plain HTTP: the safety rules (its own Host only, the
// run's token for writes, bounded bodies, no paths from the client, 4xx for
// bad requests), an edit changing one line and its undo, a clean stop on
// SIGINT, SIGTERM or SIGHUP, and connections held open in every way leaving room for answers.
#include <gtest/gtest.h>

#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "tests/support/folder_support.h"
#include "tools/serve/connections.h"
#include "tools/serve/server.h"
#include "tools/serve/settings_edit.h"

namespace {

namespace fs = std::filesystem;

// The text after `mark` in `text`, up to the first character not in `chars`.
std::string after(const std::string& text, const std::string& mark, const std::string& chars) {
    const std::size_t start = text.find(mark);
    // A missing mark and a mark followed at once by a character outside `chars` both give an empty
    // string, so callers check the result for emptiness or length. With kDigits, "port 8440, ..."
    // after the mark "port " gives "8440".
    if (start == std::string::npos) return {};
    const std::size_t from = start + mark.size();
    const std::size_t end = text.find_first_not_of(chars, from);
    return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}
constexpr const char* kDigits = "0123456789";

// Both paths are relative to the game folder and are joined to folder_.
constexpr const char* kLayout = "tarn_hud_zarvel/TARNWEXOHUD_DOVRA.ini";
constexpr const char* kPreset = "tarn_hud_zarvel/color_configs/DovraColors.ini";

// Each test runs against its own server process, started on its own copy of the game folder. SetUp
// learns the port from the first line the server prints and the token from the page it serves;
// TearDown stops the server and makes an unclean exit fail the test.
class ServeHttp : public ::testing::Test {
protected:
    // Options after the folder and --port 0.
    virtual std::vector<std::string> moreOptions() const { return {}; }
    // Changes the copy of the game folder before the server starts on it.
    virtual void prepareFolder() {}

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tarn::test::copyDefaultGameFolder(game_, "tarnhud-serve-http-", error)) << error;
        // This has to come before the fork: the child inherits the environment as prepareFolder
        // leaves it (ServeHttpStop sets TMPDIR there), and the server must find the folder already
        // changed.
        prepareFolder();
        // The child's standard output becomes this pipe, the way the port chosen by the system for
        // --port 0 gets back to the test. No port is fixed, so test runs beside each other do not
        // collide.
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            std::vector<std::string> words{TARNHUD_CLI_PATH, "serve", folder_.string(), "--port", "0"};
            for (const std::string& option : moreOptions()) words.push_back(option);
            // execv takes pointers into the strings of `words`, ended by a null pointer, so
            // `words` must be complete before the first pointer is taken: a later push_back could
            // move the strings.
            std::vector<char*> argv;
            for (std::string& word : words) argv.push_back(word.data());
            argv.push_back(nullptr);
            ::execv(TARNHUD_CLI_PATH, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // The parent has closed its write end by now. If the child ends without printing a line,
        // read returns 0 and the loop stops instead of waiting forever.
        std::string line;
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
        ::close(out[0]);
        const std::string port = after(line, "port ", kDigits);
        // A failed execv ends the child with 127 and an empty line, which shows up here.
        ASSERT_FALSE(port.empty()) << line;
        port_ = std::stoi(port);
        host_ = "127.0.0.1:" + std::to_string(port_);
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        const auto page = client_->Get("/");
        ASSERT_TRUE(page);
        ASSERT_EQ(page->status, 200);
        // The closing quote is no hex digit, so the token ends there. The length check below also
        // catches a page in which the mark was not found.
        token_ = after(page->body, "\"token\":\"", "0123456789abcdef");
        ASSERT_EQ(token_.size(), 32u);
    }

    void TearDown() override {
        // The client goes first, so its kept-alive connection is closed before the server is asked
        // to stop.
        client_.reset();
        // -1 means that no server was started or that the test has already waited for it. The
        // check matters: kill with a pid of -1 would signal every process the user may signal.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            // Ending by a signal, as SIGTERM does when unhandled, is not a clean stop; the server
            // has to catch it and exit with 0.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the server did not stop cleanly";
        }
    }

    // Read from disk at each call, so a copy kept from before a request can be compared with the
    // file after it.
    std::string layout() const { return tarn::serve::readWhole(folder_ / kLayout); }
    // An edit's body, made from the file as it is now.
    std::string edit(const std::string& file, const std::string& key, const std::string& value) const {
        // Any name but "layout" stands for the preset here.
        const fs::path path = folder_ / (file == "layout" ? kLayout : kPreset);
        tarn::serve::FileText text;
        std::string why;
        tarn::serve::readSettingsText(path, text, why);
        // The parts are joined without JSON escaping, so a value with a quote or a backslash would
        // break the body; such bodies are written out by hand in the tests. The version comes from
        // the text on disk at the call, so each body is built just before its request.
        return R"({"file":")" + file + R"(","key":")" + key + R"(","value":")" + value + R"(","version":")" +
               tarn::serve::versionOf(text) + R"("})";
    }

    // The token is not added here: a caller passes withToken() or leaves it out on purpose to see
    // the write refused.
    httplib::Result post(const std::string& path, const std::string& body, httplib::Headers headers) {
        return client_->Post(path.c_str(), headers, body, "application/json");
    }
    httplib::Headers withToken() const { return {{"X-Tarnhud-Token", token_}}; }

    tarn::simhost::TempFolder game_;
    // Bound when the fixture is constructed, before SetUp makes the folder; being a reference, it
    // shows the path once it is set. It has to stay below game_, as members are initialised in the
    // order they are declared.
    const fs::path& folder_ = game_.path();
    pid_t pid_ = -1;
    int port_ = 0;
    std::string host_, token_;
    std::unique_ptr<httplib::Client> client_;
};

// Listening on every address, the server answers to the machine's own
// names too, and still to no other.
class ServeHttpEveryAddress : public ServeHttp {
protected:
    std::vector<std::string> moreOptions() const override { return {"--host", "0.0.0.0"}; }
};

TEST_F(ServeHttpEveryAddress, AnswersToTheMachinesNamesOnly) {
    // The zeroed array and the size less one keep the name null-terminated even when gethostname
    // cuts it short.
    char name[256] = {};
    ASSERT_EQ(::gethostname(name, sizeof name - 1), 0);
    const std::string port = ":" + std::to_string(port_);
    // The port is part of the match: the machine's name with the port is answered, the same name
    // alone is refused.
    const std::pair<std::string, int> cases[] = {
        {name + port, 200}, {"127.0.0.1" + port, 200}, {"0.0.0.0" + port, 200}, {"evil.example" + port, 403},
        {name, 403},
    };
    for (const auto& [host, status] : cases) {
        const auto r = client_->Get("/api/keys", {{"Host", host}});
        ASSERT_TRUE(r) << host;
        EXPECT_EQ(r->status, status) << host;
    }
}

// Unlike the bodies edit() makes, this one carries no version. It serves the requests that must
// leave the file as it is.
const char* kEdit = R"({"file":"layout","key":"MONEY_POS_TOP","value":"41"})";

TEST_F(ServeHttp, AnswersOnlyToItsOwnAddress) {
    // The right address with another port and an empty Host are refused just as a foreign name is.
    for (const char* host : {"evil.example", "evil.example:8440", "127.0.0.1:1", ""}) {
        const auto r = client_->Get("/api/keys", {{"Host", host}});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 403) << host;
    }
    for (const std::string name : {"localhost", "127.0.0.1"}) {
        const auto r = client_->Get("/api/keys", {{"Host", name + ":" + std::to_string(port_)}});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200) << name;
    }
    const std::string before = layout();
    // The token is the right one, so the refusal can come only from the Host.
    const auto r = post("/api/set", kEdit, {{"Host", "evil.example"}, {"X-Tarnhud-Token", token_}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 403);
    EXPECT_EQ(layout(), before);
}

TEST_F(ServeHttp, RefusedWritesLeaveTheFileAlone) {
    struct Case {
        const char* name;
        std::string body;
        httplib::Headers headers;
        int status;
    };
    // Leading spaces are valid JSON, so it is the size that gets this body refused and not its
    // syntax.
    const std::string big(5000, ' ');
    // In the case with a line break, the raw string holds a backslash and an n, which JSON decodes
    // to a real line break. Written to the file as it is, that value would start a second setting
    // line, RADAR_TYPE = 1.
    const Case cases[] = {
        {"no token", kEdit, {}, 403},
        {"another token", kEdit, {{"X-Tarnhud-Token", std::string(32, '0')}}, 403},
        {"another site", kEdit, {{"X-Tarnhud-Token", token_}, {"Origin", "http://evil.example"}}, 403},
        {"oversized body", big + kEdit, withToken(), 413},
        {"not JSON", "{\"file\":", withToken(), 400},
        {"a path for a file", R"({"file":"../../x.ini","key":"MONEY_POS_TOP","value":"1"})", withToken(), 400},
        {"a colour in the layout", R"({"file":"layout","key":"MONEY_COLOR","value":"1 2 3"})", withToken(), 400},
        {"an unknown key", R"({"file":"layout","key":"NOT_A_KEY","value":"1"})", withToken(), 400},
        {"a value with a line break", R"({"file":"layout","key":"MONEY_POS_TOP","value":"1\nRADAR_TYPE = 1"})",
         withToken(), 400},
        {"a number for a text", R"({"file":"layout","key":"MONEY_POS_TOP","value":41})", withToken(), 400},
    };
    const std::string before = layout();
    for (const Case& c : cases) {
        const auto r = post("/api/set", c.body, c.headers);
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->status, c.status) << c.name;
        // Compared after each case, so a write that slipped through is reported under the name of
        // the request that made it.
        EXPECT_EQ(layout(), before) << c.name;
    }
    // No edit has been accepted, so there is nothing to undo, which alone would give 409. The 403
    // shows that the token is checked first.
    const auto undo = post("/api/undo", "{}", {});
    ASSERT_TRUE(undo);
    EXPECT_EQ(undo->status, 403);
}

TEST_F(ServeHttp, BadReadsGetClientErrors) {
    // 400 answers a parameter that is malformed or out of range; 404 answers something that does
    // not exist, be it a route, a picture number or a scenario name.
    const std::pair<const char*, int> cases[] = {
        {"/no/such/page", 404},       {"/picture/999.png", 404},        {"/source/../../etc/passwd", 404},
        {"/api/view?w=abc&h=1", 400}, {"/api/view?w=5000&h=5000", 400}, {"/api/view?w=640&h=0", 400},
        {"/api/view?frame=-1", 400},  {"/api/view?scenario=nope", 404},
    };
    for (const auto& [path, status] : cases) {
        const auto r = client_->Get(path);
        ASSERT_TRUE(r) << path;
        EXPECT_EQ(r->status, status) << path;
    }
    // Still serving after all of them.
    const auto r = client_->Get("/api/keys");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
}

TEST_F(ServeHttp, AnEditChangesOneLineAndUndoPutsItBack) {
    const std::string before = layout();
    const auto r = post("/api/set", edit("layout", "MONEY_POS_TOP", "41"), withToken());
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    // This local hides the after() function for the rest of the test.
    const std::string after = layout();
    // The whole text is compared, so a change to any other line, comment or line ending fails
    // here. The next check does not rely on rewriteValue, which could otherwise be wrong on both
    // sides; its leading line break ties the match to the start of a line.
    EXPECT_EQ(after, tarn::serve::rewriteValue(before, "MONEY_POS_TOP", "41").text);
    EXPECT_NE(after.find("\nMONEY_POS_TOP = 41\n"), std::string::npos);

    const auto keys = client_->Get("/api/keys");
    ASSERT_TRUE(keys);
    // The match stops before the line number, which depends on the layout file, but it does fix
    // the order of the fields in the reply.
    EXPECT_NE(keys->body.find(R"("key":"MONEY_POS_TOP","kind":"float","line":)"), std::string::npos);
    EXPECT_NE(keys->body.find(R"("canUndo":true)"), std::string::npos);

    const auto undo = post("/api/undo", "{}", withToken());
    ASSERT_TRUE(undo);
    EXPECT_EQ(undo->status, 200);
    EXPECT_EQ(layout(), before);
    // One edit was made and taken back, so a second undo has nothing left to act on: a conflict
    // with the server's state, not a bad request.
    const auto again = post("/api/undo", "{}", withToken());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 409);
}

// The entry of `key` in the key list the page gets.
std::string keyEntry(const std::string& keys, const std::string& key) {
    const std::size_t at = keys.find("\"key\":\"" + key + "\"");
    if (at == std::string::npos) return {};
    // The entry runs from the nearest brace before the key to the nearest one after it, both
    // included. This holds as long as an entry has no nested object and no brace inside a value.
    const std::size_t start = keys.rfind('{', at);
    return keys.substr(start, keys.find('}', at) + 1 - start);
}

TEST_F(ServeHttp, AnEditOfEachKindIsTheValueInForce) {
    struct Case {
        const char* file;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"layout", "MONEY_POS_TOP", "41"},        {"layout", "HUD_SCALE", "0.5 0.7"},
        {"layout", "USING_CLASSIC_AXIS", "true"}, {"layout", "RELOAD_SETTINGS", "-1"},
        {"preset", "MONEY_COLOR", "1 2 3 4"},
    };
    // A key the file lacks: added at its end.
    std::string text = layout();
    // The leading line break finds the key only at the start of a line, not in a comment that
    // mentions it.
    const std::size_t reload = text.find("\nRELOAD_SETTINGS");
    ASSERT_NE(reload, std::string::npos);
    // Takes out the line with its own line break and keeps the one before it. With line breaks at
    // 100 and 120, it erases 20 characters, 101 to 120.
    text.erase(reload + 1, text.find('\n', reload + 1) - reload);
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the next request. The server is already running and has to notice the change by
    // itself.
    std::ofstream(folder_ / kLayout, std::ios::binary) << text;
    for (const Case& c : cases) {
        const auto r = post("/api/set", edit(c.file, c.key, c.value), withToken());
        ASSERT_TRUE(r) << c.key;
        ASSERT_EQ(r->status, 200) << c.key << ": " << r->body;
        const auto keys = client_->Get("/api/keys");
        ASSERT_TRUE(keys);
        const std::string entry = keyEntry(keys->body, c.key);
        EXPECT_NE(entry.find(std::string("\"value\":\"") + c.value + "\""), std::string::npos) << entry;
        // Lines are counted from 1, so a 0 would mean that the key stands on no line of the file.
        // The colon in the match keeps 10 or 20 from counting as 0.
        EXPECT_EQ(entry.find("\"line\":0"), std::string::npos) << entry;
    }
    const std::string added = "\n# RELOAD_SETTINGS: added by tarnhud serve.\nRELOAD_SETTINGS = -1\n";
    EXPECT_TRUE(layout().ends_with(added)) << layout();
}

TEST_F(ServeHttp, ViewGivesAPictureAndItsDrawCalls) {
    const auto r = client_->Get("/api/view?w=640&h=480");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200);
    // The digits end at ".png", which leaves the bare number.
    const std::string id = after(r->body, "\"picture\":\"/picture/", kDigits);
    ASSERT_FALSE(id.empty()) << r->body;
    EXPECT_NE(r->body.find(R"("op":"print_text")"), std::string::npos);
    const auto png = client_->Get(("/picture/" + id + ".png").c_str());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->status, 200);
    // A PNG file starts with one byte that is not ASCII, followed by the letters PNG, hence the
    // offset of 1.
    EXPECT_EQ(png->body.substr(1, 3), "PNG");
}

// The slider's frames of a scenario: each its own picture; 0 is the last; a
// screen asked for replaces the scenario's own.
TEST_F(ServeHttp, ScenarioFramesAndScreens) {
    struct Case {
        std::string query;
        const char* frame;
        const char* size;
    };
    // The comma in the frame's text keeps "frame":1 from matching 10 or 12. The scenario has two
    // frames, so frame=0 must be reported as 2.
    const Case cases[] = {
        {"frame=1", R"("frame":1,)", R"("width":1920)"},
        {"frame=0", R"("frame":2,)", R"("width":1920)"},
        {"w=640&h=480&frame=2", R"("frame":2,)", R"("width":640)"},
    };
    std::vector<std::string> pictures;
    for (const Case& c : cases) {
        const auto r = client_->Get(("/api/view?scenario=status_money&" + c.query).c_str());
        ASSERT_TRUE(r) << c.query;
        ASSERT_EQ(r->status, 200) << c.query;
        EXPECT_NE(r->body.find(R"("frames":2,)"), std::string::npos) << r->body;
        EXPECT_NE(r->body.find(c.frame), std::string::npos) << c.query << ": " << r->body.substr(0, 300);
        EXPECT_NE(r->body.find(c.size), std::string::npos) << c.query;
        const std::string id = after(r->body, "\"picture\":\"/picture/", kDigits);
        const auto png = client_->Get(("/picture/" + id + ".png").c_str());
        ASSERT_TRUE(png);
        pictures.push_back(png->body);
    }
    // The second picture was asked for as frame 0, which is frame 2, so these are the scenario's
    // two frames at the same size.
    EXPECT_NE(pictures[0], pictures[1]) << "frames 1 and 2 drawn alike";
}

}  // namespace

namespace {

TEST_F(ServeHttp, FindingsNameTheLineOfTheFileShown) {
    std::ofstream(folder_ / kLayout, std::ios::app) << "NOT_A_KEY = 1\n";
    const std::string text = layout();
    // The appended line ends in a line break, so the number of line breaks is also its line
    // number, counted from 1.
    const int line = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    const auto r = client_->Get("/api/findings");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200);
    const std::string expected = "\"line\":" + std::to_string(line);
    EXPECT_NE(r->body.find("\"code\":\"unknown-key\""), std::string::npos) << r->body;
    EXPECT_NE(r->body.find(expected), std::string::npos) << r->body;
    EXPECT_NE(r->body.find("\"shown\":\"layout\""), std::string::npos) << r->body;
}

}  // namespace

namespace {

// The status line the server answers `request` with, sent as raw bytes.
std::string rawStatus(int port, const std::string& request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    // If connecting or sending fails, the reply stays empty and matches no expected status. One
    // recv is enough, as the status line is the first thing in a reply.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
        char buffer[256];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) reply.assign(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return reply.substr(0, reply.find('\r'));
}

TEST_F(ServeHttp, MalformedRequestsGetClientErrors) {
    const std::string host = "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n";
    // A chunk over the small routes' bound, and the last chunk.
    const std::string chunked = "1400\r\n" + std::string(0x1400, 'x') + "\r\n0\r\n\r\n";
    // Chunk sizes are hexadecimal: 1400 is 5120 bytes, the 0x1400 letters sent. Each expected text
    // is a prefix, so "HTTP/1.1 4" accepts any client error. The body announced with 99999999
    // bytes is never sent; the server has to refuse it on the header alone, or rawStatus would
    // wait for a reply.
    const std::pair<std::string, const char*> cases[] = {
        {"GARBAGE\r\n\r\n", "HTTP/1.1 400"},
        {"GET / HTTP/1.1\r\n\r\n", "HTTP/1.1 403"},  // no Host at all
        {"POST /api/set HTTP/1.1\r\n" + host + "Content-Length: 99999999\r\n\r\n", "HTTP/1.1 413"},
        {"POST /api/set HTTP/1.1\r\n" + host + "Content-Length: -5\r\n\r\n", "HTTP/1.1 4"},
        // A body without its length, which may run to the texture's bound,
        // only where a texture is sent.
        {"POST /api/set HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n" + chunked, "HTTP/1.1 411"},
        {"POST /api/undo HTTP/1.1\r\n" + host + "Transfer-Encoding: gzip, chunked\r\n\r\n" + chunked, "HTTP/1.1 411"},
        {"GET /api/keys HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n" + chunked, "HTTP/1.1 411"},
        {"POST /api/texture HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n" + chunked,
         "HTTP/1.1 403"},  // past the bound, refused for its missing token
    };
    for (const auto& [request, status] : cases) {
        EXPECT_EQ(rawStatus(port_, request).substr(0, std::string(status).size()), status) << request;
    }
    // None of these requests may have taken the server down.
    const auto r = client_->Get("/api/keys");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
}

}  // namespace

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A connection on plain sockets, for requests cpp-httplib's client would
// not send and for connections held open.
class Raw {
public:
    // A failed connect is not reported here; send() then returns false.
    explicit Raw(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~Raw() { ::close(fd_); }
    // A copy would close the same descriptor a second time.
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;

    // With MSG_NOSIGNAL, writing to a connection the server has closed returns false instead of
    // ending the test process with SIGPIPE. The slow senders below count on this.
    bool send(const std::string& bytes) {
        return connected_ &&
               ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // What arrives within `timeout`, up to and with `until`.
    std::string receive(milliseconds timeout, const std::string& until = "\r\n\r\n") {
        // The end time is fixed once, so replies that trickle in cannot stretch the timeout.
        // received_ grows over the connection's life: a call whose mark has already arrived
        // returns at once, and the result holds all bytes so far, including any that came in the
        // same recv after the mark.
        const auto end = Clock::now() + timeout;
        while (received_.find(until) == std::string::npos && !closed_ && wait(end)) {
            char buffer[4096];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            // 0 is an orderly close and a negative result an error such as a reset; both count as
            // closed.
            if (n <= 0) closed_ = true;
            if (n > 0) received_.append(buffer, static_cast<std::size_t>(n));
        }
        return received_;
    }
    // Whether the server closes the connection within `timeout` (what it
    // sends meanwhile is kept).
    bool closedWithin(milliseconds timeout) {
        // No reply is expected to hold this mark, so the wait ends only at a close or at the
        // timeout. The null character is built as a string of length 1, because a literal starting
        // with it would convert to an empty string, which is found at once.
        receive(timeout, std::string(1, '\0') + "never");
        return closed_;
    }
    std::string status() const { return received_.substr(0, received_.find('\r')); }

private:
    bool wait(Clock::time_point end) {
        pollfd one{fd_, POLLIN, 0};
        // The time left is checked before poll, since a negative timeout would make poll wait
        // without end. A closed connection also wakes poll, and recv then tells it from data.
        const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now()).count();
        return left > 0 && ::poll(&one, 1, static_cast<int>(left)) > 0;
    }

    int fd_;
    bool connected_ = false, closed_ = false;
    std::string received_;
};

// `more` holds whole header lines, each with its own line break; the last \r\n is the blank line
// that ends the headers. Since `more` comes after Host, a caller can send a second Host through
// it.
std::string getRequest(const std::string& path, const std::string& host, const std::string& more = "") {
    return "GET " + path + " HTTP/1.1\r\nHost: " + host + "\r\n" + more + "\r\n";
}

// JSON replies leave uncompressed whatever the browser takes: compressing
// them cost a view's reply more than drawing it.
TEST_F(ServeHttp, RepliesAreNotCompressed) {
    for (const char* path : {"/api/view?w=320&h=240", "/api/keys"}) {
        Raw raw(port_);
        ASSERT_TRUE(raw.send(getRequest(path, host_, "Accept-Encoding: gzip, deflate, br\r\n")));
        // The wait ends with the blank line after the headers, so the whole header block is there
        // to search.
        const std::string headers = raw.receive(milliseconds(10000));
        EXPECT_EQ(raw.status(), "HTTP/1.1 200 OK") << path;
        EXPECT_EQ(headers.find("Content-Encoding"), std::string::npos) << path << "\n" << headers;
    }
}

// Connections held open in every way a client can hold one, a hundred in
// all: headers or a body sent a byte every half second, idle keep-alive
// connections, event streams. A request on a new connection is still
// answered at once; the idle ones are closed to make room, the slow ones at
// their deadline, and each client gets its share of streams only.
TEST_F(ServeHttp, HeldConnectionsLeaveRoomForAnswers) {
    constexpr int kSlow = 40, kIdle = 30, kStreams = 30;
    // Half send their headers slowly, half their body.
    const std::string slowHeaders = getRequest("/api/keys", host_);
    const std::string body = kEdit;
    const std::string slowBody =
        "POST /api/set HTTP/1.1\r\nHost: " + host_ + "\r\nX-Tarnhud-Token: " + token_ +
        "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    // `request` points to slowHeaders or slowBody, which therefore have to outlive the list.
    // `sent` is the index of the next byte to send.
    struct Slow {
        std::unique_ptr<Raw> connection;
        const std::string* request;
        std::size_t sent;
    };
    std::vector<Slow> slow;
    std::vector<std::unique_ptr<Raw>> idle, streams;
    // And one whose headers stop coming after its request line.
    Raw stalled(port_);
    ASSERT_TRUE(stalled.send("GET /api/keys HTTP/1.1\r\nHost: " + host_ + "\r\n"));
    for (int i = 0; i < kSlow; ++i) {
        const std::string& request = i % 2 ? slowBody : slowHeaders;
        // Odd connections send their complete headers at once and hold back the body; even ones
        // send just the first byte of the request line.
        const std::size_t first = i % 2 ? request.size() - body.size() : 1;
        slow.push_back(Slow{std::make_unique<Raw>(port_), &request, first});
        ASSERT_TRUE(slow.back().connection->send(request.substr(0, first)));
    }
    for (int i = 0; i < kIdle; ++i) {
        idle.push_back(std::make_unique<Raw>(port_));
        ASSERT_TRUE(idle.back()->send(getRequest("/no/such/page", host_)));
        // The reply is awaited before the next connection opens, so each one is truly idle and not
        // still being served.
        idle.back()->receive(milliseconds(2000));
        ASSERT_EQ(idle.back()->status(), "HTTP/1.1 404 Not Found");
    }
    int open = 0;
    for (int i = 0; i < kStreams; ++i) {
        streams.push_back(std::make_unique<Raw>(port_));
        ASSERT_TRUE(streams.back()->send(getRequest("/events", host_)));
        streams.back()->receive(milliseconds(2000));
        open += streams.back()->status() == "HTTP/1.1 200 OK";
        // Past the client's share, a stream is refused with a JSON body. The second receive goes
        // on from the headers to the closing brace of that body.
        if (streams.back()->status() != "HTTP/1.1 200 OK") {
            EXPECT_EQ(streams.back()->status(), "HTTP/1.1 503 Service Unavailable");
            EXPECT_NE(streams.back()->receive(milliseconds(1000), "}").find("\"poll\":"), std::string::npos);
        }
    }
    EXPECT_EQ(open, tarn::serve::StreamSlots::kStreamsPerClient);

    for (const char* path : {"/api/keys", "/"}) {
        const auto start = Clock::now();
        // A new client for each path means a new connection, which has to find a free place among
        // the held ones. The time measured includes connecting.
        httplib::Client fresh("127.0.0.1", port_);
        const auto r = fresh.Get(path);
        const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
        ASSERT_TRUE(r) << path;
        EXPECT_EQ(r->status, 200) << path;
        EXPECT_LT(took.count(), 1000) << path << " answered after " << took.count() << " ms";
    }

    // Threads were short: the connections idle longest were closed.
    int idleClosed = 0;
    for (auto* held : {&idle, &streams}) {
        for (auto& c : *held) idleClosed += c->closedWithin(milliseconds(10));
    }
    // The slow connections are still held, so whatever exceeds kBusyConnections must have been
    // closed among the idle ones and the streams. Were that limit 64, at least 36 of the 100 would
    // be closed.
    EXPECT_GE(idleClosed, kSlow + kIdle + kStreams - tarn::serve::kBusyConnections);

    // The slow ones, still sending, are closed once their deadline passes;
    // the edit whose body came too slowly is not made.
    const std::string before = layout();
    for (const auto deadline = Clock::now() + tarn::serve::kRequestDeadline + milliseconds(1000);
         Clock::now() < deadline;) {
        std::this_thread::sleep_for(milliseconds(500));
        // The result of send is ignored because the server closes these midway. At two bytes a
        // second the 52-byte body lasts 26 seconds and the header request, 49 bytes with a
        // five-digit port, about 24. A deadline near that would let the requests complete, and
        // substr throws once `sent` is past the end, so a longer kRequestDeadline needs longer
        // requests.
        for (Slow& s : slow) s.connection->send(s.request->substr(s.sent++, 1));
    }
    int slowClosed = 0;
    // Besides noting the close, this reads whatever the server sent before it; the statuses
    // checked below are empty without it.
    for (Slow& s : slow) slowClosed += s.connection->closedWithin(milliseconds(10));
    EXPECT_EQ(slowClosed, kSlow);
    EXPECT_EQ(layout(), before);
    // Those whose request line was in are told why: the bodies sent too
    // slowly, and the headers that stopped.
    for (std::size_t i = 1; i < slow.size(); i += 2) {
        EXPECT_EQ(slow[i].connection->status(), "HTTP/1.1 408 Request Timeout") << "slow body " << i;
    }
    EXPECT_TRUE(stalled.closedWithin(milliseconds(10)));
    EXPECT_EQ(stalled.status(), "HTTP/1.1 408 Request Timeout");
}

// A stream's slot is the client's again once it closes the stream.
TEST_F(ServeHttp, EventStreamSlotsComeBack) {
    std::vector<std::unique_ptr<Raw>> streams;
    for (int i = 0; i < tarn::serve::StreamSlots::kStreamsPerClient; ++i) {
        streams.push_back(std::make_unique<Raw>(port_));
        streams.back()->send(getRequest("/events", host_));
        // Waiting for the first event, not just the headers, shows that the stream is really
        // running and holds its slot.
        streams.back()->receive(milliseconds(2000), "data: ");
        EXPECT_EQ(streams.back()->status(), "HTTP/1.1 200 OK");
    }
    Raw refused(port_);
    refused.send(getRequest("/events", host_));
    refused.receive(milliseconds(2000));
    EXPECT_EQ(refused.status(), "HTTP/1.1 503 Service Unavailable");

    // Destroying the last Raw closes its socket, which is all the server gets to learn of it.
    streams.pop_back();
    std::string status;
    // The server notices the close in its own time, so the request is repeated for up to two
    // seconds. Each refused try closes its connection at the end of the round.
    for (const auto end = Clock::now() + milliseconds(2000); Clock::now() < end;) {
        Raw again(port_);
        again.send(getRequest("/events", host_));
        again.receive(milliseconds(1000));
        status = again.status();
        if (status == "HTTP/1.1 200 OK") break;
        std::this_thread::sleep_for(milliseconds(50));
    }
    EXPECT_EQ(status, "HTTP/1.1 200 OK");
}

TEST_F(ServeHttp, RequestsFromElsewhereAreRefused) {
    const std::string origin = "http://" + host_;
    // Two Host headers make the request itself malformed, hence 400, though one of them is right.
    // The server's own origin is accepted, so sending an Origin is not in itself a reason to
    // refuse.
    const std::pair<std::string, const char*> cases[] = {
        {getRequest("/events", host_, "Origin: http://evil.example\r\n"), "HTTP/1.1 403"},
        {getRequest("/api/keys", host_, "Origin: null\r\n"), "HTTP/1.1 403"},
        {getRequest("/api/keys", host_, "Host: evil.example\r\n"), "HTTP/1.1 400"},
        {getRequest("/api/keys", "127.0.0.1"), "HTTP/1.1 403"},  // the port left out, and it is not 80
        {getRequest("/api/keys", host_, "Origin: " + origin + "\r\n"), "HTTP/1.1 200"},
    };
    for (const auto& [request, status] : cases) {
        EXPECT_EQ(rawStatus(port_, request).substr(0, std::string(status).size()), status) << request;
    }
}

// The Host headers a server answers to: on port 80 also without the port,
// as browsers send them there.
TEST(ServeNames, PortEightyIsLeftOut) {
    struct Case {
        int port;
        const char* host;
        bool named;
    };
    const Case cases[] = {
        {80, "127.0.0.1", true},  {80, "localhost:80", true}, {80, "[::1]", true},
        {80, "box", true},        {8440, "127.0.0.1", false}, {8440, "localhost:8440", true},
        {8440, "box:8440", true}, {8440, "box", false},       {80, "127.0.0.1:8440", false},
    };
    for (const Case& c : cases) {
        // "box" is passed as a further name of the machine and follows the same port rule as the
        // address and localhost.
        const auto names = tarn::serve::serverNames("127.0.0.1", c.port, {"box"});
        EXPECT_EQ(names.count(c.host) == 1, c.named) << c.port << " " << c.host;
    }
}

// Runs tarnhud with `args`, ended after 5 s; its exit code and what it
// wrote, both streams together.
std::pair<int, std::string> runTarnhud(const std::string& args) {
    // The shell splits `args`, so paths in it must hold no spaces or shell characters. A server
    // that starts although it should refuse is ended by `timeout`, whose exit code 124 then
    // differs from the one expected.
    const std::string command = "timeout 5 '" + std::string(TARNHUD_CLI_PATH) + "' " + args + " 2>&1 </dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[512];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    const int status = pipe ? ::pclose(pipe) : -1;
    // -1 stands for a command that could not be run or that a signal ended.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST_F(ServeHttp, RefusesABusyPortAndAFolderThatIsNoGameFolder) {
    const std::string empty = (folder_ / "empty").string();
    fs::create_directory(empty);
    // The first case names a proper game folder and the port of the fixture's own running server,
    // so the port is the only reason to refuse.
    const std::pair<std::string, const char*> cases[] = {
        {folder_.string() + " --port " + std::to_string(port_), "the port is in use by another program"},
        {empty + " --port 0", "not a game folder"},
        {(folder_ / "tarn_hud_zarvel").string() + " --port 0", "this looks like the asset folder itself"},
    };
    for (const auto& [args, message] : cases) {
        const auto [code, out] = runTarnhud("serve " + args);
        EXPECT_EQ(code, 2) << args;
        EXPECT_NE(out.find(message), std::string::npos) << args << ": " << out;
    }
}

// Asked to stop as a user does (Ctrl-C, SIGTERM, the terminal closing), the
// server ends cleanly and leaves no temporary folder behind.
class ServeHttpStop : public ServeHttp, public ::testing::WithParamInterface<int> {
protected:
    // The server's temporary folders in one of the test's own.
    void prepareFolder() override {
        temporary_ = folder_ / "tmp";
        fs::create_directory(temporary_);
        // The old value is copied into a string before setenv, which may invalidate the pointer
        // getenv returned.
        const char* old = std::getenv("TMPDIR");
        kept_ = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("TMPDIR", temporary_.c_str(), 1);
    }
    void TearDown() override {
        // The environment belongs to the whole test process, so a TMPDIR left in place would point
        // later tests to a folder that is gone. An unset variable is unset again and not made
        // empty.
        if (kept_) {
            ::setenv("TMPDIR", kept_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
        ServeHttp::TearDown();
    }
    fs::path temporary_;
    std::optional<std::string> kept_;
};

TEST_P(ServeHttpStop, EndsCleanlyAndRemovesItsTemporaryFolder) {
    // Drawing a view makes the server create its temporary folder. The check that it exists keeps
    // the test from passing with nothing to clean up.
    const auto view = client_->Get("/api/view?w=640&h=480");
    ASSERT_TRUE(view);
    ASSERT_EQ(view->status, 200);
    ASSERT_FALSE(fs::is_empty(temporary_)) << "the server made no temporary folder to remove";
    ::kill(pid_, GetParam());
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // The process has been waited for, so its number may already belong to another; -1 keeps
    // TearDown from signalling it.
    pid_ = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << strsignal(GetParam()) << ": " << status;
    for (const fs::directory_entry& left : fs::directory_iterator(temporary_))
        ADD_FAILURE() << strsignal(GetParam()) << " left " << left.path();
}

INSTANTIATE_TEST_SUITE_P(Signals, ServeHttpStop, ::testing::Values(SIGINT, SIGTERM, SIGHUP));

// A FIFO where the layout file is: every route answers (none waits for a
// writer that never comes), and the server still stops on SIGTERM.
class ServeHttpFifoLayout : public ServeHttp {
protected:
    void prepareFolder() override {
        // mkfifo fails if the name exists, so the copied file has to go first.
        fs::remove(folder_ / kLayout);
        ASSERT_EQ(::mkfifo((folder_ / kLayout).c_str(), 0644), 0);
    }
};

TEST_F(ServeHttpFifoLayout, EveryRouteAnswers) {
    httplib::Client client("127.0.0.1", port_);
    // Opening a FIFO for reading normally waits for a writer. A route that does so shows up as a
    // missing reply after three seconds; any status counts as an answer in the loop below.
    client.set_read_timeout(std::chrono::seconds(3));
    for (const char* path : {"/api/keys", "/api/findings", "/source/layout", "/api/view?w=640&h=480"}) {
        const auto r = client.Get(path);
        EXPECT_TRUE(r) << path << " was not answered";
    }
    // kEdit is used here because edit() would have the test itself read the FIFO.
    const auto r = client.Post("/api/set", withToken(), kEdit, "application/json");
    ASSERT_TRUE(r) << "the edit was not answered";
    EXPECT_NE(r->status, 200) << r->body;
}

}  // namespace
