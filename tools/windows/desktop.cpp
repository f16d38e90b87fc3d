// The desktop on Windows: a console made for this process alone (a
// double-click in Explorer), and the user's default browser.
#include <windows.h>

#include <shellapi.h>

#include "tools/system.h"

namespace tarn::cli::sys {

bool startedOnItsOwnConsole() {
    DWORD processes[2] = {};
    // Started from a command prompt, the console is the prompt's as well;
    // output into a pipe or a file is a script's.
    return GetConsoleProcessList(processes, 2) == 1 && GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR;
}

bool openInBrowser(const std::string& url) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, url.c_str(), -1, nullptr, 0);
    if (size <= 0) return false;
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, url.c_str(), -1, wide.data(), size);
    // ShellExecute's result above 32 means it started the handler.
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

}  // namespace tarn::cli::sys
