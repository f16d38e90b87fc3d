// Loading the plugin module on POSIX: dlopen, each module's symbols its own.
#include <dlfcn.h>

#include "simhost/system.h"

namespace tarn::simhost::sys {

const char* const kPluginFileName = "tarnhud-plugin.so";

void* loadModule(const std::filesystem::path& file, std::string& why) {
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* reason = dlerror();
        why = reason != nullptr ? reason : "unknown error";
    }
    return module;
}

void unloadModule(void* module) {
    if (module != nullptr) dlclose(module);
}

}  // namespace tarn::simhost::sys
