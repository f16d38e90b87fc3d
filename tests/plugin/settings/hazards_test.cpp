// The layout file as the player's disk may hand it over: a folder, a FIFO, a
// device, a loop of links, no permission, empty, a lone byte-order mark, NUL bytes, a line of a
// megabyte, deleted or rewritten between frames. Drawing goes on, with the
// defaults or with what the file now says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "simhost/formats/trace_json.h"
#include "tests/support/host_fixture.h"
#include "tests/support/system_support.h"

namespace {

namespace fs = std::filesystem;
using tarn::simhost::TraceEvent;

const std::string kMoved = "WANTED_POS_TOP = 300\n";  // the stars lower down: seen in the trace

fs::path layoutPath(const tarn::test::PluginHost& h) {
    return h.gameFolder() / "tarn_hud_zarvel" / "TARNWEXOHUD_DOVRA.ini";
}

// What the plugin drew in each frame, frame by frame: the stars and the rest.
std::vector<std::string> framesDrawn(const std::function<void(tarn::test::PluginHost&, int frame)>& beforeFrame) {
    tarn::test::PluginHost h;
    h.state().player_records[0].character->wanted = tarn::WantedRecord{3, 0};
    h.start();
    std::vector<std::string> frames;
    for (int frame = 1; frame <= 2; ++frame) {
        beforeFrame(h, frame);
        h.host().runFrame();
        std::string drawn;
        for (const tarn::simhost::TraceEntry& e : h.host().trace) {
            if (e.frame == frame && (e.event == TraceEvent::hudDraw || e.event == TraceEvent::overlayDraw)) {
                tarn::simhost::appendTraceLine(drawn, e);
            }
        }
        frames.push_back(drawn);
    }
    return frames;
}

std::vector<std::string> withLayout(const std::function<void(const fs::path&)>& make) {
    return framesDrawn([&](tarn::test::PluginHost& h, int frame) {
        if (frame != 1) return;
        fs::remove(layoutPath(h));
        make(layoutPath(h));
    });
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(SettingsHazards, AnUnusableLayoutFileDrawsWithTheDefaults) {
    const std::vector<std::string> defaults = withLayout([](const fs::path&) {});
    const std::vector<std::string> moved = withLayout([](const fs::path& p) { writeBytes(p, kMoved); });
    ASSERT_FALSE(defaults[0].empty());
    ASSERT_NE(moved[0], defaults[0]) << "the setting must show in the trace";

    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool link = false;  // made of symbolic links
        bool fifo = false;  // a FIFO
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        // Neither may hold up the frame: a FIFO without a writer, a device without an end.
        {"a FIFO", [](const fs::path& p) { tarn::test::makeFifo(p); }, false, true},
        {"a link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, true},
        {"a loop of links",
         [](const fs::path& p) {
             fs::create_symlink(p.string() + ".other", p);
             fs::create_symlink(p, p.string() + ".other");
         },
         true},
        {"a link to nothing", [](const fs::path& p) { fs::create_symlink(p.string() + ".none", p); }, true},
        {"empty", [](const fs::path& p) { writeBytes(p, ""); }},
        {"only a byte-order mark", [](const fs::path& p) { writeBytes(p, "\xEF\xBB\xBF"); }},
        {"only NUL bytes", [](const fs::path& p) { writeBytes(p, std::string(4096, '\0')); }},
        {"a line of a megabyte", [](const fs::path& p) { writeBytes(p, std::string(1 << 20, 'x') + "\n"); }},
        {"a megabyte of value",
         [](const fs::path& p) { writeBytes(p, "WANTED_POS_TOP = " + std::string(1 << 20, '9')); }},
    };
    for (const Case& c : cases) {
        if ((c.link && !tarn::test::makesSymbolicLinks()) || (c.fifo && !tarn::test::hasFifos())) continue;
        EXPECT_EQ(withLayout(c.make), defaults) << c.name;
    }
}

TEST(SettingsHazards, AFileWithoutPermissionIsReadAsTheSystemAllows) {
    const std::vector<std::string> drawn = withLayout([](const fs::path& p) {
        writeBytes(p, kMoved);
        fs::permissions(p, fs::perms::none);
    });
    // Root reads it anyway, and so does anyone on Windows; anyone else gets the defaults.
    const std::vector<std::string> expected = tarn::test::readsFilesWithoutPermission()
                                                  ? withLayout([](const fs::path& p) { writeBytes(p, kMoved); })
                                                  : withLayout([](const fs::path&) {});
    EXPECT_EQ(drawn, expected);
}

TEST(SettingsHazards, DeletedOrRewrittenBetweenFramesTakesEffectInTheNextFrame) {
    const std::vector<std::string> defaults = withLayout([](const fs::path&) {});
    const std::vector<std::string> moved = withLayout([](const fs::path& p) { writeBytes(p, kMoved); });
    const std::vector<std::string> deleted = framesDrawn([](tarn::test::PluginHost& h, int frame) {
        if (frame == 1) writeBytes(layoutPath(h), kMoved);
        if (frame == 2) fs::remove(layoutPath(h));
    });
    EXPECT_EQ(deleted[0], moved[0]);
    EXPECT_EQ(deleted[1], defaults[1]);
    const std::vector<std::string> rewritten = framesDrawn([](tarn::test::PluginHost& h, int frame) {
        if (frame == 1) fs::remove(layoutPath(h));
        if (frame == 2) writeBytes(layoutPath(h), kMoved);
    });
    EXPECT_EQ(rewritten[0], defaults[0]);
    EXPECT_EQ(rewritten[1], moved[1]);
    const std::vector<std::string> sameSize = framesDrawn([](tarn::test::PluginHost& h, int frame) {
        if (frame == 1) writeBytes(layoutPath(h), "WANTED_POS_TOP = 999\n");
        if (frame == 2) writeBytes(layoutPath(h), kMoved);  // as long as the last, at once
    });
    EXPECT_EQ(sameSize[1], moved[1]);
}

}  // namespace
