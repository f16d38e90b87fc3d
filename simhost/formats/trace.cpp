// The trace's operation names, event names and texture values.
#include "simhost/formats/trace.h"

#include <array>
#include <ostream>

#include "simhost/host/textures.h"

namespace tarn::simhost {

namespace {

// Turns the trace's operation ids, events and textures into printable names and values. The name
// table is built from the same rows of host_operations.def as TraceOpId, so an id is also the
// index of its name; "attach_events" first and "unknown" last have to keep those places in both.
constexpr std::array<std::string_view, static_cast<std::size_t>(TraceOpId::unknown) + 1> kOpNames = {
    "attach_events",
#define TARN_TRACE_OP(name) #name,
#define TARN_OP TARN_TRACED_OP
#include "boundary/host_operations.def"
#undef TARN_TRACE_OP
    "unknown",
};

}  // namespace

// A linear search that leaves out the last entry; a name that matches nothing keeps the id
// `unknown`.
TraceOp::TraceOp(std::string_view name) : id_(TraceOpId::unknown) {
    for (std::size_t i = 0; i + 1 < kOpNames.size(); ++i) {
        if (kOpNames[i] == name) {
            id_ = static_cast<TraceOpId>(i);
            return;
        }
    }
}

std::string_view TraceOp::name() const { return kOpNames[static_cast<std::size_t>(id_)]; }

std::ostream& operator<<(std::ostream& out, TraceOp op) { return out << op.name(); }

std::ostream& operator<<(std::ostream& out, const TraceText& text) { return out << text.str(); }

TraceValue TraceValue::of(std::shared_ptr<const SimTexture> texture) {
    if (!texture) return TraceValue::null();
    TraceValue t;
    t.kind = Kind::texture;
    // The aliasing constructor points at the name but owns the whole texture, so the text keeps
    // the texture alive and copies no characters. It has to run before the move below empties
    // `texture`.
    t.text = TraceText(std::shared_ptr<const std::string>(texture, &texture->name));  // shares the texture's
    t.texture = std::move(texture);
    return t;
}

const char* traceEventName(TraceEvent event) {
    switch (event) {
        case TraceEvent::none: return "none";
        case TraceEvent::rendererReady: return "rendererReady";
        case TraceEvent::hudDraw: return "hudDraw";
        case TraceEvent::overlayDraw: return "overlayDraw";
        case TraceEvent::rendererShutdown: return "rendererShutdown";
        case TraceEvent::frameProcess: return "frameProcess";
        case TraceEvent::load: return "load";
        case TraceEvent::unload: return "unload";
    }
    return "none";
}

}  // namespace tarn::simhost
