// The plugin DLL among other modules of a game process: its throws caught
// inside it while another module has mingw's shared unwinder loaded, many
// loads and unloads in one process, and the version its file properties show.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/host_fixture.h"

namespace {

// Another mod's runtime in the process: mingw's shared libgcc (and the
// thread library it imports), loaded before the plugin and kept while it runs.
class SharedLibgccLoaded {
public:
    SharedLibgccLoaded() {
        for (const wchar_t* file : {TARNHUD_SHARED_WINPTHREAD_PATH, TARNHUD_SHARED_LIBGCC_PATH}) {
            modules_.push_back(LoadLibraryW(file));
            EXPECT_NE(modules_.back(), nullptr) << "cannot load the shared runtime, error " << GetLastError();
        }
    }
    ~SharedLibgccLoaded() {
        for (auto it = modules_.rbegin(); it != modules_.rend(); ++it) {
            if (*it != nullptr) FreeLibrary(*it);
        }
    }

private:
    std::vector<HMODULE> modules_;
};

long radarDraws(const std::vector<std::string>& ops) {
    return std::count(ops.begin(), ops.end(), "draw_radar_content");
}

// The module's handlers throw a runtime_error, an int and bad_alloc from its
// own runtime; each throw ends in the module (the third handler still draws),
// or the process would end in std::terminate.
TEST(DllRuntime, ThrowsEndInsideTheModuleWhileAnotherModuleHasTheSharedLibgcc) {
    const SharedLibgccLoaded otherMod;
    tarn::test::PluginHost h;
    std::string error;
    ASSERT_TRUE(h.host().loadPlugin(TARNHUD_THROWING_PLUGIN_PATH, error)) << error;
    h.host().rendererReady();
    for (std::int32_t frame = 1; frame <= 2; ++frame) {
        h.host().runFrame();
        EXPECT_EQ(radarDraws(h.frameOps(frame, tarn::simhost::TraceEvent::hudDraw)), 2) << frame;
    }
    h.host().rendererShutdown();
    h.host().unloadPlugin();
}

// Each load and unload gives back what it took (thread-local slots, memory):
// a leak of one slot a load ends the process after about a thousand.
TEST(DllRuntime, TheHudLoadsAndUnloadsTwoThousandTimesInOneProcess) {
    tarn::test::PluginHost h;
    for (int load = 1; load <= 2000; ++load) {
        std::string error;
        ASSERT_TRUE(h.host().loadPlugin(TARNHUD_MODULE_PATH, error)) << "load " << load << ": " << error;
        h.host().unloadPlugin();
    }
    h.start();
    h.host().runFrame();
    EXPECT_GT(radarDraws(h.frameOps(h.host().frameNumber(), tarn::simhost::TraceEvent::hudDraw)), 0);
}

// What Explorer's file properties show: the name, and the project's version
// in the fixed numbers and the text.
TEST(DllRuntime, TheDllNamesItselfAndCarriesTheProjectsVersion) {
    const wchar_t* dll = TARNHUD_MODULE_PATH_W;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(dll, &ignored);
    ASSERT_GT(size, 0u) << "no version resource, error " << GetLastError();
    std::vector<std::uint8_t> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(dll, 0, size, info.data()));

    auto text = [&](const wchar_t* name) {
        wchar_t* value = nullptr;
        UINT length = 0;
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        if (!VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length)) return std::string();
        return std::string(value, value + length - (length > 0 ? 1 : 0));  // ASCII, without its closing 0
    };
    EXPECT_EQ(text(L"ProductName"), "tarnhud");
    EXPECT_EQ(text(L"OriginalFilename"), "tarnhud-plugin.dll");
    EXPECT_EQ(text(L"FileVersion"), TARNHUD_VERSION);
    EXPECT_EQ(text(L"ProductVersion"), TARNHUD_VERSION);

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    const std::string numbers = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(HIWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(numbers, TARNHUD_VERSION);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
}

}  // namespace
