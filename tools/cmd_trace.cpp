// tarnhud trace: runs a scenario on the simulated host and writes its trace.
#include <cstdio>
#include <filesystem>
#include <string>

#include "simhost/files/safe_write.h"
#include "simhost/scenario/scenario_run.h"
#include "simhost/formats/trace_json.h"
#include "simhost/files/utf8_path.h"
#include "tools/cli.h"

namespace tarn::cli {

namespace {

namespace fs = std::filesystem;

int refuse(const std::string& message) { return fail("trace", message); }

// Appends the entries the host has recorded since the last call, then empties the host's list, so
// an entry is written once and the list does not grow over a long scenario. Text already in
// `lines` stays in front.
void takeTrace(tarn::simhost::SimHost& host, std::string& lines) {
    for (const tarn::simhost::TraceEntry& entry : host.trace) tarn::simhost::appendTraceLine(lines, entry);
    host.trace.clear();
}

// The lines so far to the output, whole or not at all with the rest.
void send(tarn::simhost::SafeOutput& out, std::string& lines) {
    // Clearing after the hand-over lets the caller's one string serve every frame; without it each
    // send would repeat all earlier lines.
    out.append(lines);
    lines.clear();
}

}  // namespace

// The scenario is loaded and prepared before the output is opened, so a bad scenario is refused
// without touching the output. After that each stage drains the host's trace into `lines` and
// passes it on, and the commit comes last.
int runTrace(const Args& args) {
    tarn::simhost::RunOptions options = tarn::simhost::defaultRunOptions();
    std::string scenarioFile;
    std::string outputFile;
    CLI::App app{
        "Runs a scenario on the simulated host with the plugin loaded and writes every call "
        "the plugin makes, one JSON line each, with the host variables after each frame.",
        "tarnhud trace"};
    app.add_option("SCENARIO", scenarioFile, "The scenario file (docs/scenario.md)")
        ->required()
        ->type_name("FILE.json");
    app.add_option("-o,--output", outputFile, "Write the trace to FILE, whole or not at all (default: standard output)")
        ->type_name("FILE");
    addRunOptions(app, options);
    if (const auto code = parseArgs(app, args)) return *code;
    std::string error;

    tarn::simhost::Scenario scenario;
    if (!tarn::simhost::loadScenario(tarn::simhost::pathFromUtf8(scenarioFile), scenario, error)) return refuse(error);

    tarn::simhost::ScenarioRunner runner;
    if (!runner.prepare(scenario, options, error)) return refuse(error);
    // Standard output is "-": the writer's name for it.
    tarn::simhost::SafeOutput out;
    if (!out.open(outputFile.empty() ? fs::path("-") : tarn::simhost::pathFromUtf8(outputFile), error))
        return refuse(error);

    std::string lines;
    // What preparing the run recorded goes out ahead of the first frame, with no variables line of
    // its own.
    takeTrace(runner.host(), lines);
    send(out, lines);
    while (runner.runNextFrame()) {
        takeTrace(runner.host(), lines);
        tarn::simhost::appendVarsLine(lines, runner.frame(), runner.host().state);
        send(out, lines);
    }
    // The loop ends both when the frames run out and when one fails; the error text tells the two
    // apart. Returning here skips the commit.
    if (!runner.error().empty()) return refuse(runner.error());
    runner.finish();
    // Finishing the run can record more calls, so the trace is drained once more before the
    // commit.
    takeTrace(runner.host(), lines);
    send(out, lines);
    if (const tarn::simhost::WriteOutcome done = out.commit(); done.status != tarn::simhost::WriteStatus::written) {
        return refuse(done.reason);
    }
    return 0;
}

}  // namespace tarn::cli
