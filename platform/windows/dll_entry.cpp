// The DLL's entry point: refuses to load into a process with no host link,
// or with a link of another build (telling the host why), before the runtime
// constructs the plugin's global objects (which call the host); otherwise the
// runtime's own entry does the rest, and after it, as a thread ends or the
// DLL unloads, what the runtime took for its threads and its exceptions is
// given back, so that a process may load and unload the DLL any number of
// times.
#include <windows.h>

#include "platform/system.h"
#include "platform/windows/dll_threads.h"

// The runtime's DLL entry (constructors at attach, destructors at detach).
extern "C" BOOL WINAPI DllMainCRTStartup(HINSTANCE instance, DWORD reason, LPVOID reserved);

namespace __gnu_cxx {
// libstdc++'s release of its emergency exception pool (allocated as the
// runtime starts, kept otherwise until the process ends).
void __freeres() noexcept;
}  // namespace __gnu_cxx

namespace {
// For the module: whether the runtime's entry saw the attach.
bool g_runtimeAttached = false;

// After the runtime's own detach. A process that is ending (reserved set)
// gives everything back itself, and its other threads stopped wherever they were.
void afterRuntime(DWORD reason, LPVOID reserved) {
    if (reason == DLL_THREAD_DETACH) tarn::platform::dll::endThreadValues();
    if (reason != DLL_PROCESS_DETACH || reserved != nullptr) return;
    tarn::platform::dll::releaseThreadObjects();
    __gnu_cxx::__freeres();
}
}  // namespace

extern "C" BOOL WINAPI tarnDllEntry(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (GetProcAddress(GetModuleHandleW(nullptr), "tarnhost_link") == nullptr) {
            SetLastError(ERROR_PROC_NOT_FOUND);
            return FALSE;
        }
        const TarnHostLink* link = tarn::platform::sys::findHostLink();
        if (link != nullptr && tarn::platform::acceptedHostLink() == nullptr) {
            SetLastError(ERROR_REVISION_MISMATCH);
            return FALSE;
        }
        g_runtimeAttached = true;
    }
    if (!g_runtimeAttached) return TRUE;
    const BOOL result = DllMainCRTStartup(instance, reason, reserved);
    afterRuntime(reason, reserved);
    if (reason == DLL_PROCESS_DETACH) g_runtimeAttached = false;
    return result;
}
