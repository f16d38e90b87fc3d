// A plugin module whose handlers throw, each from the module's own runtime:
// in the HUD phase the first asks the host to draw the radar and then
// throws, the second throws something that is no exception, the third draws
// the radar again; before each frame's processing one throws bad_alloc.
#include <new>
#include <stdexcept>
#include <string>

#include "platform/platform.h"

namespace {

struct ThrowingHandlers {
    ThrowingHandlers() {
        using namespace tarn::platform;
        hudDraw.after([] {
            const std::string why = "the handler failed after drawing";  // destroyed as the throw unwinds
            host().draw_radar_content();
            throw std::runtime_error(why);
        });
        hudDraw.after([] { throw 42; });
        hudDraw.after([] { host().draw_radar_content(); });
        frameProcess.before([] { throw std::bad_alloc(); });
    }
};

// For the module: its handlers, subscribed as the module loads.
ThrowingHandlers g_handlers;

}  // namespace
