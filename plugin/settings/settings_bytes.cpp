// Reading a settings file whole through the platform; a read that fails
// part-way ends the file at its last whole line.
#include "plugin/settings/settings_bytes.h"

#include "platform/platform.h"

namespace tarn {

void readSettingsFile(const std::string& path, FileBytes& into) {
    const platform::FileRead read = platform::readWholeFile(path.c_str(), into.storage, into.size);
    into.opened = read != platform::FileRead::notOpened;
    if (read == platform::FileRead::cutShort) into.size = wholeLinesEnd(into.text());
}

std::size_t wholeLinesEnd(std::string_view bytes) {
    const std::size_t feed = bytes.rfind('\n');
    return feed == std::string_view::npos ? 0 : feed + 1;
}

}  // namespace tarn
