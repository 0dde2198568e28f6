// The fuzz targets' reading of their input: bytes taken one at a time, 0 once it is used up, so
// that a short input still drives a whole case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_pos >= m_size; }
    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // A number below n (n > 0).
    int Below(int n) { return Byte() % n; }
    // Up to n bytes, fewer when the input ends.
    std::string Bytes(std::size_t n) {
        std::string out;
        while (n-- > 0 && !Empty()) {
            out.push_back(static_cast<char>(Byte()));
        }
        return out;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

} // namespace fuzz
