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

// Byte offsets of the fields of one placed text record.
constexpr std::size_t kScaleXAt = 0;             // float: the line's x text scale, virtual units
constexpr std::size_t kScaleYAt = 4;             // float: the line's y text scale, virtual units
constexpr std::size_t kColourAt = 8;             // r, g, b, a
constexpr std::size_t kOptionAAt = 12;           // flag
constexpr std::size_t kCentreAt = 13;            // flag
constexpr std::size_t kBackgroundAt = 14;        // flag
constexpr std::size_t kOptionBAt = 15;           // flag
constexpr std::size_t kCentreWidthAt = 20;       // float, virtual units
constexpr std::size_t kBackgroundColourAt = 24;  // r, g, b, a
constexpr std::size_t kProportionalAt = 28;      // flag
constexpr std::size_t kRightAlignAt = 30;        // flag
constexpr std::size_t kFontAt = 32;              // 16-bit unsigned
constexpr std::size_t kXAt = 36;                 // float, virtual units: printed at sx(640 - X)
constexpr std::size_t kYAt = 40;                 // float, virtual units: printed at sy(448 - Y)
constexpr std::size_t kTextAt = 44;              // 16-bit characters to the end of the record
constexpr std::size_t kTextChars = 100;
static_assert(kTextAt + kTextChars * sizeof(char16_t) == kPlacedTextRecordBytes);

constexpr float kWrapX = 400.0f;          // wrap x of every line, virtual units
constexpr float kScaleYFactor = 0.5f;     // the line's y scale is halved

using Record = std::span<const std::byte, kPlacedTextRecordBytes>;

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

bool readFlag(Record r, std::size_t at) { return std::to_integer<std::uint8_t>(r[at]) != 0; }

Rgba readColour(Record r, std::size_t at) {
    return make_colour(std::to_integer<std::uint8_t>(r[at]), std::to_integer<std::uint8_t>(r[at + 1]),
                       std::to_integer<std::uint8_t>(r[at + 2]), std::to_integer<std::uint8_t>(r[at + 3]));
}

// The line's text up to its terminating 0, or all 100 characters without one.
std::u16string_view readText(Record r, std::array<char16_t, kTextChars>& buffer) {
    std::memcpy(buffer.data(), r.data() + kTextAt, sizeof buffer);
    return boundedText(buffer);
}

void drawLine(HostGame& host, Record r) {
    std::array<char16_t, kTextChars> buffer{};
    const std::u16string_view text = readText(r, buffer);
    if (text.empty()) return;

    host.set_text_scale(sx(readFloat(r, kScaleXAt)), sy(readFloat(r, kScaleYAt)) * kScaleYFactor);
    host.set_text_colour(readColour(r, kColourAt));
    host.set_text_option_a(readFlag(r, kOptionAAt));
    host.set_text_right_align(readFlag(r, kRightAlignAt));
    host.set_text_centre(readFlag(r, kCentreAt));
    host.set_text_wrap_x(sx(kWrapX));
    host.set_text_centre_width(sx(readFloat(r, kCentreWidthAt)));
    host.set_text_background(readFlag(r, kBackgroundAt));
    host.set_text_background_colour(readColour(r, kBackgroundColourAt));
    host.set_text_option_b(readFlag(r, kOptionBAt));
    host.set_text_proportional(readFlag(r, kProportionalAt));
    host.set_text_font(static_cast<std::int32_t>(readU16(r, kFontAt)));
    host.print_text(sx(kVirtualWidth - readFloat(r, kXAt)), sy(kVirtualHeight - readFloat(r, kYAt)), text);
}

}  // namespace

void drawPlacedTextLines() {
    HostGame& host = platform::host();
    const std::span<const std::byte> table = host.placed_text_records();
    const std::size_t count = std::min(kPlacedTextRecordCount, table.size() / kPlacedTextRecordBytes);
    for (std::size_t i = 0; i < count; ++i) {
        drawLine(host, table.subspan(i * kPlacedTextRecordBytes).first<kPlacedTextRecordBytes>());
    }
}

void drawPlacedTexts() {
    if (platform::host().messages_blocked() != 0) return;
    drawPlacedTextLines();
}

}  // namespace tarn
