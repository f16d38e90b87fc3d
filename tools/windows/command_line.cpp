// The arguments on Windows: the system's UTF-16 command line, split as the
// runtime splits it and turned into UTF-8. The narrow argv went through the
// ANSI code page, which loses every character outside it. The standard
// streams in binary mode, so that they write what the commands write.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include <shellapi.h>

#include "tools/command_line.h"

namespace tarn::cli {

namespace {

std::string utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.pop_back();  // the closing 0
    return out;
}

}  // namespace

Args commandLineArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return Args(argv + 1, argv + argc);
    Args args;
    for (int i = 1; i < count; ++i) args.push_back(utf8(wide[i]));
    LocalFree(wide);
    return args;
}

void writeStandardStreamsAsGiven() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace tarn::cli
