// Joining raw deflate streams: a walk over each one's blocks (their codes
// read, nothing inflated) to find where its final block starts and where
// it ends.
#include "simhost/formats/deflate_join.h"

#include <array>

namespace tarn::simhost::deflate {

namespace {

constexpr int kMaxBits = 15;
// Codes up to this long are found in one look-up; longer ones a bit at a time.
constexpr int kFastBits = 10;
constexpr int kLiteralSymbols = 288, kDistanceSymbols = 30, kLengthSymbols = 29;
constexpr int kEndOfBlock = 256;
constexpr std::uint8_t kLengthExtra[kLengthSymbols] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint8_t kDistanceExtra[kDistanceSymbols] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order a dynamic block lists its code length code's lengths in.
constexpr std::uint8_t kLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
constexpr std::uint8_t kStoredEmpty[4] = {0x00, 0x00, 0xFF, 0xFF};  // LEN 0 and its complement
constexpr int kBlockHeaderBits = 3;

// Bits from the least significant of each byte on, as deflate packs them,
// through a buffer of up to 64; zeros past the end, which overrun() then tells.
class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // n: at most 32.
    std::uint32_t peek(int n) {
        if (count_ < n) refill();
        return static_cast<std::uint32_t>(buffer_ & ((std::uint64_t{1} << n) - 1));
    }
    void skip(int n) {
        if (count_ < n) refill();
        buffer_ >>= n;
        count_ -= n;
    }
    std::uint32_t take(int n) {
        const std::uint32_t v = peek(n);
        skip(n);
        return v;
    }
    std::size_t at() const { return next_ * 8 - static_cast<std::size_t>(count_); }
    void seek(std::size_t bit) {
        next_ = bit >> 3;
        buffer_ = 0;
        count_ = 0;
        if (const int within = static_cast<int>(bit & 7)) skip(within);
    }
    void align() { seek((at() + 7) & ~std::size_t{7}); }
    bool overrun() const { return at() > bytes_.size() * 8; }

private:
    void refill() {
        if (next_ + 8 <= bytes_.size()) {
            std::uint64_t v = 0;
            for (int i = 0; i < 8; ++i)
                v |= static_cast<std::uint64_t>(bytes_[next_ + static_cast<std::size_t>(i)]) << (8 * i);
            // As many whole bytes as fit: count_ + 8 * that many is count_ | 56.
            buffer_ |= v << count_;
            next_ += static_cast<std::size_t>((63 - count_) >> 3);
            count_ |= 56;
            return;
        }
        for (; count_ <= 56; count_ += 8, ++next_) {
            buffer_ |= static_cast<std::uint64_t>(next_ < bytes_.size() ? bytes_[next_] : 0) << count_;
        }
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t next_ = 0;  // the next byte to take into the buffer
    std::uint64_t buffer_ = 0;
    int count_ = 0;  // bits in the buffer
};

// A canonical Huffman code from its lengths, read as deflate writes it.
class Code {
public:
    // False for lengths that give more codes than bits allow.
    bool build(const std::uint8_t* lengths, int symbols) {
        count_.fill(0);
        fast_.fill(0);
        for (int s = 0; s < symbols; ++s) ++count_[lengths[s]];
        count_[0] = 0;
        int left = 1;
        for (int len = 1; len <= kMaxBits; ++len) {
            left = (left << 1) - count_[len];
            if (left < 0) return false;
        }
        std::array<std::uint16_t, kMaxBits + 2> next{};
        for (int len = 1; len <= kMaxBits; ++len) next[len + 1] = static_cast<std::uint16_t>(next[len] + count_[len]);
        for (int s = 0; s < symbols; ++s) {
            if (lengths[s] != 0) symbol_[next[lengths[s]]++] = static_cast<std::uint16_t>(s);
        }
        fillFast();
        return true;
    }

    // The next symbol; -1 for bits that are no code.
    int decode(BitReader& in) const {
        if (const std::uint16_t e = fast_[in.peek(kFastBits)]; e != 0) {
            in.skip(e & 15);
            return (e >> 4) - 1;
        }
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= kMaxBits; ++len) {
            code |= static_cast<int>(in.take(1));
            const int n = count_[len];
            if (code - n < first) return symbol_[static_cast<std::size_t>(index + code - first)];
            index += n;
            first = (first + n) << 1;
            code <<= 1;
        }
        return -1;
    }

private:
    // Each code of up to kFastBits bits, its bits reversed as they arrive,
    // with every value of the bits after it: the symbol + 1 and the length.
    void fillFast() {
        unsigned code = 0;
        std::size_t index = 0;
        for (int len = 1; len <= kFastBits; ++len) {
            for (int k = 0; k < count_[len]; ++k, ++code, ++index) {
                unsigned reversed = 0;
                for (int b = 0; b < len; ++b) reversed |= ((code >> b) & 1u) << (len - 1 - b);
                const auto entry =
                    static_cast<std::uint16_t>(((symbol_[index] + 1u) << 4) | static_cast<unsigned>(len));
                for (unsigned at = reversed; at < fast_.size(); at += 1u << len) fast_[at] = entry;
            }
            code <<= 1;
        }
    }

    std::array<std::uint16_t, kMaxBits + 1> count_{};
    std::array<std::uint16_t, kLiteralSymbols> symbol_{};
    std::array<std::uint16_t, 1u << kFastBits> fast_{};
};

bool fixedCodes(Code& literals, Code& distances) {
    std::uint8_t lengths[kLiteralSymbols];
    for (int s = 0; s < kLiteralSymbols; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    std::uint8_t five[kDistanceSymbols];
    for (std::uint8_t& l : five) l = 5;
    return literals.build(lengths, kLiteralSymbols) && distances.build(five, kDistanceSymbols);
}

bool dynamicCodes(BitReader& in, Code& literals, Code& distances) {
    const int nLiterals = static_cast<int>(in.take(5)) + 257;
    const int nDistances = static_cast<int>(in.take(5)) + 1;
    const int nLengths = static_cast<int>(in.take(4)) + 4;
    if (nLiterals > 286 || nDistances > kDistanceSymbols) return false;
    std::uint8_t lengths[kLiteralSymbols + kDistanceSymbols] = {};
    for (int i = 0; i < nLengths; ++i) lengths[kLengthOrder[i]] = static_cast<std::uint8_t>(in.take(3));
    Code lengthCode;
    if (!lengthCode.build(lengths, 19)) return false;
    const int total = nLiterals + nDistances;
    for (int i = 0; i < total;) {
        const int s = lengthCode.decode(in);
        if (s < 0 || in.overrun()) return false;
        if (s < 16) {
            lengths[i++] = static_cast<std::uint8_t>(s);
            continue;
        }
        if (s == 16 && i == 0) return false;
        const std::uint8_t repeated = s == 16 ? lengths[i - 1] : 0;
        const int times = s == 16   ? 3 + static_cast<int>(in.take(2))
                          : s == 17 ? 3 + static_cast<int>(in.take(3))
                                    : 11 + static_cast<int>(in.take(7));
        if (i + times > total) return false;
        for (int k = 0; k < times; ++k) lengths[i++] = repeated;
    }
    return lengths[kEndOfBlock] != 0 && literals.build(lengths, nLiterals) &&
           distances.build(lengths + nLiterals, nDistances);
}

// A block's codes up to and with its end.
bool skipCodes(BitReader& in, const Code& literals, const Code& distances) {
    for (;;) {
        const int s = literals.decode(in);
        if (s < 0 || in.overrun()) return false;
        if (s < kEndOfBlock) continue;
        if (s == kEndOfBlock) return true;
        if (s - 257 >= kLengthSymbols) return false;
        in.skip(kLengthExtra[s - 257]);
        const int d = distances.decode(in);
        if (d < 0 || d >= kDistanceSymbols) return false;
        in.skip(kDistanceExtra[d]);
    }
}

bool skipStored(BitReader& in) {
    in.align();
    const std::uint32_t length = in.take(16);
    if ((length ^ in.take(16)) != 0xFFFFu) return false;
    in.seek(in.at() + static_cast<std::size_t>(length) * 8);
    return true;
}

}  // namespace

bool findEnds(std::span<const std::uint8_t> stream, Ends& ends) {
    BitReader in(stream);
    Code literals, distances;
    for (;;) {
        const std::size_t start = in.at();
        const bool final = in.take(1) != 0;
        bool ok = false;
        switch (in.take(2)) {
            case 0: ok = skipStored(in); break;
            case 1: ok = fixedCodes(literals, distances) && skipCodes(in, literals, distances); break;
            case 2: ok = dynamicCodes(in, literals, distances) && skipCodes(in, literals, distances); break;
            default: break;
        }
        if (!ok || in.overrun()) return false;
        if (final) {
            ends = Ends{start, in.at()};
            return true;
        }
    }
}

bool leaveOpen(std::vector<std::uint8_t>& stream) {
    Ends ends;
    if (!findEnds(stream, ends)) return false;
    stream[ends.finalBlock / 8] &= static_cast<std::uint8_t>(~(1u << (ends.finalBlock % 8)));
    stream.resize((ends.end + 7) / 8);
    const unsigned used = ends.end % 8;  // bits of the last byte the stream holds; 0: all
    if (used != 0) stream.back() &= static_cast<std::uint8_t>((1u << used) - 1);
    // An empty stored block: its header in the zero bits after the end (in
    // a byte of its own when fewer than three are left), then up to the
    // byte's end, then its length.
    if (used == 0 || 8 - used < kBlockHeaderBits) stream.push_back(0);
    stream.insert(stream.end(), kStoredEmpty, kStoredEmpty + sizeof kStoredEmpty);
    return true;
}

}  // namespace tarn::simhost::deflate
