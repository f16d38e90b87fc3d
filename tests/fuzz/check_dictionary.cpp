// Fuzz check: the texture dictionary reader, both ways, and its writer.
#include <memory>
#include <string>
#include <vector>

#include "simhost/formats/txd_format.h"
#include "tests/fuzz/fuzz_checks.h"

namespace tarn::fuzz {

namespace {

namespace txd = tarn::simhost::txd;

// Holds the two dictionary readers and the writer to each other on arbitrary bytes. The same input
// is read as a file and as a stream; both must refuse it or both give equal textures. An accepted
// dictionary is then written, read back and written again, and any difference goes to broken(),
// which aborts. Textures are compared by position, so a changed order counts as a difference.
bool sameTextures(const tarn::simhost::SimDictionary& a, const tarn::simhost::SimDictionary& b) {
    if (a.textures.size() != b.textures.size()) return false;
    for (std::size_t i = 0; i < a.textures.size(); ++i) {
        const tarn::simhost::SimTexture& x = *a.textures[i];
        const tarn::simhost::SimTexture& y = *b.textures[i];
        if (x.name != y.name || x.width != y.width || x.height != y.height || x.rgba != y.rgba) return false;
    }
    return true;
}

std::vector<std::uint8_t> written(const tarn::simhost::SimDictionary& d) {
    std::vector<txd::TextureImage> images;
    for (const auto& t : d.textures) images.push_back(txd::TextureImage{t->name, t->width, t->height, t->rgba});
    std::vector<std::uint8_t> out;
    std::string problem;
    if (!txd::writeDictionaryBytes(images, out, problem)) broken("dictionary", "a dictionary read cannot be written");
    return out;
}

}  // namespace

void checkDictionary(Bytes bytes) {
    std::string problem;
    const std::unique_ptr<tarn::simhost::SimDictionary> asFile = txd::readDictionaryBytes(bytes, problem);

    // The plugin's loader: find the dictionary chunk, then read it.
    tarn::simhost::SimStream stream;
    stream.bytes.assign(bytes.begin(), bytes.end());
    std::unique_ptr<tarn::simhost::SimDictionary> asStream;
    // With no dictionary chunk found, asStream stays null, which counts as a refusal.
    if (txd::findChunk(stream, txd::kDictionaryChunk, nullptr, nullptr)) asStream = txd::readDictionary(stream);

    if ((asFile == nullptr) != (asStream == nullptr)) broken("dictionary", "the file and stream readers disagree");
    // Both readers refusing is a pass; past this line both pointers are non-null.
    if (asFile == nullptr) return;
    if (!sameTextures(*asFile, *asStream)) broken("dictionary", "the file and stream readers read different textures");

    const std::vector<std::uint8_t> once = written(*asFile);
    const std::unique_ptr<tarn::simhost::SimDictionary> again = txd::readDictionaryBytes(once, problem);
    if (again == nullptr || !sameTextures(*asFile, *again)) broken("dictionary", "what was written reads differently");
    // Compared with the first writing, not with the input, whose bytes may differ from the
    // writer's for the same textures.
    if (written(*again) != once) broken("dictionary", "writing the same textures twice gives different bytes");
}

}  // namespace tarn::fuzz
