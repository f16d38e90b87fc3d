// The simulated host game.
#include "simhost/sim_host.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "simhost/system.h"
#include "simhost/text_utf.h"
#include "simhost/txd_format.h"
#include "simhost/utf8_path.h"

namespace tarnhost {

namespace {

// For the process: the host the platform is linked to, and the link itself.
SimHost* g_current = nullptr;
// One link serves the whole process. loadPlugin() points it at the loading host, unloadPlugin()
// resets it, and tarnhost_link() hands it out only while g_current is set.
TarnHostLink g_link{};

// The link holds a plain function pointer, which cannot carry a host, so the call finds its host
// through g_current. Without one, every key reads as up.
std::int16_t linkKeyState(std::int32_t vk) { return g_current != nullptr ? g_current->keyState(vk) : 0; }

// The entries lie at offsets 0, 64 and 128 of the page, well apart for prologues of 6 bytes.
constexpr std::size_t kRoutineStride = 64;   // bytes between the three routine entries
// The x86 near return. Written over a routine's first byte it turns the routine off, which is what
// hudRoutineRuns() looks for.
constexpr std::uint8_t kReturnOpcode = 0xC3;
// A routine's first bytes as the host ships them: push ebp; mov ebp, esp; ...
constexpr std::uint8_t kRoutinePrologue[] = {0x55, 0x89, 0xE5, 0x83, 0xEC, 0x18};

// Indexed by routine number, so the order must match the entries laid out by mapRoutines().
constexpr const char* kRoutineNames[] = {"host_hud_routine_1", "host_hud_routine_2", "host_hud_routine_3"};

// Event numbers as the platform's dispatcher knows them.
enum : std::int32_t { kRendererReady = 0, kHudDraw = 1, kOverlayDraw = 2, kRendererShutdown = 3, kFrameProcess = 4 };

// Translates the dispatcher's number into the tag put on trace entries; a number outside the five
// gives none, the tag also used between events.
TraceEvent traceEventOf(std::int32_t event) {
    switch (event) {
    case kRendererReady: return TraceEvent::rendererReady;
    case kHudDraw: return TraceEvent::hudDraw;
    case kOverlayDraw: return TraceEvent::overlayDraw;
    case kRendererShutdown: return TraceEvent::rendererShutdown;
    case kFrameProcess: return TraceEvent::frameProcess;
    default: return TraceEvent::none;
    }
}

TraceValue colourValue(tarn::Rgba c) {
    return TraceValue::of(std::vector<TraceValue>{TraceValue::of(std::int64_t{c.r}), TraceValue::of(std::int64_t{c.g}),
                                                  TraceValue::of(std::int64_t{c.b}), TraceValue::of(std::int64_t{c.a})});
}

// The list order is left, bottom, right, top, with bottom ahead of top; whatever reads the trace
// must take it in that order.
TraceValue rectValue(tarn::Rect r) {
    return TraceValue::of(std::vector<TraceValue>{TraceValue::of(r.left), TraceValue::of(r.bottom),
                                                  TraceValue::of(r.right), TraceValue::of(r.top)});
}

TraceValue pointValue(tarn::Point p) {
    return TraceValue::of(std::vector<TraceValue>{TraceValue::of(p.x), TraceValue::of(p.y)});
}

// Widening at the parameter lets integers of every width used here reach the 64-bit integer
// overload of TraceValue::of.
TraceValue intValue(std::int64_t v) { return TraceValue::of(v); }

}  // namespace

// The value shares ownership of the texture, so a trace entry can still show it after its
// dictionary is destroyed. The name is copied before the pointer is moved from.
TraceValue TraceValue::of(std::shared_ptr<const SimTexture> texture) {
    if (!texture) return TraceValue::null();
    TraceValue t;
    t.kind = Kind::texture;
    t.text = texture->name;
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

SimHost* currentHost() { return g_current; }

SimHost::SimHost(std::filesystem::path gameFolder) : game_folder_(std::move(gameFolder)) {
    // The host's executable stands in the game folder, under a Windows-like name.
    executable_path_ = utf8Path(game_folder_ / "tarngame.exe");
    // Kept apart from dictionaries_, so that destroy_texture_dictionary() can recognise it by
    // address and leave it alive.
    host_dictionary_ = std::make_unique<SimDictionary>();
    host_dictionary_->host_own = true;
    // The host's own textures: none carries a name the plugin looks up.
    const struct {
        const char* name;
        std::uint8_t r, g, b;
    } own[] = {{"radardisc", 40, 60, 40}, {"hostarrow", 240, 240, 240}, {"hostfont", 255, 255, 255}};
    for (const auto& t : own) {
        auto texture = std::make_shared<SimTexture>();
        texture->name = t.name;
        texture->width = 8;
        texture->height = 8;
        // 8 x 8 pixels of four bytes each, fully opaque: 256 bytes of one colour.
        for (int i = 0; i < 64; ++i) texture->rgba.insert(texture->rgba.end(), {t.r, t.g, t.b, 255});
        // The raster handle is the address of the texture's own raster member, which
        // textureOfRaster() compares. It stays valid when the vector grows, since the vector moves
        // shared pointers and not the textures.
        texture->head.raster = reinterpret_cast<tarn::HostRaster*>(&texture->raster);
        host_dictionary_->textures.push_back(std::move(texture));
    }
}

SimHost::~SimHost() {
    // The plugin goes first: its code can still reach the host and the routine page while it is
    // being unloaded.
    unloadPlugin();
    unmapRoutines();
}

// --- Module loading and events ------------------------------------------------

bool SimHost::loadPlugin(const std::filesystem::path& module, std::string& error) {
    if (module_ != nullptr) {
        error = "a plugin is already loaded";
        return false;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(module, ec)) {
        error = utf8Path(module) + ": plugin module not found";
        return false;
    }
    // A copy per host: the loader maps a module file once per process, and
    // each host wants the plugin's global objects constructed afresh.
    if (temp_.path().empty() && !temp_.make("tarnhud-host-", error)) return false;
    module_copy_ = temp_.path() / module.filename();
    std::filesystem::copy_file(module, module_copy_, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        error = utf8Path(module) + ": cannot copy the plugin module: " + ec.message();
        // This call overwrites ec, so the message above has to be composed before it.
        std::filesystem::remove(module_copy_, ec);
        return false;
    }

    // Everything from here to the load must be ready beforehand, because the plugin's global
    // constructors run inside loadModule() and may already ask for the link, read names or attach
    // to events.
    mapRoutines();
    syncNames(true);
    g_current = this;
    g_link.game = this;
    // Borrowed from executable_path_, so that string must not change while the link is in use.
    g_link.executable_path = executable_path_.c_str();
    g_link.key_state = &linkKeyState;
    // A lambda without captures converts to a function pointer, hence the detour through
    // g_current. The dispatcher stored here is what fire() calls.
    g_link.attach_events = [](TarnEventDispatch d) {
        if (g_current == nullptr) return;
        g_current->dispatch_ = d;
        g_current->record("attach_events");
    };
    // Calls the plugin makes while its constructors run are traced under the load event.
    current_event_ = TraceEvent::load;
    std::string why;
    module_ = sys::loadModule(module_copy_, why);
    current_event_ = TraceEvent::none;
    if (module_ == nullptr) {
        error = utf8Path(module) + ": cannot load the plugin module: " + why;
        // With no current host, tarnhost_link() returns null again after a failed load.
        g_current = nullptr;
        std::filesystem::remove(module_copy_, ec);
        return false;
    }
    return true;
}

// Does nothing when no plugin is loaded, so the destructor may call it after an explicit unload.
void SimHost::unloadPlugin() {
    if (module_ == nullptr) return;
    // The dispatcher points into the module, so it is dropped before the module's code goes away.
    dispatch_ = nullptr;
    current_event_ = TraceEvent::unload;
    // g_current still names this host here, so that calls made by the plugin's global destructors
    // arrive and are traced as unload.
    sys::unloadModule(module_);
    current_event_ = TraceEvent::none;
    module_ = nullptr;
    // Another host may have loaded a plugin since and taken the link over; its link is then left
    // alone.
    if (g_current == this) {
        g_current = nullptr;
        g_link = TarnHostLink{};
    }
    std::error_code ec;
    std::filesystem::remove(module_copy_, ec);
}

// The plugin is called twice around the host's own step, with 0 before it and 1 after it. Without
// a dispatcher the host's step still runs. The event tag lasts for all three, so host and plugin
// entries share it.
void SimHost::fire(std::int32_t event, const std::function<void()>& hostStep) {
    current_event_ = traceEventOf(event);
    if (dispatch_ != nullptr) dispatch_(event, 0);
    hostStep();
    if (dispatch_ != nullptr) dispatch_(event, 1);
    current_event_ = TraceEvent::none;
}

void SimHost::rendererReady() {
    // The plugin works on text references, the state on name ids: ids are turned into references
    // before the event, and what the plugin left is read back after it.
    syncNames(true);
    fire(kRendererReady, [] {});
    syncNames(false);
}

void SimHost::rendererShutdown() {
    syncNames(true);
    fire(kRendererShutdown, [] {});
    syncNames(false);
}

void SimHost::runFrame() {
    // Raised first, so the first frame is traced as 1 and whatever came before it as 0.
    ++frame_;
    syncNames(true);
    fire(kFrameProcess, [] {});
    // The host's HUD routines run between the two HUD calls, so a patch the plugin makes in the
    // first call already takes effect in the same frame.
    fire(kHudDraw, [this] { runHostHudRoutines(); });
    fire(kOverlayDraw, [] {});
    syncNames(false);

    // An 8-bit counter: 255 is followed by 0.
    state.frame_counter = static_cast<std::uint8_t>(state.frame_counter + 1);
    // ms = step / 50 * 1000; the clock moves by whole milliseconds, the
    // fraction carried to the next frame.
    const float ms = state.frame_step / 50.0f * 1000.0f;
    // The frame step may be infinite, NaN, zero or negative; the clock then stands still for the
    // frame.
    if (std::isfinite(ms) && ms > 0.0f) {
        // A step of 0.83 is about 16.6 ms: the first frame moves the clock by 16 and carries 0.6,
        // the second has 17.2, moves it by 17 and carries 0.2. Dropping the fraction would make
        // the clock run slow.
        clock_fraction_ms_ += static_cast<double>(ms);
        const double whole = std::floor(clock_fraction_ms_);
        clock_fraction_ms_ -= whole;
        // Converting a double beyond the 32-bit range is undefined, so the value is reduced modulo
        // 2^32 first; the clock itself wraps the same way.
        state.host_clock_ms += static_cast<std::uint32_t>(std::fmod(whole, 4294967296.0));
    }
}

// Counts the query when the code has a counter, then answers from state.keys_down. A code outside
// the counters is still looked up.
std::int16_t SimHost::keyState(std::int32_t virtualKey) {
    if (virtualKey >= 0 && static_cast<std::size_t>(virtualKey) < counters.key_queries.size()) {
        ++counters.key_queries[static_cast<std::size_t>(virtualKey)];
    }
    const bool down = std::find(state.keys_down.begin(), state.keys_down.end(), virtualKey) != state.keys_down.end();
    // -32768 is 0x8000, the top bit alone, which is how Windows key queries report a key held
    // down.
    return down ? static_cast<std::int16_t>(-32768) : std::int16_t{0};
}

// --- The host's own HUD routines -------------------------------------------------

void SimHost::mapRoutines() {
    // The page is mapped once: a later load on the same host finds it with whatever bytes it then
    // holds.
    if (routines_.bytes != nullptr) return;
    // The space around the prologues is filled with the x86 breakpoint opcode, so running past a
    // prologue traps.
    std::vector<std::uint8_t> image(sys::pageSize(), 0xCC);
    for (int i = 0; i < 3; ++i) {
        std::memcpy(image.data() + i * kRoutineStride, kRoutinePrologue, sizeof kRoutinePrologue);
    }
    // The lock setting is taken at mapping time; changing state.hud_routines_locked afterwards
    // does not alter a page already mapped.
    routines_locked_ = state.hud_routines_locked;
    routines_ = sys::mapCodePage(image, routines_locked_, temp_.path());
}

void SimHost::unmapRoutines() { sys::unmapCodePage(routines_); }

// Null until the page is mapped. `which` must be 0 to 2 and is not checked here.
std::uint8_t* SimHost::routineEntry(int which) const {
    return routines_.bytes != nullptr ? routines_.bytes + static_cast<std::size_t>(which) * kRoutineStride : nullptr;
}

bool SimHost::hudRoutineRuns(int which) const {
    const std::uint8_t* entry = routineEntry(which);
    // Only the first byte decides: the prologue's 0x55 counts as running, 0xC3 as turned off. The
    // routine itself is not executed.
    return entry != nullptr && entry[0] != kReturnOpcode;
}

void SimHost::runHostHudRoutines() {
    for (int i = 0; i < 3; ++i) {
        if (hudRoutineRuns(i)) record(kRoutineNames[i], {}, true);
    }
}

// --- Trace ---------------------------------------------------------------------

void SimHost::record(std::string op, std::vector<TraceValue> args, bool byHost) {
    // The fault hook comes before the tracing test, so it sees plugin calls even with tracing off.
    // Entries made by the host itself skip it. It also has to run before `op` is moved into the
    // trace.
    if (fault && !byHost) fault(op);
    if (!tracing) return;
    trace.push_back(TraceEntry{frame_, current_event_, byHost, std::move(op), std::move(args)});
}

TraceValue SimHost::spriteValue(const tarn::Sprite& sprite) const { return TraceValue::of(textureOf(sprite.texture)); }

// --- Names -------------------------------------------------------------------

tarn::HostTextRef SimHost::nameRef(NameId id) {
    if (id < 0 || static_cast<std::size_t>(id) >= state.names.size()) return tarn::HostTextRef{nullptr, 0};
    const std::u16string& text = state.names[static_cast<std::size_t>(id)];
    return tarn::HostTextRef{text.data(), static_cast<std::uint32_t>(text.size())};
}

NameId SimHost::nameIdOf(tarn::HostTextRef ref) const {
    if (ref.chars == nullptr) return -1;
    for (std::size_t i = 0; i < state.names.size(); ++i) {
        // Names are matched by address, not by text: two equal names keep separate ids, and a
        // reference to text held elsewhere gives -1.
        if (state.names[i].data() == ref.chars) return static_cast<NameId>(i);
    }
    return -1;
}

// Between the two calls the references are what counts. An id changed in the state during an event
// is overwritten when the references are read back.
void SimHost::syncNames(bool toPlugin) {
    if (toPlugin) {
        zone_name_previous_ = nameRef(state.zone_name_previous);
        vehicle_name_previous_ = nameRef(state.vehicle_name_previous);
        vehicle_name_shown_ = nameRef(state.vehicle_name_shown);
    } else {
        state.zone_name_previous = nameIdOf(zone_name_previous_);
        state.vehicle_name_previous = nameIdOf(vehicle_name_previous_);
        state.vehicle_name_shown = nameIdOf(vehicle_name_shown_);
    }
}

// --- Player and world -----------------------------------------------------------

std::span<tarn::PlayerRecord> SimHost::player_records() {
    // The view is rebuilt on each call, so a span from an earlier call must not be kept across
    // this one or across the character getters below, which call it too.
    player_views_.clear();
    for (SimPlayer& p : state.player_records) {
        tarn::CharacterRecord* character = nullptr;
        if (p.character) {
            // The pointer is set afresh each time because the wanted data may have appeared, gone
            // or moved since the last call.
            p.character->record.wanted = p.character->wanted ? &*p.character->wanted : nullptr;
            character = &p.character->record;
        }
        player_views_.push_back(tarn::PlayerRecord{character, p.player_money, p.player_max_health, p.player_max_armour});
    }
    return player_views_;
}

tarn::CharacterRecord* SimHost::player_character() {
    std::span<tarn::PlayerRecord> players = player_records();
    const std::size_t index = state.current_player_index;
    // An index past the last player gives null, as does a player without a character.
    return index < players.size() ? players[index].character : nullptr;
}

tarn::CharacterRecord* SimHost::player0_character_ptr() {
    std::span<tarn::PlayerRecord> players = player_records();
    return players.empty() ? nullptr : players[0].character;
}

tarn::VehicleRecord* SimHost::player_vehicle() {
    if (!state.player_vehicle) return nullptr;
    // One shared view is refilled per call, so every call returns the same address and an older
    // pointer shows the newest station.
    vehicle_view_.radio_station = state.player_vehicle->radio_station;
    return &vehicle_view_;
}

bool SimHost::vehicle_test_character(tarn::VehicleRecord* vehicle, tarn::CharacterRecord* character) {
    record("vehicle_test_character");
    // The two pointers are only tested for null. The answer itself is a setting in the state, so
    // it does not depend on which vehicle or character is passed.
    return vehicle != nullptr && character != nullptr && state.player_vehicle &&
           state.player_vehicle->vehicle_test_character;
}

const tarn::WeaponInfo* SimHost::weapon_info(std::int32_t weapon_type) {
    if (weapon_type < 0 || static_cast<std::size_t>(weapon_type) >= state.weapon_clip_sizes.size()) return nullptr;
    // The view is shared by all weapon types: asking for a second type changes the clip size seen
    // through the first pointer.
    weapon_info_view_.clip_size = state.weapon_clip_sizes[static_cast<std::size_t>(weapon_type)];
    return &weapon_info_view_;
}

bool SimHost::ammo_display_suppressed() {
    record("ammo_display_suppressed");
    return state.ammo_display_suppressed;
}

bool SimHost::controller_test(std::int32_t controller) {
    record("controller_test", {intValue(controller)});
    // A controller number outside the configured list reads as false; the call is traced either
    // way.
    return controller >= 0 && static_cast<std::size_t>(controller) < state.controller_test.size() &&
           state.controller_test[static_cast<std::size_t>(controller)];
}

void SimHost::draw_radar_content() { record("draw_radar_content"); }
void SimHost::draw_radar_overlay() { record("draw_radar_overlay"); }
void SimHost::draw_radar_extra() { record("draw_radar_extra"); }
void SimHost::audio_radio_request(std::int32_t value) { record("audio_radio_request", {intValue(value)}); }
void SimHost::audio_event(std::int32_t event, std::int32_t value) {
    record("audio_event", {intValue(event), intValue(value)});
}

// --- Messages and texts --------------------------------------------------------------

std::span<char16_t> SimHost::big_message_text(std::size_t slot) {
    // An unknown slot gives an empty span. For a known one the caller gets the state's own text
    // and may write into it.
    if (slot >= state.big_message_texts.size()) return {};
    return state.big_message_texts[slot];
}

bool SimHost::wide_equal(const char16_t* a, const char16_t* b, std::uint32_t max_chars) {
    record("wide_equal", {intValue(max_chars)});
    for (std::uint32_t i = 0; i < max_chars; ++i) {
        // The difference is tested before the terminator, so a zero in `a` on the next line means
        // `b` ends there too. "AB" and "ABC" differ at index 2. With max_chars 0 nothing is read
        // and the texts count as equal.
        if (a[i] != b[i]) return false;
        if (a[i] == 0) return true;
    }
    return true;
}

void SimHost::wide_copy(char16_t* dst, const char16_t* src, std::uint32_t max_chars) {
    record("wide_copy", {TraceValue::of(utf8FromWide(boundedText(src, max_chars))), intValue(max_chars)});
    std::uint32_t i = 0;
    for (; i < max_chars && src[i] != 0; ++i) dst[i] = src[i];
    if (i < max_chars) dst[i] = 0;
}

std::uint32_t SimHost::wide_length(const char16_t* text, std::uint32_t max_chars) {
    // The length is capped at max_chars, so a text without a terminator is not read past it. The
    // result is traced, not the cap.
    const std::uint32_t n = static_cast<std::uint32_t>(boundedText(text, max_chars).size());
    record("wide_length", {intValue(n)});
    return n;
}

// The text setters keep no style in the host; each leaves a trace entry, so the style of a printed
// text follows from the entries before it.
void SimHost::set_text_scale(float x, float y) { record("set_text_scale", {TraceValue::of(x), TraceValue::of(y)}); }
void SimHost::set_text_colour(tarn::Rgba c) { record("set_text_colour", {colourValue(c)}); }
void SimHost::set_text_edge(std::int32_t size) { record("set_text_edge", {intValue(size)}); }
void SimHost::set_text_edge_colour(tarn::Rgba c) { record("set_text_edge_colour", {colourValue(c)}); }
void SimHost::set_text_font(std::int32_t font) { record("set_text_font", {intValue(font)}); }
void SimHost::set_text_right_align(bool on) { record("set_text_right_align", {TraceValue::of(on)}); }
void SimHost::set_text_centre(bool on) { record("set_text_centre", {TraceValue::of(on)}); }
void SimHost::set_text_proportional(bool on) { record("set_text_proportional", {TraceValue::of(on)}); }
void SimHost::set_text_background(bool on) { record("set_text_background", {TraceValue::of(on)}); }
void SimHost::set_text_background_colour(tarn::Rgba c) { record("set_text_background_colour", {colourValue(c)}); }
void SimHost::set_text_option_a(bool on) { record("set_text_option_a", {TraceValue::of(on)}); }
void SimHost::set_text_option_b(bool on) { record("set_text_option_b", {TraceValue::of(on)}); }
void SimHost::text_option_c() { record("text_option_c"); }
void SimHost::set_text_wrap_x(float x) { record("set_text_wrap_x", {TraceValue::of(x)}); }
void SimHost::set_text_centre_width(float w) { record("set_text_centre_width", {TraceValue::of(w)}); }
void SimHost::set_text_right_wrap(float x) { record("set_text_right_wrap", {TraceValue::of(x)}); }
void SimHost::set_text_alpha(float a) { record("set_text_alpha", {TraceValue::of(a)}); }
void SimHost::set_text_rotation(float r) { record("set_text_rotation", {TraceValue::of(r)}); }
void SimHost::set_text_rotation_centre(float x, float y) {
    record("set_text_rotation_centre", {TraceValue::of(x), TraceValue::of(y)});
}
void SimHost::print_text(float x, float y, std::u16string_view text) {
    record("print_text", {TraceValue::of(x), TraceValue::of(y), TraceValue::of(utf8FromWide(text))});
}
void SimHost::print_text_variant(float x, float y, std::u16string_view text) {
    record("print_text_variant", {TraceValue::of(x), TraceValue::of(y), TraceValue::of(utf8FromWide(text))});
}

void SimHost::widen_text(std::string_view src, std::span<char16_t> dst) {
    // There is no room even for a terminator, so the call leaves neither text nor trace entry.
    if (dst.empty()) return;
    std::size_t i = 0;
    // i + 1 keeps one place for the terminator: a dst of 4 takes "HEL" out of "HELLO" and then the
    // zero.
    for (; i + 1 < dst.size() && i < src.size() && src[i] != '\0'; ++i) {
        // Each byte becomes one character. The step through unsigned char keeps byte 0xE9 at
        // 0x00E9; where char is signed it would otherwise become 0xFFE9.
        dst[i] = static_cast<char16_t>(static_cast<unsigned char>(src[i]));
    }
    dst[i] = 0;
    record("widen_text", {TraceValue::of(std::string(src.substr(0, i)))});
}

// --- Sprites and render states ---------------------------------------------------------

void SimHost::sprite_init(tarn::Sprite& sprite) {
    sprite.texture = nullptr;
    // The sprite is remembered by address so that its texture can be inspected later; it must
    // therefore stay in place until sprite_release().
    sprites_.push_back(&sprite);
    ++counters.sprites_live;
    record("sprite_init");
}

void SimHost::sprite_release(tarn::Sprite& sprite) {
    sprite.texture = nullptr;
    // Once off the list the sprite is not read by the reference counts below, so its memory may go
    // after this call.
    std::erase(sprites_, &sprite);
    --counters.sprites_live;
    record("sprite_release");
}

void SimHost::draw_sprite_rect(const tarn::Sprite& sprite, tarn::Rect rect, tarn::Rgba colour) {
    // The texture is resolved at the time of the call, so the entry keeps what was drawn even if
    // the sprite is changed afterwards.
    record("draw_sprite_rect", {spriteValue(sprite), rectValue(rect), colourValue(colour)});
}

void SimHost::draw_sprite_rect_uv(const tarn::Sprite& sprite, tarn::Rect rect, tarn::Rgba colour, float u0, float v0,
                                  float u1, float v1, float u2, float v2, float u3, float v3) {
    record("draw_sprite_rect_uv",
           {spriteValue(sprite), rectValue(rect), colourValue(colour), TraceValue::of(u0), TraceValue::of(v0),
            TraceValue::of(u1), TraceValue::of(v1), TraceValue::of(u2), TraceValue::of(v2), TraceValue::of(u3),
            TraceValue::of(v3)});
}

void SimHost::draw_sprite_quad(const tarn::Sprite& sprite, tarn::Point p0, tarn::Point p1, tarn::Point p2,
                               tarn::Point p3, tarn::Rgba colour) {
    record("draw_sprite_quad", {spriteValue(sprite), pointValue(p0), pointValue(p1), pointValue(p2), pointValue(p3),
                                colourValue(colour)});
}

void SimHost::draw_filled_rect(tarn::Rect rect, tarn::Rgba colour) {
    record("draw_filled_rect", {rectValue(rect), colourValue(colour)});
}

void SimHost::draw_raster_quad(float x, float y, float z, float half_width, float half_height, std::uint8_t r,
                               std::uint8_t g, std::uint8_t b, std::int16_t intensity, float recip_z,
                               std::uint8_t alpha) {
    record("draw_raster_quad", {TraceValue::of(x), TraceValue::of(y), TraceValue::of(z), TraceValue::of(half_width),
                                TraceValue::of(half_height), intValue(r), intValue(g), intValue(b),
                                intValue(intensity), TraceValue::of(recip_z), intValue(alpha)});
}

void SimHost::set_render_state(std::int32_t rs, std::uintptr_t value) {
    // This state's value is an address, which would differ from run to run; the texture's name in
    // its place keeps traces comparable.
    if (rs == tarn::render_state::kTextureRaster) {
        // A raster is traced as the texture it belongs to (null when unknown).
        record("set_render_state", {intValue(rs), TraceValue::of(textureOfRaster(value))});
        return;
    }
    record("set_render_state", {intValue(rs), intValue(static_cast<std::int64_t>(value))});
}

// --- Texture dictionaries ---------------------------------------------------------------

std::shared_ptr<const SimTexture> SimHost::textureOf(const tarn::HostTexture* texture) const {
    if (texture == nullptr) return nullptr;
    // The pointer is compared with the addresses of live textures and not read, so one left over
    // from a destroyed dictionary can be passed in. A pointer that matches none gives null.
    auto match = [texture](const std::shared_ptr<SimTexture>& t) { return &t->head == texture; };
    for (const auto& [handle, dictionary] : dictionaries_) {
        auto it = std::find_if(dictionary->textures.begin(), dictionary->textures.end(), match);
        if (it != dictionary->textures.end()) return *it;
    }
    auto it = std::find_if(host_dictionary_->textures.begin(), host_dictionary_->textures.end(), match);
    return it != host_dictionary_->textures.end() ? *it : nullptr;
}

std::int64_t SimHost::spriteReferences() const {
    return std::count_if(sprites_.begin(), sprites_.end(), [](const tarn::Sprite* s) { return s->texture != nullptr; });
}

// Counts registered sprites whose texture belongs to no live dictionary, as happens when a
// dictionary is destroyed before the sprites using it are cleared.
std::int64_t SimHost::danglingSpriteReferences() const {
    return std::count_if(sprites_.begin(), sprites_.end(), [this](const tarn::Sprite* s) {
        return s->texture != nullptr && textureOf(s->texture) == nullptr;
    });
}

std::shared_ptr<const SimTexture> SimHost::textureOfRaster(std::uintptr_t raster) const {
    auto match = [raster](const std::shared_ptr<SimTexture>& t) {
        return reinterpret_cast<std::uintptr_t>(&t->raster) == raster;
    };
    for (const auto& [handle, dictionary] : dictionaries_) {
        auto it = std::find_if(dictionary->textures.begin(), dictionary->textures.end(), match);
        if (it != dictionary->textures.end()) return *it;
    }
    auto it = std::find_if(host_dictionary_->textures.begin(), host_dictionary_->textures.end(), match);
    return it != host_dictionary_->textures.end() ? *it : nullptr;
}

tarn::HostStream* SimHost::open_stream(std::int32_t type, std::int32_t mode, const char* path) {
    const std::string p = path != nullptr ? path : "";
    record("open_stream", {intValue(type), intValue(mode), TraceValue::of(p)});
    // Only this pair of type and mode is served; another pair or an empty path is traced and then
    // answered with null.
    if (type != 2 || mode != 1 || p.empty()) return nullptr;
    std::ifstream in(p, std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    // The file was opened at its end, so the position is its size; the read below goes back to the
    // start.
    const std::streamoff size = in.tellg();
    if (size < 0) return nullptr;
    auto stream = std::make_unique<SimStream>();
    stream->bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(stream->bytes.data()), size)) return nullptr;
    // The handle is the address of the heap object, taken before ownership moves into the map.
    // Moving the unique_ptr leaves that address unchanged.
    auto* handle = reinterpret_cast<tarn::HostStream*>(stream.get());
    streams_.emplace(handle, std::move(stream));
    ++counters.streams_open;
    return handle;
}

bool SimHost::find_stream_chunk(tarn::HostStream* stream, std::uint32_t type, std::uint32_t* length,
                                std::uint32_t* version) {
    record("find_stream_chunk", {intValue(type)});
    auto it = streams_.find(stream);
    // A handle not in the map, such as one already closed, gives false without reaching the chunk
    // search.
    return it != streams_.end() && txd::findChunk(*it->second, type, length, version);
}

tarn::HostTexDictionary* SimHost::read_texture_dictionary(tarn::HostStream* stream) {
    record("read_texture_dictionary");
    auto it = streams_.find(stream);
    if (it == streams_.end()) return nullptr;
    std::unique_ptr<SimDictionary> dictionary = txd::readDictionary(*it->second);
    if (!dictionary) return nullptr;
    // The rasters are linked here, when the textures are in their final places; textureOfRaster()
    // relies on these addresses.
    for (auto& texture : dictionary->textures) texture->head.raster = reinterpret_cast<tarn::HostRaster*>(&texture->raster);
    auto* handle = reinterpret_cast<tarn::HostTexDictionary*>(dictionary.get());
    dictionaries_.emplace(handle, std::move(dictionary));
    ++counters.dictionaries_live;
    return handle;
}

void SimHost::close_stream(tarn::HostStream* stream, void*) {
    record("close_stream");
    // The count follows only a real removal, so closing a handle twice does not lower it twice.
    if (streams_.erase(stream) != 0) --counters.streams_open;
}

tarn::HostTexDictionary* SimHost::current_texture_dictionary() {
    record("current_texture_dictionary");
    return reinterpret_cast<tarn::HostTexDictionary*>(host_dictionary_.get());
}

tarn::HostTexture* SimHost::find_texture(tarn::HostTexDictionary* dictionary, const char* name) {
    const std::string n = name != nullptr ? name : "";
    record("find_texture", {TraceValue::of(n)});
    SimDictionary* d = nullptr;
    // The handle is looked up before it is used, so a destroyed or unknown dictionary gives null.
    // The host's own needs its own test because it is not in the map.
    if (dictionary == reinterpret_cast<tarn::HostTexDictionary*>(host_dictionary_.get())) {
        d = host_dictionary_.get();
    } else if (auto it = dictionaries_.find(dictionary); it != dictionaries_.end()) {
        d = it->second.get();
    }
    if (d == nullptr) return nullptr;
    for (auto& texture : d->textures) {
        if (texture->name == n) {
            // Set again on each lookup, so the caller gets the right raster even if the field was
            // changed since. The returned address of `head` is the one textureOf() recognises.
            texture->head.raster = reinterpret_cast<tarn::HostRaster*>(&texture->raster);
            return &texture->head;
        }
    }
    return nullptr;
}

// Has three outcomes: the host's own dictionary is counted but kept, an unknown or already
// destroyed handle is counted as invalid, and a live one is removed. Its textures go with it,
// except those a trace entry still shares.
void SimHost::destroy_texture_dictionary(tarn::HostTexDictionary* dictionary) {
    record("destroy_texture_dictionary");
    if (dictionary == reinterpret_cast<tarn::HostTexDictionary*>(host_dictionary_.get())) {
        ++counters.host_dictionary_destroys;
        return;
    }
    if (dictionaries_.erase(dictionary) == 0) {
        ++counters.invalid_destroys;
        return;
    }
    --counters.dictionaries_live;
}

}  // namespace tarnhost

// The one symbol the host exports for the plugin platform.
extern "C" __attribute__((visibility("default"))) TarnHostLink* tarnhost_link() {
    // Null unless a host is loading a plugin or has one loaded, so a module loaded outside
    // loadPlugin() can tell that there is no host.
    return tarnhost::g_current != nullptr ? &tarnhost::g_link : nullptr;
}
