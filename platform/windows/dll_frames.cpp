// The DLL's unwind tables, registered with the DLL's own unwinder whatever
// else the process has loaded. The runtime's start files hand them to
// mingw's shared libgcc_s_dw2-1.dll when another module has loaded it
// first; this DLL's unwinder, linked in and searching its own list only,
// then finds no frame of the DLL, and every throw ends in std::terminate.
// The link sends the start files' registration here (--wrap) and names the
// first byte of the DLL's tables (--defsym, cmake/plugin.cmake); the end
// files close them with a zero word.
#include <cstdlib>

extern "C" {
// The linked-in unwinder's list of tables (libgcc's own entry points).
void __register_frame_info(const void* begin, void* object);
void* __deregister_frame_info(const void* begin);
// The start of the DLL's .eh_frame section, defined by the link.
extern const char tarn_eh_frame_start[];
}

namespace {

// The unwinder's record of the tables, kept while they are registered
// (six words in this libgcc; room for more).
void* g_frameObject[16];

void deregisterFrames() { __deregister_frame_info(tarn_eh_frame_start); }

}  // namespace

// In place of the start files' registration: run by their constructor, the
// tables deregistered as the DLL unloads, as the start files would.
extern "C" void __wrap___gcc_register_frame() {
    __register_frame_info(tarn_eh_frame_start, g_frameObject);
    std::atexit(deregisterFrames);
}
