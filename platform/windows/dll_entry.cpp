// The DLL's entry point: refuses to load into a process with no host link,
// or with a link of another build (telling the host why), before the runtime
// constructs the plugin's global objects (which call the host); otherwise the
// runtime's own entry does the rest.
#include <windows.h>

#include "platform/system.h"

// The runtime's DLL entry (constructors at attach, destructors at detach).
extern "C" BOOL WINAPI DllMainCRTStartup(HINSTANCE instance, DWORD reason, LPVOID reserved);

namespace {
// For the module: whether the runtime's entry saw the attach.
bool g_runtimeAttached = false;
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
    if (reason == DLL_PROCESS_DETACH) g_runtimeAttached = false;
    return result;
}
