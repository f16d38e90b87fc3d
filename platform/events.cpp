// Host events as handler lists attached to the host's steps.
#include "platform/host_link.h"
#include "platform/platform.h"
#include "platform/system.h"

namespace tarn::platform {

// For the process: the five event lists, filled by subscriptions and never cleared.
constinit Event rendererReady{EventId::rendererReady};
constinit Event hudDraw{EventId::hudDraw};
constinit Event overlayDraw{EventId::overlayDraw};
constinit Event rendererShutdown{EventId::rendererShutdown};
constinit Event frameProcess{EventId::frameProcess};

namespace {

// For the process: whether the dispatcher below is attached to the host's steps.
constinit bool g_attached = false;

Event* eventById(std::int32_t id) {
    switch (static_cast<EventId>(id)) {
        case EventId::rendererReady: return &rendererReady;
        case EventId::hudDraw: return &hudDraw;
        case EventId::overlayDraw: return &overlayDraw;
        case EventId::rendererShutdown: return &rendererShutdown;
        case EventId::frameProcess: return &frameProcess;
    }
    return nullptr;
}

// The host calls this from its own code: nothing may unwind into it.
void dispatch(std::int32_t event, std::int32_t timing) noexcept {
    if (Event* e = eventById(event)) {
        e->run(static_cast<Timing>(timing) == Timing::before ? Timing::before : Timing::after);
    }
}

void attachToHost() {
    if (g_attached) return;
    TarnHostLink* link = acceptedHostLink();
    if (link == nullptr || link->attach_events == nullptr) return;
    link->attach_events(&dispatch);
    g_attached = true;
}

}  // namespace

void Event::before(Handler handler) {
    attachToHost();
    before_.push_back(std::move(handler));
}

void Event::after(Handler handler) {
    attachToHost();
    after_.push_back(std::move(handler));
}

void Event::run(Timing timing) noexcept {
    // Handlers may subscribe further handlers while the list runs: walk by index.
    std::vector<Handler>& list = timing == Timing::before ? before_ : after_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // A handler that throws ends itself only; the next one still runs.
        try {
            Handler handler = list[i];
            handler();
        } catch (...) {}
    }
}

}  // namespace tarn::platform
