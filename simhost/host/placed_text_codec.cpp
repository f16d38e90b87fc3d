// The placed text lines in scenarios and snapshots: named fields over the
// host's raw 244-byte records.
#include <cstring>

#include "simhost/host/host_var_codecs.h"

namespace tarn::simhost::host_vars {

namespace {

// ---- Placed text records: named fields over the raw 244-byte layout

struct PlacedText {
    // A working copy whose own layout does not matter, as each member is copied to its offset
    // separately. The size of each member does matter: it decides how many record bytes are read
    // or written.
    std::array<float, 2> text_scale{};  // the line's scale pair
    tarn::Rgba text_colour{};
    std::uint8_t option_a = 0;
    std::uint8_t centre = 0;
    std::uint8_t background = 0;
    std::uint8_t option_b = 0;
    float centre_width = 0.0f;
    tarn::Rgba background_colour{};
    std::uint8_t proportional = 0;
    std::uint8_t right_align = 0;
    std::uint16_t font = 0;
    float x = 0.0f;
    float y = 0.0f;
    std::array<char16_t, tarn::placed_text::kTextChars> text{};
};

namespace placed = tarn::placed_text;  // the byte offsets of the fields
// getAt() and putAt() copy as many bytes as the member has, so a text member of another size would
// miss characters or run past the field.
static_assert(sizeof(PlacedText::text) == placed::kTextChars * sizeof(char16_t));
static_assert(placed::kScaleYAt == placed::kScaleXAt + sizeof(float));  // text_scale: both at once

// Goes through memcpy because the record is plain bytes: the offset need not be aligned for T, and
// no T object lives there. T must be trivially copyable.
template <class T>
void getAt(const std::byte* record, std::size_t offset, T& value) {
    std::memcpy(&value, record + offset, sizeof value);
}

template <class T>
void putAt(std::byte* record, std::size_t offset, const T& value) {
    std::memcpy(record + offset, &value, sizeof value);
}

// Mirrors encodePlaced() line by line. A field added here but not there would lose its edits; one
// added only there would overwrite the record with the member's initial value.
PlacedText decodePlaced(const std::byte* r) {
    PlacedText p;
    getAt(r, placed::kScaleXAt, p.text_scale);
    getAt(r, placed::kColourAt, p.text_colour);
    getAt(r, placed::kOptionAAt, p.option_a);
    getAt(r, placed::kCentreAt, p.centre);
    getAt(r, placed::kBackgroundAt, p.background);
    getAt(r, placed::kOptionBAt, p.option_b);
    getAt(r, placed::kCentreWidthAt, p.centre_width);
    getAt(r, placed::kBackgroundColourAt, p.background_colour);
    getAt(r, placed::kProportionalAt, p.proportional);
    getAt(r, placed::kRightAlignAt, p.right_align);
    getAt(r, placed::kFontAt, p.font);
    getAt(r, placed::kXAt, p.x);
    getAt(r, placed::kYAt, p.y);
    getAt(r, placed::kTextAt, p.text);
    return p;
}

// Writes the named fields only. Record bytes that belong to none of them keep what they held,
// which is why the caller encodes back into the record it decoded from.
void encodePlaced(const PlacedText& p, std::byte* r) {
    putAt(r, placed::kScaleXAt, p.text_scale);
    putAt(r, placed::kColourAt, p.text_colour);
    putAt(r, placed::kOptionAAt, p.option_a);
    putAt(r, placed::kCentreAt, p.centre);
    putAt(r, placed::kBackgroundAt, p.background);
    putAt(r, placed::kOptionBAt, p.option_b);
    putAt(r, placed::kCentreWidthAt, p.centre_width);
    putAt(r, placed::kBackgroundColourAt, p.background_colour);
    putAt(r, placed::kProportionalAt, p.proportional);
    putAt(r, placed::kRightAlignAt, p.right_align);
    putAt(r, placed::kFontAt, p.font);
    putAt(r, placed::kXAt, p.x);
    putAt(r, placed::kYAt, p.y);
    putAt(r, placed::kTextAt, p.text);
}

using PlacedTable = decltype(SimState::placed_text_records);

}  // namespace

Codec<PlacedTable> placedTextRecords() {
    using P = PlacedText;
    // Describes one line as a record; the table codec below runs it on a decoded copy of each raw
    // record.
    const Codec<P> line = record<P>({
        field("text_scale", &P::text_scale, floatPair()),
        field("text_colour", &P::text_colour, colour()),
        field("option_a", &P::option_a, flag8()),
        field("centre", &P::centre, flag8()),
        field("background", &P::background, flag8()),
        field("option_b", &P::option_b, flag8()),
        field("centre_width", &P::centre_width, real()),
        field("background_colour", &P::background_colour, colour()),
        field("proportional", &P::proportional, flag8()),
        field("right_align", &P::right_align, flag8()),
        field("font", &P::font, integer<std::uint16_t>()),
        field("x", &P::x, real()),
        field("y", &P::y, real()),
        field("text", &P::text, text16<tarn::placed_text::kTextChars>()),
    });
    // Both are constants, so the lambdas below can use them without capturing them.
    constexpr std::size_t count = tarn::kPlacedTextRecordCount;
    constexpr std::size_t bytes = tarn::kPlacedTextRecordBytes;
    Codec<PlacedTable> c;
    // Type and fields are filled in by hand because the table is one block of bytes, not an array
    // of PlacedText that a ready-made array codec could describe.
    c.type = "record[" + std::to_string(count) + "]";
    c.fields = line.fields;
    // Holds `line` by value, since the codec is used long after this function has returned.
    c.read = [line](const Json& j, PlacedTable& table, ReadContext& ctx, const std::string& path) {
        if (!j.is_array()) fail(path, "expected an array, got " + jsonKind(j));
        // A shorter array is fine: two items change records 0 and 1 and leave the rest alone, and
        // an empty array changes nothing.
        if (j.size() > count) {
            fail(path, "an array of " + std::to_string(j.size()) + " items; there are only " + std::to_string(count));
        }
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::byte* r = table.data() + i * bytes;
            // Decoding first is what makes the merge work: an item that gives only x keeps the
            // record's text, colours and other fields. Record i starts at i * bytes, so with
            // 244-byte records item 2 starts at byte 488. If line.read() throws, this record is
            // not written back, though earlier items already are.
            PlacedText p = decodePlaced(r);
            line.read(j[i], p, ctx, pathIndex(path, i));
            encodePlaced(p, r);
        }
    };
    c.write = [line](JsonWriter& out, const PlacedTable& table, WriteContext& ctx) {
        out.beginArray();
        // Writes all records, used or not, so an item's index in the snapshot is its index in the
        // table and reading it back restores each one.
        for (std::size_t i = 0; i < count; ++i) line.write(out, decodePlaced(table.data() + i * bytes), ctx);
        out.endArray();
    };
    return c;
}

}  // namespace tarn::simhost::host_vars
