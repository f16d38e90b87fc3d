// Recording the plugin's calls: entries, their texts and their arguments.
#include "simhost/host/trace_recorder.h"

#include "simhost/formats/text_utf.h"

namespace tarn::simhost {

TraceEntry* TraceRecorder::newEntry(TraceOpId op, bool byHost) {
    if (fault && !byHost) fault(TraceOp(op).name());
    if (!tracing) return nullptr;
    // Every member given, so the entry's argument storage is not zeroed.
    return &trace.emplace_back(TraceEntry{frame_, current_event_, byHost, op, TraceArgs()});
}

TraceValue TraceRecorder::textValue(std::string_view utf8) {
    if (!tracing) return TraceValue::null();
    auto it = texts_.find(utf8);
    if (it == texts_.end()) it = texts_.insert(std::make_shared<const std::string>(utf8)).first;
    return TraceValue::of(TraceText(*it));
}

TraceValue TraceRecorder::textValue(std::u16string_view wide) {
    if (!tracing) return TraceValue::null();
    utf8FromWide(wide, utf8_);
    return textValue(std::string_view(utf8_));
}

TraceValue RecordingHost::value(tarn::Rgba c) const {
    return TraceValue::list({TraceScalar::of(std::int64_t{c.r}), TraceScalar::of(std::int64_t{c.g}),
                             TraceScalar::of(std::int64_t{c.b}), TraceScalar::of(std::int64_t{c.a})});
}

TraceValue RecordingHost::value(tarn::Rect r) const {
    return TraceValue::list(
        {TraceScalar::of(r.left), TraceScalar::of(r.bottom), TraceScalar::of(r.right), TraceScalar::of(r.top)});
}

TraceValue RecordingHost::value(tarn::Point p) const {
    return TraceValue::list({TraceScalar::of(p.x), TraceScalar::of(p.y)});
}

std::u16string_view RecordingHost::tracedText(const char16_t* text, std::uint32_t maxChars) {
    return boundedText(text, maxChars);
}

// As the host widens: up to a NUL, the end of `src` or the last place of `dst`.
std::string_view RecordingHost::tracedWidened(std::string_view src, std::span<char16_t> dst) {
    std::size_t n = 0;
    while (n + 1 < dst.size() && n < src.size() && src[n] != '\0') ++n;
    return src.substr(0, n);
}

TraceValue RecordingHost::tracedRenderValue(std::int32_t state, std::uintptr_t value) const {
    if (state == tarn::render_state::kTextureRaster) return TraceValue::of(store_.textureOfRaster(value));
    return TraceValue::ofInt(static_cast<std::int64_t>(value));
}

}  // namespace tarn::simhost
