// The source file and line of a call, taken at the call site as a default argument (no stack
// walk). std::source_location where the standard library has it; the compiler built-ins it is
// made of otherwise (clang 14 with libstdc++ 12 lacks it).
#pragma once

#include <cstdint>
#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace foundation {

#if defined(__cpp_lib_source_location)
using CallSite = std::source_location;
#else
class CallSite {
public:
    static constexpr CallSite current(const char* file = __builtin_FILE(),
                                      std::uint_least32_t line = __builtin_LINE()) noexcept {
        CallSite site;
        site.m_file = file;
        site.m_line = line;
        return site;
    }
    constexpr const char* file_name() const noexcept { return m_file; }
    constexpr std::uint_least32_t line() const noexcept { return m_line; }

private:
    const char* m_file = "";
    std::uint_least32_t m_line = 0;
};
#endif

} // namespace foundation
