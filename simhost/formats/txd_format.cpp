// Reading and writing texture dictionary files.
#include "simhost/formats/txd_format.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <set>

namespace tarn::simhost::txd {

namespace {

// Reads and writes texture dictionary chunks: type, body size and version as little-endian 32-bit
// numbers, then a texture count and, per texture, a zero-padded name, width, height and four bytes
// a pixel. A stream is read in two steps, findChunk and then readDictionary, with the stream's own
// fields carrying the result between them. readDictionaryBytes takes a whole file in one call and
// also explains a refusal. Both use the same scan and the same body parser, which check the
// remaining length before each read. The writer applies the same name, size and count rules as the
// parser.
std::uint32_t readU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Low byte first whatever the machine's own order, as readU32 expects: 0x16 becomes 16 00 00 00.
void appendU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::string hexOf(std::uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", v);
    return text;
}

// Records the first problem found, with the byte offset it concerns.
class Problem {
public:
    // `sink` may be null, and the messages are then dropped. Copies made by passing a Problem by
    // value write to the same string.
    explicit Problem(std::string* sink) : sink_(sink) {}
    void set(std::size_t at, const std::string& what) {
        // An empty string is the mark for no problem yet, so the caller has to clear it beforehand
        // or an old message would stay.
        if (sink_ != nullptr && sink_->empty()) *sink_ = "at byte " + std::to_string(at) + ": " + what;
    }

private:
    std::string* sink_;
};

// Filled only when the scan succeeds; body + size then lies within the scanned bytes.
struct FoundChunk {
    std::size_t body = 0;  // offset of the body
    std::uint32_t size = 0;
    std::uint32_t version = 0;
};

// Steps from chunk to chunk, skipping the bodies of other types without looking inside them.
// `found` is left as it was on false.
bool scanForChunk(std::span<const std::uint8_t> bytes, std::size_t from, std::uint32_t type, FoundChunk& found,
                  Problem problem) {
    std::size_t at = from;
    while (true) {
        // The first comparison keeps the subtraction from wrapping when the starting position is
        // already past the end.
        if (bytes.size() < at || bytes.size() - at < kChunkHeaderSize) {
            problem.set(at, "no texture dictionary chunk (type 0x16) in the file");
            return false;
        }
        const std::uint32_t chunkType = readU32(bytes, at);
        const std::uint32_t size = readU32(bytes, at + 4);
        const std::uint32_t version = readU32(bytes, at + 8);
        const std::size_t body = at + kChunkHeaderSize;
        // Comparing with what is left, instead of adding size to an offset, cannot overflow, and
        // it keeps the step to the next chunk within the bytes.
        if (size > bytes.size() - body) {
            problem.set(at, "chunk of type " + hexOf(chunkType) + " claims " + std::to_string(size) +
                                " bytes but only " + std::to_string(bytes.size() - body) +
                                " follow (cut short, or not a texture dictionary file)");
            return false;
        }
        if (chunkType == type) {
            found = FoundChunk{body, size, version};
            return true;
        }
        // Even a chunk with an empty body moves `at` on by its header, so the loop comes to an
        // end.
        at = body + size;
    }
}

// The ranges are spelled out, so the answer does not depend on the locale as isalnum would.
bool nameCharAllowed(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

// The name field of texture `index`, its record at `recordAt` of the file:
// ended within the field, of allowed characters, padded with zeros, and not
// the name of a texture before it. Empty on a problem.
std::string_view readTextureName(const char* field, std::size_t recordAt, std::uint32_t index,
                                 std::set<std::string, std::less<>>& names, Problem problem) {
    // The search stays inside the field; readTexture has already made sure that a whole texture
    // header is there.
    const void* zero = std::memchr(field, 0, kNameFieldSize);
    if (zero == nullptr) {
        problem.set(recordAt, "texture " + std::to_string(index) + ": name without its end (no zero byte in " +
                                  std::to_string(kNameFieldSize) + ")");
        return {};
    }
    const std::string_view name(field, static_cast<std::size_t>(static_cast<const char*>(zero) - field));
    if (const std::string why = nameProblem(name); !why.empty()) {
        problem.set(recordAt, "texture " + std::to_string(index) + ": " + why);
        return {};
    }
    // Begins at the terminating zero and runs to the field's end, so a given name has just one
    // valid form in the file.
    for (std::size_t k = name.size(); k < kNameFieldSize; ++k) {
        if (field[k] != 0) {
            problem.set(recordAt + k, "texture '" + std::string(name) + "': bytes after the name's end are not zero");
            return {};
        }
    }
    // The comparison is by exact bytes: "Logo" and "logo" count as two names.
    if (!names.emplace(name).second) {
        problem.set(recordAt, "texture name '" + std::string(name) + "' appears twice");
        return {};
    }
    return name;
}

// Texture `index` of `count`, its record at `at` of the body that starts at
// `begin` of the file; `at` moves past its pixels. Null on a problem.
std::shared_ptr<SimTexture> readTexture(std::span<const std::uint8_t> body, std::size_t begin, std::size_t& at,
                                        std::uint32_t index, std::uint32_t count,
                                        std::set<std::string, std::less<>>& names, Problem problem) {
    // `at` counts from the start of the body, while problems are reported as offsets in the file.
    const std::size_t recordAt = begin + at;
    // `at` is never beyond the body's end: parseBody starts it at 4 after checking for 4 bytes,
    // and each step forward is checked first. The subtraction therefore cannot wrap.
    if (body.size() - at < kTextureHeaderSize) {
        problem.set(recordAt, "texture " + std::to_string(index) + " of " + std::to_string(count) +
                                  ": the chunk ends inside its header");
        return nullptr;
    }
    const std::string_view name =
        readTextureName(reinterpret_cast<const char*>(body.data() + at), recordAt, index, names, problem);
    // Empty can only mean a refusal, since nameProblem turns down a name of no length. The view
    // still points into the file's bytes, so it is copied into the texture below.
    if (name.empty()) return nullptr;
    const std::uint32_t width = readU32(body, at + kNameFieldSize);
    const std::uint32_t height = readU32(body, at + kNameFieldSize + 4);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        problem.set(recordAt + kNameFieldSize, "texture '" + std::string(name) + "': size " + std::to_string(width) +
                                                   "x" + std::to_string(height) + " outside 1 to " +
                                                   std::to_string(kMaxSide) + " a side");
        return nullptr;
    }
    at += kTextureHeaderSize;
    // Widened before multiplying, and small because both sides were checked above. A 64x32 texture
    // needs 64 * 32 * 4 = 8192 bytes.
    const std::size_t pixelBytes = static_cast<std::size_t>(width) * height * 4;  // at most 4 MiB
    if (body.size() - at < pixelBytes) {
        problem.set(begin + at, "texture '" + std::string(name) + "': " + std::to_string(width) + "x" +
                                    std::to_string(height) + " needs " + std::to_string(pixelBytes) +
                                    " pixel bytes but the chunk has " + std::to_string(body.size() - at) + " left");
        return nullptr;
    }
    auto texture = std::make_shared<SimTexture>();
    texture->name = std::string(name);
    texture->width = width;
    texture->height = height;
    texture->rgba.assign(body.begin() + static_cast<std::ptrdiff_t>(at),
                         body.begin() + static_cast<std::ptrdiff_t>(at + pixelBytes));
    at += pixelBytes;
    return texture;
}

// Parses a dictionary body. Nothing is allocated for a texture before its
// pixels are known to lie inside the body.
std::unique_ptr<SimDictionary> parseBody(std::span<const std::uint8_t> file, std::size_t begin, std::size_t end,
                                         Problem problem) {
    // subspan needs begin <= end <= file.size(); scanForChunk ensures this for one caller and
    // readDictionary's own range check for the other.
    const std::span<const std::uint8_t> body = file.subspan(begin, end - begin);
    if (body.size() < 4) {
        problem.set(begin, "dictionary chunk too short for its texture count");
        return nullptr;
    }
    const std::uint32_t count = readU32(body, 0);
    if (count > kMaxTextures) {
        problem.set(begin, std::to_string(count) + " textures, more than the limit of " + std::to_string(kMaxTextures));
        return nullptr;
    }
    auto dictionary = std::make_unique<SimDictionary>();
    std::set<std::string, std::less<>> names;
    std::size_t at = 4;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::shared_ptr<SimTexture> texture = readTexture(body, begin, at, i, count, names, problem);
        // One bad texture gives up the whole dictionary; no partial result is returned.
        if (texture == nullptr) return nullptr;
        dictionary->textures.push_back(std::move(texture));
    }
    // The textures must fill the chunk exactly. A count of 0 in a body of 4 bytes passes and gives
    // an empty dictionary, which is not the same as null.
    if (at != body.size()) {
        problem.set(begin + at, std::to_string(body.size() - at) + " bytes after the last texture of the chunk");
        return nullptr;
    }
    return dictionary;
}

}  // namespace

// Searches from the stream's current position and leaves the stream unchanged when nothing is
// found. On success the position is the first byte of the body, ready for readDictionary; `length`
// and `version` may be null.
bool findChunk(SimStream& stream, std::uint32_t type, std::uint32_t* length, std::uint32_t* version) {
    FoundChunk found;
    if (!scanForChunk(stream.bytes, stream.position, type, found, Problem(nullptr))) return false;
    stream.position = found.body;
    stream.chunk_end = found.body + found.size;
    stream.chunk_found = true;
    stream.chunk_type = type;
    stream.chunk_version = found.version;
    if (length != nullptr) *length = found.size;
    if (version != nullptr) *version = found.version;
    return true;
}

std::unique_ptr<SimDictionary> readDictionary(SimStream& stream) {
    // Needs a preceding findChunk for a dictionary of the expected version; otherwise the stream
    // stays where it is.
    if (!stream.chunk_found || stream.chunk_type != kDictionaryChunk || stream.chunk_version != kDictionaryVersion) {
        return nullptr;
    }
    // The stream's fields may have changed since findChunk, so the range is checked again before
    // parseBody cuts it out.
    if (stream.chunk_end > stream.bytes.size() || stream.position > stream.chunk_end) return nullptr;
    std::unique_ptr<SimDictionary> dictionary =
        parseBody(stream.bytes, stream.position, stream.chunk_end, Problem(nullptr));
    // Done whether or not the parse succeeded: the chunk is used up, and the next findChunk starts
    // behind it.
    stream.position = stream.chunk_end;
    stream.chunk_found = false;
    return dictionary;
}

std::unique_ptr<SimDictionary> readDictionaryBytes(std::span<const std::uint8_t> bytes, std::string& problem) {
    // Problem writes only into an empty string, so without this a message from an earlier call
    // would hide the new one.
    problem.clear();
    FoundChunk found;
    if (!scanForChunk(bytes, 0, kDictionaryChunk, found, Problem(&problem))) return nullptr;
    if (found.version != kDictionaryVersion) {
        // Points at the version field itself: back from the body to the header's start, then 8
        // bytes on, past type and size.
        Problem(&problem).set(found.body - kChunkHeaderSize + 8, "dictionary chunk of version " +
                                                                     std::to_string(found.version) + ", expected " +
                                                                     std::to_string(kDictionaryVersion));
        return nullptr;
    }
    return parseBody(bytes, found.body, found.body + found.size, Problem(&problem));
}

namespace {

constexpr char kFirstPrintable = ' ';
constexpr char kLastPrintable = '~';

// Bytes from 0x80 up fail either way: they are negative where char is signed and above '~' where
// it is not.
bool printable(char c) { return c >= kFirstPrintable && c <= kLastPrintable; }

// A name as its writer sees it: printable ASCII as it is, other bytes as \xNN.
std::string shownAsWritten(std::string_view name) {
    std::string shown;
    for (char c : name) {
        if (printable(c)) {
            shown += c;
        } else {
            char hex[8];
            // Going through unsigned char first prevents sign extension: the byte E9 shows as
            // \xE9, not as \xFFFFFFE9.
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
            shown += hex;
        }
    }
    return shown;
}

std::string describeByte(char c) {
    if (c == ' ') return "a space";
    if (printable(c)) return std::string("'") + c + "'";
    return "the byte " + shownAsWritten(std::string_view(&c, 1));
}

}  // namespace

// Returns an empty string for an acceptable name. Reader and writer both ask here, so they agree
// on what a name may be.
std::string nameProblem(std::string_view name) {
    if (name.empty()) return "empty texture name";
    if (name.size() > kMaxNameLength) {
        return "texture name '" + std::string(name) + "' is " + std::to_string(name.size()) +
               " bytes long, more than the limit of " + std::to_string(kMaxNameLength);
    }
    if (name.front() == '.') return "texture name '" + std::string(name) + "' starts with '.'";
    for (char c : name) {
        if (!nameCharAllowed(c)) {
            // Only the first character that is not allowed is named: "a/b c" is reported as
            // holding '/'.
            return "texture name '" + shownAsWritten(name) + "' holds " + describeByte(c) +
                   "; a name is letters, digits, '_', '-' and '.'";
        }
    }
    return {};
}

// Everything is checked in a first pass before `out` is touched, so on false it keeps its earlier
// content.
bool writeDictionaryBytes(std::span<const TextureImage> textures, std::vector<std::uint8_t>& out,
                          std::string& problem) {
    problem.clear();
    if (textures.size() > kMaxTextures) {
        problem = std::to_string(textures.size()) + " textures, more than the limit of " + std::to_string(kMaxTextures);
        return false;
    }
    std::set<std::string, std::less<>> names;
    // Starts with the 4 bytes of the texture count; the chunk's own header is not part of the body
    // size.
    std::size_t bodySize = 4;
    for (const TextureImage& t : textures) {
        if (std::string why = nameProblem(t.name); !why.empty()) {
            problem = std::move(why);
            return false;
        }
        if (!names.insert(t.name).second) {
            problem = "texture name '" + t.name + "' appears twice";
            return false;
        }
        if (t.width == 0 || t.height == 0 || t.width > kMaxSide || t.height > kMaxSide) {
            problem = "texture '" + t.name + "': size " + std::to_string(t.width) + "x" + std::to_string(t.height) +
                      " outside 1 to " + std::to_string(kMaxSide) + " a side";
            return false;
        }
        if (t.rgba.size() != static_cast<std::size_t>(t.width) * t.height * 4) {
            problem = "texture '" + t.name + "': pixel data does not match its size";
            return false;
        }
        bodySize += kTextureHeaderSize + t.rgba.size();
        // Tested after each texture, so the narrowing of bodySize to 32 bits below loses nothing.
        if (bodySize > std::numeric_limits<std::uint32_t>::max()) {
            problem = "the textures add up to more than a chunk can hold (4 GiB)";
            return false;
        }
    }
    out.clear();
    // This is the exact final size, so the appends below need no further allocation.
    out.reserve(kChunkHeaderSize + bodySize);
    // The order is fixed by scanForChunk, which reads type, size and version at offsets 0, 4 and
    // 8.
    appendU32(out, kDictionaryChunk);
    appendU32(out, static_cast<std::uint32_t>(bodySize));
    appendU32(out, kDictionaryVersion);
    appendU32(out, static_cast<std::uint32_t>(textures.size()));
    for (const TextureImage& t : textures) {
        const std::size_t nameAt = out.size();
        // The zeros added here end the name and fill the rest of the field, which readTextureName
        // insists on. This relies on kMaxNameLength being smaller than kNameFieldSize.
        out.resize(nameAt + kNameFieldSize, 0);
        std::memcpy(out.data() + nameAt, t.name.data(), t.name.size());
        appendU32(out, t.width);
        appendU32(out, t.height);
        out.insert(out.end(), t.rgba.begin(), t.rgba.end());
    }
    return true;
}

}  // namespace tarn::simhost::txd
