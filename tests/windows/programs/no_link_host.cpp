// A process that is no host game: it exports no host link, and tries to
// load the plugin DLL named on its command line. Exit 0 when the DLL loads,
// 2 with the system's reason when it does not.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: no_link_host PLUGIN.dll\n");
        return 2;
    }
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryW(argv[1]);
    if (module == nullptr) {
        std::fprintf(stderr, "no_link_host: the plugin refused to load, finding no host link (error %lu)\n",
                     GetLastError());
        return 2;
    }
    FreeLibrary(module);
    std::printf("no_link_host: the plugin loaded\n");
    return 0;
}
