// The trace: one entry per host operation the plugin calls, in call order,
// as plain data that tests assert on and the renderer draws from.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarnhost {

struct SimTexture;

// One argument of a traced operation.
struct TraceValue {
    enum class Kind { null, boolean, integer, real, text, texture, list };
    Kind kind = Kind::null;
    bool boolean = false;
    std::int64_t integer = 0;
    float real = 0.0f;                           // single precision, as the plugin passed it
    std::string text;                            // UTF-8; for a texture, its name
    std::shared_ptr<const SimTexture> texture;   // kind texture: the texture itself
    std::vector<TraceValue> items;               // kind list: colours, rects, points

    static TraceValue null() { return {}; }
    static TraceValue of(bool v) { TraceValue t; t.kind = Kind::boolean; t.boolean = v; return t; }
    static TraceValue of(std::int64_t v) { TraceValue t; t.kind = Kind::integer; t.integer = v; return t; }
    static TraceValue of(float v) { TraceValue t; t.kind = Kind::real; t.real = v; return t; }
    static TraceValue of(std::string v) { TraceValue t; t.kind = Kind::text; t.text = std::move(v); return t; }
    static TraceValue of(std::vector<TraceValue> v) { TraceValue t; t.kind = Kind::list; t.items = std::move(v); return t; }
    static TraceValue of(std::shared_ptr<const SimTexture> texture);  // null pointer: kind null
};

// Which event was being fired when the operation was called.
enum class TraceEvent { none, rendererReady, hudDraw, overlayDraw, rendererShutdown, frameProcess, load, unload };
const char* traceEventName(TraceEvent event);

struct TraceEntry {
    std::int32_t frame;   // 0 before the first frame
    TraceEvent event;
    bool by_host;         // true for the host's own drawing (its stock HUD routines)
    std::string op;       // the operation's HostGame name
    std::vector<TraceValue> args;  // in the operation's parameter order
};

using Trace = std::vector<TraceEntry>;

}  // namespace tarnhost
