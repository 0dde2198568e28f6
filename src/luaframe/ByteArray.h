// A fixed-length byte array shared by reference: the storage of the wire codec buffers. Its
// length never changes after creation, so a buffer may rely on it (and on where its bytes are)
// for as long as it holds the array.
//
// The bytes are char8_t objects, seen from outside as std::uint8_t (which may access any object).
// The codec writes and reads them as char8_t, a type that, unlike the char types, cannot alias
// the buffers' own cursors: the compiler then keeps a cursor in a register across consecutive
// values instead of reloading it after every byte store.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>

namespace UnityGMClient::Network::Utility {

class ByteArray {
public:
    // `length` zero bytes.
    explicit ByteArray(std::size_t length)
        : m_bytes(std::make_unique<char8_t[]>(length)), m_size(length) {}
    // A copy of `bytes`.
    explicit ByteArray(std::span<const std::uint8_t> bytes) : ByteArray(bytes.size()) {
        std::copy(bytes.begin(), bytes.end(), data());
    }
    ByteArray(std::initializer_list<std::uint8_t> bytes)
        : ByteArray(std::span<const std::uint8_t>(bytes.begin(), bytes.size())) {}

    ByteArray(const ByteArray& other) : ByteArray(other.Span()) {}
    // Assignment could only change the length or silently cut: copy bytes through Span().
    ByteArray& operator=(const ByteArray&) = delete;

    std::uint8_t* data() noexcept { return reinterpret_cast<std::uint8_t*>(m_bytes.get()); }
    const std::uint8_t* data() const noexcept {
        return reinterpret_cast<const std::uint8_t*>(m_bytes.get());
    }
    std::size_t size() const noexcept { return m_size; }
    std::uint8_t& operator[](std::size_t i) noexcept { return data()[i]; }
    std::uint8_t operator[](std::size_t i) const noexcept { return data()[i]; }
    std::uint8_t* begin() noexcept { return data(); }
    std::uint8_t* end() noexcept { return data() + m_size; }
    const std::uint8_t* begin() const noexcept { return data(); }
    const std::uint8_t* end() const noexcept { return data() + m_size; }
    std::span<std::uint8_t> Span() noexcept { return {data(), m_size}; }
    std::span<const std::uint8_t> Span() const noexcept { return {data(), m_size}; }

    // The same bytes as the codec's typed view (see above).
    char8_t* WireBytes() noexcept { return m_bytes.get(); }

    friend bool operator==(const ByteArray& a, const ByteArray& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::unique_ptr<char8_t[]> m_bytes;
    std::size_t m_size;
};

} // namespace UnityGMClient::Network::Utility
