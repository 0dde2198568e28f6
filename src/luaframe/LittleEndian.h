// Stores and loads of fixed-width values in little-endian byte order, byte by byte so that the
// result does not depend on the host's order; compilers merge the bytes into single moves. They
// work on char8_t storage (see ByteArray.h for why), as do the short-run helpers of the string
// paths below.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace luaframe {

// The unsigned integer of the same width as T.
template <typename T>
using UnsignedOf = std::conditional_t<
    sizeof(T) == 1, std::uint8_t,
    std::conditional_t<sizeof(T) == 2, std::uint16_t,
                       std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;

template <typename T> inline void StoreLittleEndian(char8_t* out, T value) noexcept {
    const auto bits = std::bit_cast<UnsignedOf<T>>(value);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((out[I] = static_cast<char8_t>(bits >> (8 * I))), ...);
    }
    (std::make_index_sequence<sizeof(T)>());
}

template <typename T, typename Byte> inline T LoadLittleEndian(const Byte* in) noexcept {
    static_assert(sizeof(Byte) == 1);
    using U = UnsignedOf<T>;
    const U bits = [&]<std::size_t... I>(std::index_sequence<I...>) {
        return static_cast<U>(((static_cast<U>(in[I]) << (8 * I)) | ...));
    }
    (std::make_index_sequence<sizeof(T)>());
    return std::bit_cast<T>(bits);
}

// Copies n bytes into char8_t storage. Short runs (the usual message string) are copied inline
// in 8- or 4-byte moves, the last one overlapping, so that no library call forces the caller to
// reload its state; long ones go to memcpy.
inline void CopyToWire(char8_t* out, const std::uint8_t* in, std::size_t n) noexcept {
    if (n > 64) {
        std::memcpy(out, in, n);
    } else if (n >= 8) {
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            StoreLittleEndian(out + i, LoadLittleEndian<std::uint64_t>(in + i));
        }
        if (i < n) {
            StoreLittleEndian(out + n - 8, LoadLittleEndian<std::uint64_t>(in + n - 8));
        }
    } else if (n >= 4) {
        StoreLittleEndian(out, LoadLittleEndian<std::uint32_t>(in));
        StoreLittleEndian(out + n - 4, LoadLittleEndian<std::uint32_t>(in + n - 4));
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = static_cast<char8_t>(in[i]);
        }
    }
}

// Longest run IsShortAscii tests.
inline constexpr std::size_t kShortAsciiBytes = 32;

// Whether n (at most kShortAsciiBytes) bytes are all ASCII, tested with at most four
// overlapping word loads and no loop.
inline bool IsShortAscii(const char8_t* bytes, std::size_t n) noexcept {
    if (n >= 8) {
        std::uint64_t seen =
            LoadLittleEndian<std::uint64_t>(bytes) | LoadLittleEndian<std::uint64_t>(bytes + n - 8);
        if (n > 16) {
            seen |= LoadLittleEndian<std::uint64_t>(bytes + 8) |
                    LoadLittleEndian<std::uint64_t>(bytes + n - 16);
        }
        return (seen & 0x8080808080808080ull) == 0;
    }
    if (n >= 4) {
        const std::uint32_t seen =
            LoadLittleEndian<std::uint32_t>(bytes) | LoadLittleEndian<std::uint32_t>(bytes + n - 4);
        return (seen & 0x80808080u) == 0;
    }
    std::uint32_t seen = 0;
    for (std::size_t i = 0; i < n; ++i) {
        seen |= bytes[i];
    }
    return (seen & 0x80u) == 0;
}

} // namespace luaframe
