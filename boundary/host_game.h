// The whole boundary between the plugin and the host game: every host
// operation and host variable the HUD uses, and the host's numbers. Element
// files include this header and nothing else from the host. The plain
// variables are rows of host_variables.def, the operations rows of
// host_operations.def, included here for HostGame's virtuals.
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

// ---- Value types shared with the host

struct Rgba {
    std::uint8_t r, g, b, a;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// The host's colour constructor (an inline value constructor, not a call).
constexpr Rgba make_colour(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) { return Rgba{r, g, b, a}; }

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
constexpr std::int32_t kTextureRaster = 1;  // value: a HostRaster* as an integer; 0 (null): no raster
constexpr std::int32_t kAddressing = 2;     // value: render_value::kAddress*
constexpr std::int32_t kDepthTest = 6;      // value: kOff or kOn
constexpr std::int32_t kShading = 7;        // value: render_value::kShading*
constexpr std::int32_t kDepthWrite = 8;     // value: kOff or kOn
constexpr std::int32_t kFilter = 9;         // value: render_value::kFilter*
constexpr std::int32_t kSourceBlend = 10;   // value: render_value::kBlend*
constexpr std::int32_t kDestBlend = 11;     // as kSourceBlend
constexpr std::int32_t kVertexAlpha = 12;   // value: kOff or kOn
}  // namespace render_state

// Values of set_render_state, in the parameter's type.
namespace render_value {
constexpr std::uintptr_t kOff = 0;  // depth test, depth write, vertex alpha
constexpr std::uintptr_t kOn = 1;
constexpr std::uintptr_t kShadingFlat = 1;
constexpr std::uintptr_t kShadingGouraud = 2;  // the host's start value
constexpr std::uintptr_t kFilterNearest = 1;
constexpr std::uintptr_t kFilterLinear = 2;
constexpr std::uintptr_t kAddressWrap = 1;
constexpr std::uintptr_t kAddressMirror = 2;
constexpr std::uintptr_t kAddressClamp = 3;
constexpr std::uintptr_t kBlendZero = 1;  // blend factors: the host knows these ten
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

// The host's steps that handler lists are attached to, numbered as the host
// passes them to the platform's dispatcher, and whether a call comes just
// before or just after the step.
enum class HostEvent : std::int32_t { rendererReady, hudDraw, overlayDraw, rendererShutdown, frameProcess };
enum class EventTiming : std::int32_t { before, after };

// The one-byte return instruction of the host's processor, and the four
// bytes written at a host HUD routine's entry to switch it off.
constexpr std::uint8_t kReturnOpcode = 0xC3;
constexpr std::uint8_t kRoutineSwitchedOff[] = {kReturnOpcode, 0x00, 0x00, 0x00};

// open_stream's type and mode.
namespace stream_type {
constexpr std::int32_t kFileName = 2;  // the path is a file name
}  // namespace stream_type
namespace stream_mode {
constexpr std::int32_t kRead = 1;
}  // namespace stream_mode

// Chunk types of find_stream_chunk.
namespace stream_chunk {
constexpr std::uint32_t kTextureDictionary = 0x16;
}  // namespace stream_chunk

// Values of host_mode_value the HUD tests.
namespace host_mode {
constexpr std::int32_t kNarrowVehicleName = 3;  // the vehicle name narrowed
constexpr std::int32_t kNarrowTexts = 4;  // the vehicle name narrowed, the zone name at a fixed scale, titles compact
}  // namespace host_mode

// ---- Host records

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
    WantedRecord* wanted;           // may be null
    std::uint8_t sight_block_flag;  // non-zero: no scope sight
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
    char label[kOnscreenLabelBytes];     // 8-bit; empty when the first byte is 0
    char time_text[kOnscreenTextBytes];  // 8-bit, e.g. "02:15"
    std::uint8_t active;                 // non-zero: a timer runs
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
constexpr std::size_t kHostHeld = 2;  // the host's own; the plugin only tests it for being empty
constexpr std::size_t kOddjobA = 3;
constexpr std::size_t kOddjobB = 4;
constexpr std::size_t kOddjobResult = 5;
}  // namespace message_slot
constexpr std::size_t kTextBoxChars = 256;
constexpr std::size_t kSubtitleChars = 256;

// ---- The plugin's asset folder in the host's folder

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
inline constexpr auto kLayout = join(kFolder, kLayoutName);                        // the layout file
inline constexpr auto kTarnPreset = join(kPresetFolder.text, "TarnColors.ini");    // RADAR_TYPE 1
inline constexpr auto kSorvPreset = join(kPresetFolder.text, "SorvColors.ini");    // RADAR_TYPE 2
inline constexpr auto kPraloPreset = join(kPresetFolder.text, "PraloColors.ini");  // RADAR_TYPE 3
inline constexpr auto kDovraPreset = join(kPresetFolder.text, "DovraColors.ini");  // any other

}  // namespace asset_path

// ---- HostGame

class HostGame {
public:
    virtual ~HostGame() = default;

    // ---- Plain variables and host texts: one getter each, from the rows of
    // host_variables.def (a `write` row returns a reference the plugin writes).
#define TARN_HOST_ACCESS_read(type) type
#define TARN_HOST_ACCESS_write(type) type&
#define TARN_HOST_WRITES_read false
#define TARN_HOST_WRITES_write true
#define TARN_VAR(name, type, access, start) virtual TARN_HOST_ACCESS_##access(type) name() = 0;
#define TARN_NAME(name, access) virtual TARN_HOST_ACCESS_##access(HostTextRef) name() = 0;
#define TARN_OWN(name)
#include "boundary/host_variables.def"

    // ---- Every other operation: one virtual each, from the rows of
    // host_operations.def.
#define TARN_OP(kind, result, name, parameters, arguments, traced) virtual result name parameters = 0;
#include "boundary/host_operations.def"
};

}  // namespace tarn
