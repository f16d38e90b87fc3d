// Edits racing outside saves: an editor that saves in place (truncate, then
// write) and one that saves by rename, against writes that expect the bytes
// they read. No outside save may be lost without the write reporting a
// conflict. The race runs TARNHUD_RACE_SECONDS (default 2; 60 for the long
// run: TARNHUD_RACE_SECONDS=60 build/out/tarnhud_tests --gtest_filter='SafeWriteRace.*').
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "simhost/files/file_read.h"
#include "simhost/files/safe_write.h"
#include "simhost/files/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kBodyLines = 80;

double raceSeconds() {
    const char* text = std::getenv("TARNHUD_RACE_SECONDS");
    return text != nullptr ? std::atof(text) : 2.0;
}

// A settings file as an outside editor saves it: its save number first and
// last (so that a half-written file shows), the page's key between.
std::string savedText(long save, const std::string& edit) {
    std::string text = "SAVE = " + std::to_string(save) + "\n";
    for (int i = 0; i < kBodyLines; ++i) text += "KEY_" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    text += "EDIT = " + edit + "\n";
    text += "END = " + std::to_string(save) + "\n";
    return text;
}

long numberAfter(const std::string& text, const std::string& key) {
    const std::size_t at = text.find(key + " = ");
    return at == std::string::npos ? -1 : std::atol(text.c_str() + at + key.size() + 3);
}

// The save number of a whole file; -1 for one caught half-written.
long saveOf(const std::string& text) {
    const long save = numberAfter(text, "SAVE"), end = numberAfter(text, "END");
    return save >= 0 && save == end && text.back() == '\n' ? save : -1;
}

std::string editOf(const std::string& text) {
    const std::size_t at = text.find("EDIT = ");
    return at == std::string::npos ? std::string() : text.substr(at + 7, text.find('\n', at) - at - 7);
}

std::string readNow(const fs::path& file) {
    std::string bytes, why;
    tarn::simhost::readRegularFile(file, 1 << 20, bytes, why);
    return bytes;
}

void saveInPlace(const fs::path& file, const std::string& text) {
    const int fd = open(file.c_str(), O_WRONLY | O_TRUNC);
    if (fd < 0) return;
    // Two writes, as an editor writing its buffer in pieces.
    const std::size_t half = text.size() / 2;
    ssize_t n = write(fd, text.data(), half);
    n = write(fd, text.data() + half, text.size() - half);
    static_cast<void>(n);
    close(fd);
}

void saveByRename(const fs::path& file, const std::string& text) {
    const fs::path aside = file.string() + ".editor~";
    const int fd = open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    ssize_t n = write(fd, text.data(), text.size());
    static_cast<void>(n);
    close(fd);
    rename(aside.c_str(), file.c_str());
}

TEST(SafeWriteRace, NoOutsideSaveIsLostWithoutAConflict) {
    tarn::simhost::TempFolder folder("tarnhud-race-");
    const fs::path file = folder.path() / "layout.ini";
    saveByRename(file, savedText(0, "0"));
    const auto until = Clock::now() + std::chrono::duration<double>(raceSeconds());
    std::atomic<bool> stop{false};
    std::atomic<long> written{0}, conflicts{0}, lost{0}, saves{0};
    // The page's writes begun and ended: one under way may still put back
    // a save it took out, however long the machine keeps it waiting.
    std::atomic<long> begun{0}, ended{0};

    std::thread page([&] {
        for (long edit = 1; !stop; ++edit) {
            const std::string before = readNow(file);
            if (saveOf(before) < 0) continue;
            std::string after = before;
            const std::string old = "EDIT = " + editOf(before) + "\n";
            after.replace(after.find(old), old.size(), "EDIT = page" + std::to_string(edit) + "\n");
            ++begun;
            const auto done =
                tarn::simhost::writeFileSafely(file, after, {tarn::simhost::WriteExpectation::Kind::bytes, before});
            (done.status == tarn::simhost::WriteStatus::written ? written : conflicts)++;
            ++ended;
        }
    });
    std::mt19937 pause(7);
    for (long save = 1; Clock::now() < until; ++save) {
        // The file must still hold this editor's last save, the page's edit
        // kept on top of it or not.
        std::string now = readNow(file);
        if (saveOf(now) != save - 1) {
            const long underWay = begun;
            while (ended < underWay) std::this_thread::yield();
            now = readNow(file);
            if (saveOf(now) != save - 1) {
                ++lost;
                ADD_FAILURE() << "save " << save - 1 << " lost; the file holds save " << saveOf(now);
            }
        }
        const std::string text = savedText(save, editOf(now));
        if (save % 2 == 0)
            saveInPlace(file, text);
        else
            saveByRename(file, text);
        ++saves;
        std::this_thread::sleep_for(std::chrono::microseconds(pause() % 200));
        if (lost > 3) break;
    }
    stop = true;
    page.join();
    EXPECT_EQ(lost, 0);
    // The race ran: the page wrote between the saves.
    EXPECT_GT(written, 0);
    RecordProperty("saves", std::to_string(saves.load()));
    RecordProperty("written", std::to_string(written.load()));
    RecordProperty("conflicts", std::to_string(conflicts.load()));
    std::printf("%ld outside saves, %ld edits written, %ld conflicts\n", saves.load(), written.load(),
                conflicts.load());
}

}  // namespace
