// Raw deflate streams made apart joined into one: each one's blocks walked
// to find its last, which is then made not the last, and an empty stored
// block after it brings the joined stream to a byte boundary for the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tarn::simhost::deflate {

// Where a stream's final block starts and where the stream's last block
// ends, in bits from its first byte.
struct Ends {
    std::size_t finalBlock = 0;
    std::size_t end = 0;
};

// False for anything but one whole raw deflate stream that ends within `stream`.
bool findEnds(std::span<const std::uint8_t> stream, Ends& ends);

// Appends the raw deflate stream `piece` to the pieces in `joined`, ending
// the joined stream when `last`. False when `piece` is not a whole stream.
bool appendPiece(std::vector<std::uint8_t>& joined, std::span<const std::uint8_t> piece, bool last);

}  // namespace tarn::simhost::deflate
