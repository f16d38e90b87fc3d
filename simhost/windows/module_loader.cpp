// Loading the plugin module on Windows: LoadLibraryW on the file's UTF-16
// path, FreeLibrary at unload.
#include <windows.h>

#include "simhost/system.h"

namespace tarn::simhost::sys {

const char* const kPluginFileName = "tarnhud-plugin.dll";

namespace {

// The system's text for an error code, without its closing line break.
std::string systemMessage(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = "error " + std::to_string(code);
    if (n != 0 && text != nullptr) {
        std::wstring wide(text, n);
        while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' ')) wide.pop_back();
        // The system's texts name the file "%1", filled in by no one here.
        for (std::size_t at = wide.find(L"%1"); at != std::wstring::npos; at = wide.find(L"%1")) {
            wide.replace(at, 2, L"the file");
        }
        message = std::filesystem::path(wide).string() + " (" + message + ")";
    }
    if (text != nullptr) LocalFree(text);
    return message;
}

}  // namespace

void* loadModule(const std::filesystem::path& file, std::string& why) {
    // No dialog box for a file that is no module: the error comes back here.
    const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryW(file.c_str());
    const DWORD code = GetLastError();
    SetErrorMode(previous);
    if (module == nullptr) {
        why = code == ERROR_DLL_INIT_FAILED ? "its start-up failed (" + systemMessage(code) + ")" : systemMessage(code);
    }
    return reinterpret_cast<void*>(module);
}

void unloadModule(void* module) {
    if (module != nullptr) FreeLibrary(reinterpret_cast<HMODULE>(module));
}

}  // namespace tarn::simhost::sys
