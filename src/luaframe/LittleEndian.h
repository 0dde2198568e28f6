// Loads and stores of fixed-width values in little-endian byte order, whatever the host's order,
// for the wire codec buffers.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace luaframe {

template <typename T> constexpr T SwapBytes(T value) noexcept {
    static_assert(std::is_unsigned_v<T>);
    T out = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out = static_cast<T>((out << 8) | ((value >> (8 * i)) & 0xFF));
    }
    return out;
}

// The unsigned integer of the same width as T.
template <typename T>
using UnsignedOf = std::conditional_t<
    sizeof(T) == 1, std::uint8_t,
    std::conditional_t<sizeof(T) == 2, std::uint16_t,
                       std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;

template <typename T> inline void StoreLittleEndian(std::uint8_t* out, T value) noexcept {
    auto bits = std::bit_cast<UnsignedOf<T>>(value);
    if constexpr (std::endian::native == std::endian::big) {
        bits = SwapBytes(bits);
    }
    std::memcpy(out, &bits, sizeof(bits));
}

template <typename T> inline T LoadLittleEndian(const std::uint8_t* in) noexcept {
    UnsignedOf<T> bits;
    std::memcpy(&bits, in, sizeof(bits));
    if constexpr (std::endian::native == std::endian::big) {
        bits = SwapBytes(bits);
    }
    return std::bit_cast<T>(bits);
}

} // namespace luaframe
