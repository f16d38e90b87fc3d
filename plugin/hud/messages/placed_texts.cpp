// Placed text lines: the host's table of free lines, each with its own position and style.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "plugin/hud/elements.h"
#include "plugin/hud/host_text.h"
#include "plugin/hud/messages/placed_text_lines.h"
#include "plugin/hud/screen.h"
#include "platform/platform.h"

namespace tarn {

namespace {

constexpr float kWrapX = 400.0f;       // wrap x of every line, virtual units
constexpr float kScaleYFactor = 0.5f;  // the line's y scale is halved

using Record = std::span<const std::byte, kPlacedTextRecordBytes>;

// The record is raw bytes, so the value is copied out with memcpy, which needs no alignment.
// Nothing checks the offset: at + 4 must stay within the record.
float readFloat(Record r, std::size_t at) {
    float v;
    std::memcpy(&v, r.data() + at, sizeof v);
    return v;
}

std::uint16_t readU16(Record r, std::size_t at) {
    std::uint16_t v;
    std::memcpy(&v, r.data() + at, sizeof v);
    return v;
}

// Any non-zero byte counts as set, not just 1.
bool readFlag(Record r, std::size_t at) { return std::to_integer<std::uint8_t>(r[at]) != 0; }

// Takes four consecutive bytes in the order red, green, blue, alpha.
Rgba readColour(Record r, std::size_t at) {
    return make_colour(std::to_integer<std::uint8_t>(r[at]), std::to_integer<std::uint8_t>(r[at + 1]),
                       std::to_integer<std::uint8_t>(r[at + 2]), std::to_integer<std::uint8_t>(r[at + 3]));
}

// The line's text up to its terminating 0, or all 100 characters without one.
std::u16string_view readText(Record r, std::array<char16_t, placed_text::kTextChars>& buffer) {
    // Copies the whole fixed-size field, terminator or not. The caller supplies the buffer because
    // the returned view owns no characters, so the buffer must outlive the view.
    std::memcpy(buffer.data(), r.data() + placed_text::kTextAt, sizeof buffer);
    return boundedText(buffer);
}

void drawLine(HostGame& host, Record r) {
    // An empty line, its first character 0, is passed over before its text is copied.
    if (readU16(r, placed_text::kTextAt) == 0) return;
    // Left uninitialised because readText overwrites all of it before anything reads it.
    std::array<char16_t, placed_text::kTextChars> buffer;
    const std::u16string_view text = readText(r, buffer);

    host.set_text_scale(sx(readFloat(r, placed_text::kScaleXAt)),
                        sy(readFloat(r, placed_text::kScaleYAt)) * kScaleYFactor);
    host.set_text_colour(readColour(r, placed_text::kColourAt));
    host.set_text_option_a(readFlag(r, placed_text::kOptionAAt));
    host.set_text_right_align(readFlag(r, placed_text::kRightAlignAt));
    host.set_text_centre(readFlag(r, placed_text::kCentreAt));
    host.set_text_wrap_x(sx(kWrapX));
    host.set_text_centre_width(sx(readFloat(r, placed_text::kCentreWidthAt)));
    host.set_text_background(readFlag(r, placed_text::kBackgroundAt));
    host.set_text_background_colour(readColour(r, placed_text::kBackgroundColourAt));
    host.set_text_option_b(readFlag(r, placed_text::kOptionBAt));
    host.set_text_proportional(readFlag(r, placed_text::kProportionalAt));
    // The font is stored as an unsigned 16-bit number, so widening it never gives a negative
    // value.
    host.set_text_font(static_cast<std::int32_t>(readU16(r, placed_text::kFontAt)));
    // The stored position counts back from the far edges: x = 100 prints at sx(kVirtualWidth -
    // 100), so a larger x moves the line left and a larger y moves it up.
    host.print_text(sx(kVirtualWidth - readFloat(r, placed_text::kXAt)),
                    sy(kVirtualHeight - readFloat(r, placed_text::kYAt)), text);
}

}  // namespace

void drawPlacedTextLines() {
    HostGame& host = platform::host();
    const std::span<const std::byte> table = host.placed_text_records();
    // The division rounds down, so a partial record at the end is skipped: bytes for two and a
    // half records give 2. An empty table gives 0 and draws nothing.
    const std::size_t count = std::min(kPlacedTextRecordCount, table.size() / kPlacedTextRecordBytes);
    for (std::size_t i = 0; i < count; ++i) {
        drawLine(host, table.subspan(i * kPlacedTextRecordBytes).first<kPlacedTextRecordBytes>());
    }
}

// The blocked test sits here because the shared loop has none; drawMissionMessages makes the same
// test before its own call.
void drawPlacedTexts() {
    if (platform::host().messages_blocked() != 0) return;
    drawPlacedTextLines();
}

}  // namespace tarn
