// A 32-bit signed position or byte count in a codec buffer's own state (cursors, data end,
// capacity, write limit). Used by MemoryBuffer and the reader and writer in place of a plain
// std::int32_t member.
//
// The value is held as an enumeration, which the optimiser's alias analysis treats as a type of
// its own: a caller's loads and stores of plain 32-bit integers (the fields of the record being
// encoded or decoded, often reached through pointers) then cannot be taken for accesses to a
// buffer's cursors, and the compiler keeps the cursors in registers across a run of values.
#pragma once

#include <cstdint>

namespace UnityGMClient::Network::Utility {

class BufferOffset {
public:
    constexpr BufferOffset(std::int32_t value = 0) noexcept : m_value(static_cast<Held>(value)) {}
    constexpr operator std::int32_t() const noexcept { return static_cast<std::int32_t>(m_value); }

    constexpr BufferOffset& operator=(std::int32_t value) noexcept {
        m_value = static_cast<Held>(value);
        return *this;
    }
    // Wraps like 32-bit arithmetic.
    constexpr BufferOffset& operator+=(std::int32_t n) noexcept {
        return *this = static_cast<std::int32_t>(static_cast<std::uint32_t>(*this) +
                                                 static_cast<std::uint32_t>(n));
    }

private:
    enum class Held : std::int32_t {};
    Held m_value;
};

} // namespace UnityGMClient::Network::Utility
