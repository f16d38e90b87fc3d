// Putting a quiet host between the plugin and the simulated host.
#include "simhost/host/quiet_host.h"

#include "platform/host_link.h"

namespace tarn::simhost {

tarn::HostTexture* QuietHost::find_texture(tarn::HostTexDictionary* dictionary, const char* name) {
    // A string_view must not be built from a null pointer, so a null name is looked up as an empty
    // one; the host still receives the original pointer.
    const std::string_view wanted = name != nullptr ? name : "";
    for (const FoundTexture& f : found_) {
        if (f.dictionary == dictionary && f.name == wanted) return f.texture;
    }
    // Reached only on a miss, so a repeated lookup does not count as time in the host.
    const InTarget in = inTargetMark();
    tarn::HostTexture* texture = ForwardingHost::find_texture(dictionary, name);
    // The answer is kept even when it is null, so a missing texture is not asked for again until
    // the list is cleared.
    found_.push_back(FoundTexture{dictionary, std::string(wanted), texture});
    return texture;
}

tarn::HostTexDictionary* QuietHost::read_texture_dictionary(tarn::HostStream* stream) {
    found_.clear();
    return ForwardingHost::read_texture_dictionary(stream);
}

void QuietHost::destroy_texture_dictionary(tarn::HostTexDictionary* dictionary) {
    // Entries are keyed by dictionary address, which a later dictionary may reuse, and their
    // textures may go with the dictionary.
    found_.clear();
    ForwardingHost::destroy_texture_dictionary(dictionary);
}

// The simulated host's own text operations, called on it directly: not
// marked as time in the host.
bool QuietHost::wide_equal(const char16_t* a, const char16_t* b, std::uint32_t max_chars) {
    return host_.wide_equal(a, b, max_chars);
}

void QuietHost::wide_copy(char16_t* dst, const char16_t* src, std::uint32_t max_chars) {
    host_.wide_copy(dst, src, max_chars);
}

std::uint32_t QuietHost::wide_length(const char16_t* text, std::uint32_t max_chars) {
    return host_.wide_length(text, max_chars);
}

void QuietHost::widen_text(std::string_view src, std::span<char16_t> dst) { host_.widen_text(src, dst); }

QuietHost::~QuietHost() {
    TarnHostLink* link = tarnhost_link();
    // Only undone if the plugin still talks to this object; another host set since then stays in
    // place.
    if (link != nullptr && link->game == this) link->game = &host_.recorded();
}

void speakThrough(QuietHost& quiet) {
    // The link is null while no simulated host is current, so this has an effect only once a
    // plugin is loaded.
    TarnHostLink* link = tarnhost_link();
    if (link != nullptr) link->game = &quiet;
}

}  // namespace tarn::simhost
