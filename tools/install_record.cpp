// The install record: read, checked, written as text.
#include "tools/install_record.h"

#include <algorithm>
#include <string_view>

#include "boundary/host_game.h"
#include "simhost/files/file_read.h"
#include "simhost/files/utf8_path.h"

namespace tarn::cli {

namespace {

namespace fs = std::filesystem;

// Turns the install record into a map from path to digest and back into text. readInstallRecord
// loads the file through readPresent, splits it into lines and gives each entry to readLine, which
// stores a path once staysInside has accepted it. recordedFile joins such a path to the game
// folder without checking it again. formatInstallRecord writes the same line form under '#' lines
// that the reader skips.
constexpr const char* kRecordName = "installed-files.txt";
constexpr std::size_t kMaxRecordBytes = 1u << 20;
constexpr std::size_t kDigestLength = 64;

bool isDigest(std::string_view text) {
    if (text.size() != kDigestLength) return false;
    for (const char c : text) {
        if ((c < '0' || c > '9') && (c < 'a' || c > 'f')) return false;
    }
    return true;
}

// A path inside the game folder: relative, '/' between names, none of them
// empty, "." or "..", no drive or '\'.
bool staysInside(std::string_view path) {
    if (path.empty() || path.find_first_of("\\:") != std::string_view::npos) return false;
    std::size_t start = 0;
    // The <= lets the loop see the empty name after a trailing slash: 'a/' has size 2, the first
    // pass sets start to 2 and the second refuses the empty name. For 'a/b' start goes 0, 2, 4 and
    // the loop ends. A leading slash gives an empty first name, so '/a' is refused too.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view name = path.substr(start, end - start);
        if (name.empty() || name == "." || name == "..") return false;
        start = end + 1;
    }
    return true;
}

// One line "DIGEST  PATH" into the record; false with the cause.
bool readLine(std::string_view line, InstallRecord& record, std::string& cause) {
    // At least 67 characters: 64 of digest, two spaces, one of path. The length is tested first
    // because substr throws when it starts past the end.
    if (line.size() < kDigestLength + 3 || line.substr(kDigestLength, 2) != "  ") {
        cause = "expected a SHA-256 digest, two spaces and a path";
        return false;
    }
    const std::string_view digest = line.substr(0, kDigestLength), path = line.substr(kDigestLength + 2);
    if (!isDigest(digest)) {
        cause = "the digest is not 64 lowercase hexadecimal digits";
        return false;
    }
    if (!staysInside(path)) {
        cause = "the path '" + std::string(path) + "' leaves the game folder";
        return false;
    }
    // A path listed twice keeps the digest of its last line.
    record.digests[std::string(path)] = std::string(digest);
    return true;
}

}  // namespace

fs::path installRecordFile(const fs::path& gameDir) { return gameDir / tarn::asset_path::kFolder / kRecordName; }

fs::path recordedFile(const fs::path& gameDir, const std::string& relative) {
    return gameDir / tarn::simhost::pathFromUtf8(relative);
}

bool readPresent(const fs::path& file, bool& found, std::string& bytes, std::string& problem) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as found and goes on to the
    // reader instead of passing for a missing file.
    found = fs::symlink_status(file, ec).type() != fs::file_type::not_found;
    bytes.clear();
    return !found || tarn::simhost::readRegularFile(file, tarn::simhost::kMaxDictionaryBytes, bytes, problem);
}

bool readInstallRecord(const fs::path& gameDir, InstallRecord& record, std::string& bytes, bool& found,
                       std::string& problem) {
    const fs::path file = installRecordFile(gameDir);
    // A missing record leaves bytes empty, so the loop below does not run and nothing is added to
    // record.
    if (!readPresent(file, found, bytes, problem)) return false;
    if (bytes.size() > kMaxRecordBytes) {
        problem = tarn::simhost::utf8Path(file) + ": larger than any record install writes";
        return false;
    }
    std::size_t start = 0;
    // Blank and '#' lines are counted too, so number is the line an editor shows.
    for (int number = 1; start < bytes.size(); ++number) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string_view line(bytes.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = end + 1;
        std::string cause;
        if (line.empty() || line.front() == '#' || readLine(line, record, cause)) continue;
        problem = tarn::simhost::utf8Path(file) + ":" + std::to_string(number) + ": " + cause;
        return false;
    }
    return true;
}

std::string formatInstallRecord(const InstallRecord& record) {
    std::string text =
        "# What tarnhud install wrote into this game folder: the SHA-256 of each file as written.\n"
        "# A later install updates the files that still match and keeps the ones changed since;\n"
        "# tarnhud uninstall removes the ones that match. Check them with: sha256sum -c " +
        std::string(tarn::asset_path::kFolder) + "/" + kRecordName + "\n";
    for (const auto& [path, digest] : record.digests) text += digest + "  " + path + "\n";
    return text;
}

}  // namespace tarn::cli
