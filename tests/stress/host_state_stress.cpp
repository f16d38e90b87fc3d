// Host-state stress: random valid scenarios, made from the registry of host
// variables so that every variable is covered anywhere in its range, each
// run in a child process with the plugin loaded. A crash, a sanitizer
// report, a hang or a valid scenario that fails prints the seed and the
// scenario and fails the run.
//   tarnhud_stress [--seconds S] [--frames N] [--seed X] [--jobs J] [--plugin FILE] [--game-dir DIR]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "simhost/host/host_vars.h"
#include "simhost/scenario/scenario_run.h"
#include "simhost/formats/trace_json.h"
#include "tools/cli.h"

namespace {

using Json = tarn::simhost::ScenarioJson;
using Random = std::mt19937_64;

constexpr int kMaxFrames = 120;           // frames of one scenario at most
constexpr int kMaxEntries = 12;           // timeline entries at most
constexpr unsigned kHangSeconds = 120;    // a scenario running longer hangs
constexpr std::size_t kMaxListItems = 6;  // items of a variable-length list, past the first and the last

std::uint64_t below(Random& r, std::uint64_t n) { return n == 0 ? 0 : r() % n; }
bool chance(Random& r, int percent) { return below(r, 100) < static_cast<std::uint64_t>(percent); }

// An integer of the range: an end, zero, one either side of an end, or any.
Json integerIn(Random& r, std::int64_t lo, std::int64_t hi) {
    const std::int64_t picks[] = {lo, hi, 0, lo + 1, hi - 1};
    const std::uint64_t k = below(r, 8);
    std::int64_t v =
        k < 5
            ? picks[k]
            : static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) +
                                        below(r, static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo) + 1));
    if (v < lo || v > hi) v = lo;
    return v;
}

Json anyFloat(Random& r) {
    switch (below(r, 12)) {
        case 0: return "nan";
        case 1: return "inf";
        case 2: return "-inf";
        case 3: return 3.4028234663852886e38;
        case 4: return -3.4028234663852886e38;
        case 5: return 1.401298464324817e-45;
        case 6: return -0.0;
        case 7: return 0;
        case 8: return static_cast<double>(static_cast<std::int64_t>(below(r, 4000)) - 2000);
        default: return std::uniform_real_distribution<double>(-1e6, 1e6)(r);
    }
}

// Text of at most `n` UTF-16 characters (Latin-1 only for 8-bit texts):
// empty, full length, or between.
std::string text(Random& r, std::size_t n, bool latin1) {
    const std::size_t k = below(r, 4);
    const std::size_t length = k == 0 ? 0 : k == 1 ? n : below(r, n + 1);
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint32_t c = latin1 ? static_cast<std::uint32_t>(below(r, 256))
                                       : (chance(r, 80) ? 32 + static_cast<std::uint32_t>(below(r, 95))
                                                        : 0xA0 + static_cast<std::uint32_t>(below(r, 0xD000)));
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// The number in "text[100]" after `prefix`, and what follows its "]".
std::size_t sizeAfter(const std::string& type, std::size_t at, std::size_t* end = nullptr) {
    const std::size_t close = type.find(']', at);
    if (end != nullptr) *end = close + 1;
    return static_cast<std::size_t>(std::stoul(type.substr(at, close - at)));
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

Json value(Random& r, const std::string& type, const std::vector<tarn::simhost::VarDoc>& fields);

Json recordOf(Random& r, const std::vector<tarn::simhost::VarDoc>& fields) {
    Json o = Json::object();
    for (const tarn::simhost::VarDoc& f : fields) {
        if (chance(r, 50)) o[f.name] = value(r, f.type, f.fields);
    }
    return o;
}

// A value of a registry type, anywhere in the range its documentation gives.
Json value(Random& r, const std::string& type, const std::vector<tarn::simhost::VarDoc>& fields) {
    if (endsWith(type, " or null")) {
        return chance(r, 25) ? Json(nullptr) : value(r, type.substr(0, type.size() - 8), fields);
    }
    if (type.rfind("list of ", 0) == 0) {
        const std::size_t open = type.rfind(" (0..");
        const std::size_t most = std::stoul(type.substr(open + 5));
        const std::size_t k = below(r, 4);
        const std::size_t count = k == 0 ? 0 : k == 1 ? most : below(r, std::min(most, kMaxListItems) + 1);
        Json a = Json::array();
        for (std::size_t i = 0; i < count; ++i) a.push_back(value(r, type.substr(8, open - 8), fields));
        return a;
    }
    if (type.rfind("text8[", 0) == 0) return text(r, sizeAfter(type, 6), true);
    if (type.rfind("text[", 0) == 0) {
        std::size_t end = 0;
        const std::size_t n = sizeAfter(type, 5, &end);
        if (end == type.size()) return text(r, n, false);
    }
    if (endsWith(type, "]") && type.front() != '[') {
        const std::size_t open = type.rfind('[');
        const std::size_t n = sizeAfter(type, open + 1);
        Json a = Json::array();
        const std::size_t count = chance(r, 50) ? n : below(r, n + 1);
        for (std::size_t i = 0; i < count; ++i) a.push_back(value(r, type.substr(0, open), fields));
        return a;
    }
    if (type == "record") return recordOf(r, fields);
    if (type == "uint8") return integerIn(r, 0, 255);
    if (type == "int16") return integerIn(r, -32768, 32767);
    if (type == "uint16") return integerIn(r, 0, 65535);
    if (type == "int32") return integerIn(r, -2147483648LL, 2147483647LL);
    if (type == "uint32") return integerIn(r, 0, 4294967295LL);
    if (type == "float") return anyFloat(r);
    if (type == "bool") return chance(r, 50);
    if (type == "flag8") return chance(r, 50) ? Json(chance(r, 50)) : integerIn(r, 0, 255);
    if (type == "name") return chance(r, 20) ? Json(nullptr) : Json(text(r, 40, false));
    if (type == "colour")
        return Json::array({integerIn(r, 0, 255), integerIn(r, 0, 255), integerIn(r, 0, 255), integerIn(r, 0, 255)});
    if (type == "[float, float]") return Json::array({anyFloat(r), anyFloat(r)});
    if (type == "clip sizes") {
        if (chance(r, 50)) {
            Json a = Json::array();
            const std::size_t n = below(r, 70);
            for (std::size_t i = 0; i < n; ++i) a.push_back(integerIn(r, -2147483648LL, 2147483647LL));
            return a;
        }
        return Json{{std::to_string(below(r, 1024)), integerIn(r, -2147483648LL, 2147483647LL)}};
    }
    std::fprintf(stderr, "tarnhud_stress: the registry has a type this generator does not know: %s\n", type.c_str());
    std::exit(2);
}

// Variables a timeline entry may not change (they take effect at load): a
// timeline may repeat their value, so only a different one tells. Enough
// tries that a two-valued variable shows it whatever the draws.
constexpr int kLoadOnlyTries = 64;
constexpr std::uint64_t kProbeSeed = 0x5EED;  // the same probe for every run

bool loadOnly(const tarn::simhost::VarDoc& v, Random& r) {
    tarn::simhost::SimState state;
    for (int i = 0; i < kLoadOnlyTries; ++i) {
        try {
            tarn::simhost::host_vars::apply(Json{{v.name, value(r, v.type, v.fields)}}, state, "$",
                                            tarn::simhost::host_vars::Stage::timeline);
        } catch (const tarn::simhost::ValueError& e) {
            if (e.problem().find("only when the plugin loads") != std::string::npos) return true;
        }
    }
    return false;
}

struct Registry {
    std::vector<tarn::simhost::VarDoc> vars;
    std::vector<bool> load_only;
};

Json hostObject(Random& r, const Registry& reg, bool timeline) {
    Json host = Json::object();
    for (std::size_t i = 0; i < reg.vars.size(); ++i) {
        if (timeline && reg.load_only[i]) continue;
        if (chance(r, timeline ? 8 : 40)) host[reg.vars[i].name] = value(r, reg.vars[i].type, reg.vars[i].fields);
    }
    return host;
}

// A host clock: often just below or at one of its wraps (2^31, where the
// signed view turns, and 2^32), so that a run's windows open across them.
Json clock(Random& r) {
    constexpr std::int64_t kSignFlip = 1LL << 31, kWrap = 1LL << 32;
    const std::int64_t nearWraps[] = {kSignFlip - 1000, kSignFlip - 1, kSignFlip, kWrap - 1000, kWrap - 1};
    return chance(r, 30) ? Json(nearWraps[below(r, 5)]) : integerIn(r, 0, kWrap - 1);
}

Json scenario(std::uint64_t seed, const Registry& reg) {
    Random r(seed);
    const int frames = 1 + static_cast<int>(below(r, kMaxFrames));
    const std::int64_t sides[] = {1, 2, 16384, 640, 1920, 1080};
    Json s = {{"frames", frames}};
    s["screen"] = Json::array({chance(r, 50) ? sides[below(r, 6)] : 1 + static_cast<std::int64_t>(below(r, 16384)),
                               chance(r, 50) ? sides[below(r, 6)] : 1 + static_cast<std::int64_t>(below(r, 16384))});
    const Json steps[] = {0, -1, 1e-30, 1e30, "nan", "inf", "-inf", 0.8333333, 50, 3.4e38};
    s["frame_step"] = chance(r, 70) ? steps[below(r, 10)] : anyFloat(r);
    s["clock_ms"] = clock(r);
    s["host"] = hostObject(r, reg, false);
    Json timeline = Json::array();
    const std::uint64_t entries = below(r, kMaxEntries + 1);
    for (std::uint64_t i = 0; i < entries; ++i) {
        Json e = {{"frame", 1 + static_cast<int>(below(r, static_cast<std::uint64_t>(frames)))}};
        if (chance(r, 70)) e["host"] = hostObject(r, reg, true);
        if (chance(r, 50)) {
            Json keys = Json::array();
            const std::uint64_t n = below(r, 6);
            for (std::uint64_t k = 0; k < n; ++k) keys.push_back(integerIn(r, 0, 255));
            e["keys_down"] = keys;
        }
        if (chance(r, 10)) e["renderer"] = chance(r, 50) ? "restart" : "ready";
        timeline.push_back(e);
    }
    s["timeline"] = timeline;
    return s;
}

// Runs one scenario to its end as `tarnhud trace` would, writing its trace
// lines into a string that is dropped. The exit code: 0, or 1 with a message.
int runOne(const std::string& text, const tarn::simhost::RunOptions& options, long& frames) {
    tarn::simhost::Scenario s;
    std::string error;
    if (!tarn::simhost::parseScenario(text, "stress.json", s, error)) {
        std::fprintf(stderr, "refused: %s\n", error.c_str());
        return 1;
    }
    tarn::simhost::ScenarioRunner runner;
    if (!runner.prepare(s, options, error)) {
        std::fprintf(stderr, "not prepared: %s\n", error.c_str());
        return 1;
    }
    std::string lines;
    while (runner.runNextFrame()) {
        lines.clear();
        for (const tarn::simhost::TraceEntry& e : runner.host().trace) tarn::simhost::appendTraceLine(lines, e);
        tarn::simhost::appendVarsLine(lines, runner.frame(), runner.host().state);
        runner.host().trace.clear();
        ++frames;
    }
    if (!runner.error().empty()) {
        std::fprintf(stderr, "failed: %s\n", runner.error().c_str());
        return 1;
    }
    runner.finish();
    return 0;
}

struct Options {
    double seconds = 0;
    long frames = 0;
    std::uint64_t seed = 1;
    std::size_t jobs = 1;  // scenarios running at once
    tarn::simhost::RunOptions run = tarn::simhost::defaultRunOptions();
};

// The options into `o`; empty when the run should go on, else the exit code.
std::optional<int> parseArgs(int argc, char** argv, Options& o) {
    CLI::App app{"Runs random valid scenarios from seed X on, J at once, until S seconds or N frames have run.",
                 "tarnhud_stress"};
    app.add_option("--seconds", o.seconds, "How long to run")->check(CLI::Range(0.0, 1e9))->type_name("S");
    app.add_option("--frames", o.frames, "How many frames to run in all")
        ->check(CLI::Range(0L, 1000000000L))
        ->type_name("N");
    app.add_option("--seed", o.seed, "The first scenario's seed")->type_name("X");
    app.add_option("--jobs", o.jobs, "Scenarios running at once")->check(CLI::Range(1, 4096))->type_name("J");
    tarn::cli::addRunOptions(app, o.run);
    if (const auto code = tarn::cli::parseArgs(app, tarn::cli::Args(argv + 1, argv + argc))) return code;
    if (o.seconds == 0 && o.frames == 0) o.seconds = 30;
    return std::nullopt;
}

// One scenario running in its own process.
struct Child {
    pid_t pid;
    int pipe;  // reads the frames it ran
    std::uint64_t seed;
    std::string text;
};

Child start(std::uint64_t seed, std::string text, const tarn::simhost::RunOptions& run) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0) {
        std::perror("tarnhud_stress: pipe");
        std::exit(2);
    }
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFd[0]);
        alarm(kHangSeconds);  // a hang ends in SIGALRM
        long ran = 0;
        const int code = runOne(text, run, ran);
        if (write(pipeFd[1], &ran, sizeof ran) != sizeof ran) _exit(3);
        // A full exit, so that the leak check of the sanitizer builds
        // runs on what the scenario left.
        std::exit(code);
    }
    close(pipeFd[1]);
    return Child{pid, pipeFd[0], seed, std::move(text)};
}

struct Totals {
    long scenarios = 0;
    long frames = 0;
};

// Waits for one of the running scenarios to end and counts it; false, with
// its seed and scenario printed, when it did not end well. A quiet reap
// neither counts nor reports.
bool reapOne(std::vector<Child>& running, Totals& totals, bool quiet = false) {
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    auto it = running.begin();
    while (it != running.end() && it->pid != pid) ++it;
    if (it == running.end()) return true;
    long ran = 0;
    const bool told = read(it->pipe, &ran, sizeof ran) == sizeof ran;
    close(it->pipe);
    if (quiet) {
        running.erase(it);
        return true;
    }
    ++totals.scenarios;
    totals.frames += told ? ran : 0;
    const Child done = std::move(*it);
    running.erase(it);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    const bool hung = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM;
    std::fprintf(stderr, "tarnhud_stress: seed %llu %s\nscenario: %s\n", static_cast<unsigned long long>(done.seed),
                 hung                  ? "hung"
                 : WIFSIGNALED(status) ? "crashed"
                                       : "failed",
                 done.text.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (const auto code = parseArgs(argc, argv, o)) return *code;
    Registry reg;
    reg.vars = tarn::simhost::host_vars::describe();
    Random probe(kProbeSeed);
    for (const tarn::simhost::VarDoc& v : reg.vars) reg.load_only.push_back(loadOnly(v, probe));

    const auto begin = std::chrono::steady_clock::now();
    Totals totals;
    std::vector<Child> running;
    std::uint64_t seed = o.seed;
    bool failed = false;
    while (!failed) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if ((o.seconds > 0 && elapsed >= o.seconds) || (o.frames > 0 && totals.frames >= o.frames)) break;
        if (running.size() < o.jobs) {
            running.push_back(start(seed, scenario(seed, reg).dump(), o.run));
            ++seed;
        } else {
            failed = !reapOne(running, totals);
        }
    }
    // After a failure the scenarios still running are ended, not reported.
    if (failed) {
        for (const Child& c : running) kill(c.pid, SIGKILL);
    }
    while (!running.empty()) failed = !reapOne(running, totals, failed) || failed;
    if (failed) {
        std::printf("%ld scenarios, %ld frames, one failure or more\n", totals.scenarios, totals.frames);
        return 1;
    }
    std::printf("%ld scenarios, %ld frames, seeds %llu..%llu: no failure\n", totals.scenarios, totals.frames,
                static_cast<unsigned long long>(o.seed), static_cast<unsigned long long>(seed - 1));
    return 0;
}
