// Raw deflate streams made apart joined into one: each but the last has
// its blocks walked to find its final one, which is then made not final,
// and an empty stored block after it brings it to a byte boundary, where
// the next stream's blocks follow.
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

// Makes the raw deflate stream in `stream` one that another's blocks may
// follow: its final block no longer final, and an empty stored block after
// it up to a byte boundary. False when it is not a whole stream.
bool leaveOpen(std::vector<std::uint8_t>& stream);

}  // namespace tarn::simhost::deflate
