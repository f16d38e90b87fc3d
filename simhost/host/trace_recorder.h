// The simulated host's trace recorder: the trace with the frame and event
// each entry is made in, the texts recorded so far, and a host in front of
// the simulated host that records each traced operation of
// host_operations.def, with the arguments its row names, before handing it on.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "boundary/host_game.h"
#include "simhost/host/forwarding_host.h"
#include "simhost/host/texture_store.h"
#include "simhost/formats/trace.h"

namespace tarn::simhost {

class TraceRecorder {
public:
    Trace trace;
    bool tracing = true;
    // For tests: called with the name of each traced operation the plugin
    // calls, before it runs; what it throws, the operation throws.
    std::function<void(std::string_view op)> fault;

    // A new entry for an operation (null when not tracing); byHost marks the
    // host's own drawing. Allocates nothing past the trace's growth.
    TraceEntry* newEntry(TraceOpId op, bool byHost);
    template <class... Values>
    void record(TraceOpId op, Values&&... args) {
        if (TraceEntry* e = newEntry(op, false)) (e->args.push_back(std::forward<Values>(args)), ...);
    }
    // A text argument from the pool of texts recorded so far.
    TraceValue textValue(std::string_view utf8);
    TraceValue textValue(std::u16string_view wide);

    std::int32_t frameNumber() const { return frame_; }

protected:
    std::int32_t frame_ = 0;
    TraceEvent current_event_ = TraceEvent::none;

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
        std::size_t operator()(const std::shared_ptr<const std::string>& s) const { return (*this)(*s); }
    };
    struct TextEqual {
        using is_transparent = void;
        static std::string_view view(std::string_view s) { return s; }
        static std::string_view view(const std::shared_ptr<const std::string>& s) { return *s; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return view(a) == view(b);
        }
    };
    // Every text traced so far, once, and the buffer texts are converted in.
    std::unordered_set<std::shared_ptr<const std::string>, TextHash, TextEqual> texts_;
    std::string utf8_;
};

// Records every traced operation the plugin calls, then hands it on to the
// host behind it; views and the HUD routines' entries go on unrecorded.
class RecordingHost final : public ForwardingHost {
public:
    RecordingHost(tarn::HostGame& target, TraceRecorder& recorder, const TextureStore& store)
        : ForwardingHost(target), recorder_(recorder), store_(store) {}

#define TARN_RECORDS_view(name, traced)
#define TARN_RECORDS_routine(name, traced)
#define TARN_RECORDS_call(name, traced) \
    if (TraceEntry* e = recorder_.newEntry(TraceOpId::name, false)) Arguments{*this, *e} traced;
#define TARN_RECORDS_draw TARN_RECORDS_call
#define TARN_OP(kind, result, name, parameters, arguments, traced) \
    result name parameters override { TARN_RECORDS_##kind(name, traced) return ForwardingHost::name arguments; }
#include "boundary/host_operations.def"
#undef TARN_RECORDS_view
#undef TARN_RECORDS_routine
#undef TARN_RECORDS_call
#undef TARN_RECORDS_draw

private:
    // Adds each argument a row names to an entry, as the trace writes it.
    struct Arguments {
        RecordingHost& host;
        TraceEntry& entry;
        template <class... Values>
        void operator()(const Values&... values) {
            (entry.args.push_back(host.value(values)), ...);
        }
    };

    TraceValue value(bool v) const { return TraceValue::of(v); }
    TraceValue value(float v) const { return TraceValue::of(v); }
    template <std::integral T>
    TraceValue value(T v) const {
        return TraceValue::ofInt(static_cast<std::int64_t>(v));
    }
    TraceValue value(tarn::Rgba c) const;
    TraceValue value(tarn::Rect r) const;
    TraceValue value(tarn::Point p) const;
    TraceValue value(const tarn::Sprite& sprite) const { return TraceValue::of(store_.textureOf(sprite.texture)); }
    TraceValue value(const char* text) { return recorder_.textValue(std::string_view(text != nullptr ? text : "")); }
    TraceValue value(std::string_view text) { return recorder_.textValue(text); }
    TraceValue value(std::u16string_view text) { return recorder_.textValue(text); }
    TraceValue value(const TraceValue& v) const { return v; }

    // The helpers rows name: a host text within its buffer; the part of an
    // 8-bit text that fits a widening's buffer; a render state's value, a
    // raster as the texture it belongs to (null when unknown).
    static std::u16string_view tracedText(const char16_t* text, std::uint32_t maxChars);
    static std::string_view tracedWidened(std::string_view src, std::span<char16_t> dst);
    TraceValue tracedRenderValue(std::int32_t state, std::uintptr_t value) const;

    TraceRecorder& recorder_;
    const TextureStore& store_;
};

}  // namespace tarn::simhost
