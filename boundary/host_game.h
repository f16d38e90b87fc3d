// The whole boundary between the plugin and the host game: every host
// operation and host variable the HUD uses, grouped by what they are for.
// Element files include this header and nothing else from the host. The
// plain variables are rows of host_variables.def, included here for their
// getters.
//
// Units: positions and sizes in pixels unless a note says otherwise; times in
// milliseconds of the host clock; texts are the host's 16-bit characters.
// A pointer that "may be null" means the host has no such thing right now.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tarn {

// ---------------------------------------------------------------------------
// Value types shared with the host
// ---------------------------------------------------------------------------

struct Rgba {
    std::uint8_t r, g, b, a;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// The host's colour constructor (an inline value constructor, not a call).
constexpr Rgba make_colour(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return Rgba{r, g, b, a};
}

// Pixels. left > right or top > bottom mirrors the texture.
struct Rect {
    float left, bottom, right, top;
};

// Pixels.
struct Point {
    float x, y;
};

struct HostRaster;         // the host's GPU image; opaque to the plugin
struct HostStream;         // an open host file stream; opaque
struct HostTexDictionary;  // a host texture dictionary; opaque

// The host's texture record. The plugin reads only its first field, the
// raster handle; the host's own fields follow it.
struct HostTexture {
    HostRaster* raster;  // may be null
};

// The host's 2D sprite: one texture reference or none. The plugin's sprite
// slots are objects of this type; the texture belongs to its dictionary.
struct Sprite {
    HostTexture* texture = nullptr;  // null: the sprite holds no texture
};

// Render state numbers of set_render_state.
namespace render_state {
constexpr std::int32_t kTextureRaster = 1;   // value: a HostRaster* as an integer; 0 (null): no raster
constexpr std::int32_t kAddressing = 2;      // value: render_value::kAddress*
constexpr std::int32_t kDepthTest = 6;       // value: kOff or kOn
constexpr std::int32_t kShading = 7;         // value: render_value::kShading*
constexpr std::int32_t kDepthWrite = 8;      // value: kOff or kOn
constexpr std::int32_t kFilter = 9;          // value: render_value::kFilter*
constexpr std::int32_t kSourceBlend = 10;    // value: render_value::kBlend*
constexpr std::int32_t kDestBlend = 11;      // as kSourceBlend
constexpr std::int32_t kVertexAlpha = 12;    // value: kOff or kOn
}  // namespace render_state

// Values of set_render_state, in the parameter's type.
namespace render_value {
constexpr std::uintptr_t kOff = 0;                   // depth test, depth write, vertex alpha
constexpr std::uintptr_t kOn = 1;
constexpr std::uintptr_t kShadingFlat = 1;
constexpr std::uintptr_t kShadingGouraud = 2;        // the host's start value
constexpr std::uintptr_t kFilterNearest = 1;
constexpr std::uintptr_t kFilterLinear = 2;
constexpr std::uintptr_t kAddressWrap = 1;
constexpr std::uintptr_t kAddressMirror = 2;
constexpr std::uintptr_t kAddressClamp = 3;
constexpr std::uintptr_t kBlendZero = 1;             // blend factors: the host knows these ten
constexpr std::uintptr_t kBlendOne = 2;
constexpr std::uintptr_t kBlendSourceColour = 3;
constexpr std::uintptr_t kBlendInverseSourceColour = 4;
constexpr std::uintptr_t kBlendSourceAlpha = 5;
constexpr std::uintptr_t kBlendInverseSourceAlpha = 6;
constexpr std::uintptr_t kBlendDestAlpha = 7;
constexpr std::uintptr_t kBlendInverseDestAlpha = 8;
constexpr std::uintptr_t kBlendDestColour = 9;
constexpr std::uintptr_t kBlendInverseDestColour = 10;
}  // namespace render_value

// The operating system's virtual-key codes the plugin asks about
// (platform::isKeyDown).
namespace virtual_key {
constexpr std::int32_t kLeftMouse = 0x01;
constexpr std::int32_t kRightMouse = 0x02;
constexpr std::int32_t kEscape = 0x1B;
constexpr std::int32_t kO = 0x4F;
constexpr std::int32_t kP = 0x50;
constexpr std::int32_t kR = 0x52;
constexpr std::int32_t kX = 0x58;
constexpr std::int32_t kLeftControl = 0xA2;
}  // namespace virtual_key

// ---------------------------------------------------------------------------
// Host records
// ---------------------------------------------------------------------------

constexpr std::size_t kWeaponSlotCount = 13;

struct WeaponSlot {
    std::int32_t weapon_type;   // host weapon type number
    std::int32_t ammo_in_clip;  // rounds in the clip
    std::int32_t ammo_total;    // rounds in all, clip included
};

struct WantedRecord {
    std::uint32_t wanted_level;  // 0 = not wanted
    std::uint32_t time_stamp;    // host_clock_ms of the last change
};

struct CharacterRecord {
    float health;
    float armour;
    std::uint8_t current_weapon_slot;  // index into weapon_slots; the host may leave it out of range
    WeaponSlot weapon_slots[kWeaponSlotCount];
    WantedRecord* wanted;              // may be null
    std::uint8_t sight_block_flag;     // non-zero: no scope sight
};

struct PlayerRecord {
    CharacterRecord* character;      // may be null
    std::int32_t player_money;       // dollars, may be negative
    std::uint8_t player_max_health;  // health at full
    std::uint8_t player_max_armour;  // armour at full
};

struct VehicleRecord {
    std::uint8_t radio_station;  // 0..10 a station; 11 and above none
};

struct WeaponInfo {
    std::int32_t clip_size;  // rounds per clip
};

struct CameraRecord {
    std::uint16_t camera_mode;  // host camera mode number
};

struct ControllerState {
    std::int16_t hud_toggle_button;  // non-zero while pressed
};

struct ControllerRecord {
    ControllerState current;   // this frame
    ControllerState previous;  // the frame before
};

constexpr std::size_t kOnscreenLabelBytes = 10;
constexpr std::size_t kOnscreenTextBytes = 42;
constexpr std::size_t kOnscreenCounterCount = 3;

struct OnscreenTimer {
    char label[kOnscreenLabelBytes];      // 8-bit; empty when the first byte is 0
    char time_text[kOnscreenTextBytes];   // 8-bit, e.g. "02:15"
    std::uint8_t active;                  // non-zero: a timer runs
};

struct OnscreenCounter {
    char value_text[kOnscreenTextBytes];  // 8-bit decimal digits
    std::uint16_t display_kind;           // 0 a number, anything else a bar
    char label[kOnscreenLabelBytes];      // 8-bit; empty when the first byte is 0
    std::uint8_t active;                  // non-zero: the counter is shown
};

// A pointer to a host text of known capacity. Name pointers are compared by
// `chars` alone; null `chars` means no text.
struct HostTextRef {
    const char16_t* chars;
    std::uint32_t capacity;  // characters readable from chars
    friend bool operator==(const HostTextRef& a, const HostTextRef& b) { return a.chars == b.chars; }
};

// Placed text lines: a raw table of fixed-size records, read by offset.
constexpr std::size_t kPlacedTextRecordCount = 48;
constexpr std::size_t kPlacedTextRecordBytes = 244;

// Byte offsets of the fields of one placed text record; scales, sizes and
// positions in virtual units, flags one byte (non-zero: on).
namespace placed_text {
constexpr std::size_t kScaleXAt = 0;             // float: x text scale
constexpr std::size_t kScaleYAt = 4;             // float: y text scale
constexpr std::size_t kColourAt = 8;             // r, g, b, a
constexpr std::size_t kOptionAAt = 12;           // flag
constexpr std::size_t kCentreAt = 13;            // flag
constexpr std::size_t kBackgroundAt = 14;        // flag
constexpr std::size_t kOptionBAt = 15;           // flag
constexpr std::size_t kCentreWidthAt = 20;       // float
constexpr std::size_t kBackgroundColourAt = 24;  // r, g, b, a
constexpr std::size_t kProportionalAt = 28;      // flag
constexpr std::size_t kRightAlignAt = 30;        // flag
constexpr std::size_t kFontAt = 32;              // 16-bit unsigned
constexpr std::size_t kXAt = 36;                 // float: printed at sx(640 - X)
constexpr std::size_t kYAt = 40;                 // float: printed at sy(448 - Y)
constexpr std::size_t kTextAt = 44;              // 16-bit characters to the end of the record
constexpr std::size_t kTextChars = 100;          // an empty line when the first is 0
static_assert(kTextAt + kTextChars * sizeof(char16_t) == kPlacedTextRecordBytes);
}  // namespace placed_text

constexpr std::size_t kBigMessageSlotCount = 6;
constexpr std::size_t kBigMessageChars = 128;

// Slots of big_message_text, message_slide_values and message_in_use_times.
namespace message_slot {
constexpr std::size_t kBigMessage = 0;
constexpr std::size_t kMissionTitle = 1;
constexpr std::size_t kHostHeld = 2;      // the host's own; the plugin only tests it for being empty
constexpr std::size_t kOddjobA = 3;
constexpr std::size_t kOddjobB = 4;
constexpr std::size_t kOddjobResult = 5;
}  // namespace message_slot
constexpr std::size_t kTextBoxChars = 256;
constexpr std::size_t kSubtitleChars = 256;

// ---------------------------------------------------------------------------
// The plugin's asset folder in the host's folder
// ---------------------------------------------------------------------------

// Paths relative to the host executable's folder, written with `\` as the
// host writes them (platform::gameFolderPath turns them into real paths).
namespace asset_path {

// A path joined at compile time: `text` is NUL-terminated.
template <std::size_t N>
struct Joined {
    char text[N];
};

template <std::size_t A, std::size_t B>
constexpr Joined<A + B> join(const char (&folder)[A], const char (&name)[B]) {
    Joined<A + B> out{};
    std::size_t n = 0;
    for (std::size_t i = 0; i + 1 < A; ++i) out.text[n++] = folder[i];
    out.text[n++] = '\\';
    for (std::size_t i = 0; i < B; ++i) out.text[n++] = name[i];
    return out;
}

inline constexpr char kFolder[] = "tarn_hud_zarvel";  // the asset folder itself
inline constexpr char kMainDictionaryName[] = "tarnhud.txd";
inline constexpr char kWeaponDictionaryName[] = "weaps.txd";
inline constexpr char kRadioDictionaryName[] = "radio.txd";
inline constexpr char kPhoneDictionaryName[] = "phone.txd";
inline constexpr char kLayoutName[] = "TARNWEXOHUD_DOVRA.ini";
inline constexpr char kPresetFolderName[] = "color_configs";  // the colour presets, in the asset folder

inline constexpr auto kPresetFolder = join(kFolder, kPresetFolderName);

inline constexpr auto kMainDictionary = join(kFolder, kMainDictionaryName);
inline constexpr auto kWeaponDictionary = join(kFolder, kWeaponDictionaryName);
inline constexpr auto kRadioDictionary = join(kFolder, kRadioDictionaryName);
inline constexpr auto kPhoneDictionary = join(kFolder, kPhoneDictionaryName);
inline constexpr auto kLayout = join(kFolder, kLayoutName);               // the layout file
inline constexpr auto kTarnPreset = join(kPresetFolder.text, "TarnColors.ini");    // RADAR_TYPE 1
inline constexpr auto kSorvPreset = join(kPresetFolder.text, "SorvColors.ini");    // RADAR_TYPE 2
inline constexpr auto kPraloPreset = join(kPresetFolder.text, "PraloColors.ini");  // RADAR_TYPE 3
inline constexpr auto kDovraPreset = join(kPresetFolder.text, "DovraColors.ini");  // any other

}  // namespace asset_path

// ---------------------------------------------------------------------------
// HostGame
// ---------------------------------------------------------------------------

class HostGame {
public:
    virtual ~HostGame() = default;

    // --- Plain variables and host texts: one getter each, from the rows of
    // host_variables.def (a `write` row returns a reference the plugin writes).
#define TARN_HOST_ACCESS_read(type) type
#define TARN_HOST_ACCESS_write(type) type&
#define TARN_HOST_WRITES_read false
#define TARN_HOST_WRITES_write true
#define TARN_VAR(name, type, access, start) virtual TARN_HOST_ACCESS_##access(type) name() = 0;
#define TARN_NAME(name, access) virtual TARN_HOST_ACCESS_##access(HostTextRef) name() = 0;
#define TARN_OWN(name)
#include "boundary/host_variables.def"

    // --- Player and world -------------------------------------------------
    virtual std::span<PlayerRecord> player_records() = 0;
    virtual CharacterRecord* player_character() = 0;      // the current player's; may be null
    virtual CharacterRecord* player0_character_ptr() = 0; // the first player's; may be null
    virtual VehicleRecord* player_vehicle() = 0;          // may be null (on foot)
    virtual bool vehicle_test_character(VehicleRecord* vehicle, CharacterRecord* character) = 0;
    virtual const WeaponInfo* weapon_info(std::int32_t weapon_type) = 0;  // null: no such type
    virtual bool ammo_display_suppressed() = 0;
    virtual std::span<const std::uint8_t> pad_state_bytes() = 0;  // bytes 3 and 4 are the HUD's

    // --- Cameras and controllers ------------------------------------------
    virtual std::span<const CameraRecord> cameras() = 0;
    virtual std::span<const ControllerRecord> controllers() = 0;  // 0 and 1
    virtual bool controller_test(std::int32_t controller) = 0;

    // --- Radar --------------------------------------------------------------
    virtual void draw_radar_content() = 0;          // the host's radar picture
    virtual void draw_radar_overlay() = 0;          // the host's blips over it
    virtual void draw_radar_extra() = 0;            // one more host radar item

    // --- Radio ----------------------------------------------------------------
    virtual void audio_radio_request(std::int32_t value) = 0;  // on the host's audio object

    // --- Messages -------------------------------------------------------------
    virtual std::span<const char16_t> subtitle_text() = 0;  // kSubtitleChars; empty when [0] is 0
    virtual std::span<char16_t> big_message_text(std::size_t slot) = 0;  // slot < 6, kBigMessageChars
    virtual std::span<float> message_slide_values() = 0;   // one per slot
    virtual std::span<float> message_in_use_times() = 0;   // one per slot
    virtual std::span<const std::byte> placed_text_records() = 0;  // 48 records of 244 bytes

    // --- Text box -------------------------------------------------------------
    virtual std::span<const char16_t> text_box_text() = 0;   // kTextBoxChars
    virtual std::span<char16_t> text_box_previous_text() = 0;
    virtual std::span<char16_t> text_box_shown_text() = 0;
    virtual void audio_event(std::int32_t event, std::int32_t value) = 0;  // on the host's audio object
    virtual bool wide_equal(const char16_t* a, const char16_t* b, std::uint32_t max_chars) = 0;
    virtual void wide_copy(char16_t* dst, const char16_t* src, std::uint32_t max_chars) = 0;
    virtual std::uint32_t wide_length(const char16_t* text, std::uint32_t max_chars) = 0;

    // --- Phone: clock, timer and counters --------------------------------------
    virtual const OnscreenTimer& onscreen_timer() = 0;
    virtual std::span<const OnscreenCounter> onscreen_counters() = 0;  // 3
    virtual std::span<std::uint8_t> counter_shown_flags() = 0;         // 3

    // --- Text: one global state kept until changed --------------------------
    virtual void set_text_scale(float x, float y) = 0;  // pixels per glyph unit
    virtual void set_text_colour(Rgba colour) = 0;
    virtual void set_text_edge(std::int32_t size) = 0;  // outline pixels, 0 off
    virtual void set_text_edge_colour(Rgba colour) = 0;
    virtual void set_text_font(std::int32_t font) = 0;  // 0, 1 or 2
    virtual void set_text_right_align(bool on) = 0;     // x is where the text ends
    virtual void set_text_centre(bool on) = 0;          // x is the centre of each line
    virtual void set_text_proportional(bool on) = 0;
    virtual void set_text_background(bool on) = 0;
    virtual void set_text_background_colour(Rgba colour) = 0;
    virtual void set_text_option_a(bool on) = 0;
    virtual void set_text_option_b(bool on) = 0;
    virtual void text_option_c() = 0;
    virtual void set_text_wrap_x(float x) = 0;          // pixels
    virtual void set_text_centre_width(float width) = 0;// pixels
    virtual void set_text_right_wrap(float x) = 0;      // pixels
    virtual void set_text_alpha(float alpha) = 0;       // 0..255
    virtual void set_text_rotation(float radians) = 0;
    virtual void set_text_rotation_centre(float x, float y) = 0;
    virtual void print_text(float x, float y, std::u16string_view text) = 0;
    virtual void print_text_variant(float x, float y, std::u16string_view text) = 0;
    // Widens 8-bit text into dst; writes at most dst.size() characters, the last a 0.
    virtual void widen_text(std::string_view src, std::span<char16_t> dst) = 0;

    // --- Sprites and render states ------------------------------------------
    virtual void sprite_init(Sprite& sprite) = 0;     // constructor: empty sprite
    virtual void sprite_release(Sprite& sprite) = 0;  // destructor
    virtual void draw_sprite_rect(const Sprite& sprite, Rect rect, Rgba colour) = 0;
    // Texture coordinates of the top-left, top-right, bottom-left and bottom-right corners.
    virtual void draw_sprite_rect_uv(const Sprite& sprite, Rect rect, Rgba colour, float u0, float v0,
                                     float u1, float v1, float u2, float v2, float u3, float v3) = 0;
    // Corners in the order (left, bottom), (right, bottom), (left, top), (right, top).
    virtual void draw_sprite_quad(const Sprite& sprite, Point p0, Point p1, Point p2, Point p3,
                                  Rgba colour) = 0;
    virtual void draw_filled_rect(Rect rect, Rgba colour) = 0;
    // A quad of the raster of render state 1, centred on (x, y) with half sizes.
    virtual void draw_raster_quad(float x, float y, float z, float half_width, float half_height,
                                  std::uint8_t r, std::uint8_t g, std::uint8_t b, std::int16_t intensity,
                                  float recip_z, std::uint8_t alpha) = 0;
    virtual void set_render_state(std::int32_t state, std::uintptr_t value) = 0;

    // --- Texture dictionaries -------------------------------------------------
    virtual HostStream* open_stream(std::int32_t type, std::int32_t mode, const char* path) = 0;  // null: cannot open
    virtual bool find_stream_chunk(HostStream* stream, std::uint32_t type, std::uint32_t* length,
                                   std::uint32_t* version) = 0;  // length, version may be null
    virtual HostTexDictionary* read_texture_dictionary(HostStream* stream) = 0;  // null: none read
    virtual void close_stream(HostStream* stream, void* data) = 0;
    virtual HostTexDictionary* current_texture_dictionary() = 0;  // the host's own
    virtual HostTexture* find_texture(HostTexDictionary* dictionary, const char* name) = 0;  // null: not found
    virtual void destroy_texture_dictionary(HostTexDictionary* dictionary) = 0;

    // --- The host's own HUD routines (entries patched to switch them off) -------
    virtual std::uint8_t* host_hud_routine_1() = 0;  // entry address in the loaded image
    virtual std::uint8_t* host_hud_routine_2() = 0;
    virtual std::uint8_t* host_hud_routine_3() = 0;
};

}  // namespace tarn
