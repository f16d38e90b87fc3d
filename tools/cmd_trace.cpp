// tarnhud trace: runs a scenario on the simulated host and writes its trace.
#include <cstdio>
#include <filesystem>
#include <string>

#include "simhost/scenario_run.h"
#include "simhost/system.h"
#include "simhost/trace_json.h"
#include "simhost/utf8_path.h"
#include "tools/cli.h"

namespace tarncli {

namespace {

namespace fs = std::filesystem;

int refuse(const std::string& message) { return fail("trace", message); }

// Where the lines go: stdout, or a file written aside and renamed into
// place once complete.
class Output {
public:
    ~Output() { discard(); }

    bool open(const std::string& target, std::string& error) {
        if (target.empty()) {
            file_ = tarnhost::sys::binaryStandardOutput();
            return true;
        }
        targetText_ = target;
        target_ = tarnhost::pathFromUtf8(target);
        const fs::path dir = target_.parent_path();
        temp_ = (dir.empty() ? fs::path(".") : dir) / tarnhost::pathFromUtf8("." + tarnhost::utf8Path(target_.filename()) + ".");
        file_ = tarnhost::sys::createFileAside(temp_);
        if (file_ == nullptr) {
            temp_.clear();
            error = target + ": cannot write the trace there";
            return false;
        }
        return true;
    }

    void write(std::string& lines) {
        if (!lines.empty() && std::fwrite(lines.data(), 1, lines.size(), file_) != lines.size()) failed_ = true;
        lines.clear();
    }

    bool commit(std::string& error) {
        if (file_ == stdout) {
            if (std::fflush(stdout) != 0 || failed_) {
                error = "cannot write the trace to standard output";
                return false;
            }
            return true;
        }
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        std::error_code ec;
        if (!closed || failed_) {
            error = targetText_ + ": cannot write the trace there";
        } else {
            fs::rename(temp_, target_, ec);
            if (!ec) {
                temp_.clear();
                return true;
            }
            error = targetText_ + ": cannot put the trace in place: " + ec.message();
        }
        discard();
        return false;
    }

private:
    void discard() {
        if (file_ != nullptr && file_ != stdout) std::fclose(file_);
        file_ = nullptr;
        if (!temp_.empty()) {
            std::error_code ec;
            fs::remove(temp_, ec);
            temp_.clear();
        }
    }

    std::FILE* file_ = nullptr;
    std::string targetText_;  // as the user wrote it
    fs::path target_;
    fs::path temp_;
    bool failed_ = false;
};

void takeTrace(tarnhost::SimHost& host, std::string& lines) {
    for (const tarnhost::TraceEntry& entry : host.trace) tarnhost::appendTraceLine(lines, entry);
    host.trace.clear();
}

}  // namespace

int runTrace(const Args& args) {
    tarnhost::RunOptions options = tarnhost::defaultRunOptions();
    std::string scenarioFile;
    std::string outputFile;
    CLI::App app{"Runs a scenario on the simulated host with the plugin loaded and writes every call "
                                    "the plugin makes, one JSON line each, with the host variables after each frame.", "tarnhud trace"};
    app.add_option("SCENARIO", scenarioFile, "The scenario file (docs/scenario.md)")->required()->type_name("FILE.json");
    app.add_option("-o,--output", outputFile, "Write the trace to FILE, whole or not at all (default: standard output)")
        ->type_name("FILE");
    addRunOptions(app, options);
    if (const auto code = parseArgs(app, args)) return *code;
    std::string error;

    tarnhost::Scenario scenario;
    if (!tarnhost::loadScenario(tarnhost::pathFromUtf8(scenarioFile), scenario, error)) return refuse(error);

    tarnhost::ScenarioRunner runner;
    if (!runner.prepare(scenario, options, error)) return refuse(error);
    Output out;
    if (!out.open(outputFile, error)) return refuse(error);

    std::string lines;
    takeTrace(runner.host(), lines);
    out.write(lines);
    while (runner.runNextFrame()) {
        takeTrace(runner.host(), lines);
        tarnhost::appendVarsLine(lines, runner.frame(), runner.host().state);
        out.write(lines);
    }
    if (!runner.error().empty()) return refuse(runner.error());
    runner.finish();
    takeTrace(runner.host(), lines);
    out.write(lines);
    if (!out.commit(error)) return refuse(error);
    return 0;
}

}  // namespace tarncli
