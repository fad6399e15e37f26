#pragma once

// Reads a whole decimal number from script text, as std::from_chars does: std::errc{} when the
// whole text is the number, result_out_of_range when it is too large, invalid_argument else.
// The browser build's libc++ 13 lacks floating-point from_chars, so it uses strtod (the program
// never changes the C locale, so the decimal point is '.').

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace mf {

inline std::errc ParseFloatText(std::string_view text, double& out) {
#ifdef __EMSCRIPTEN__
    std::string copy(text);
    // from_chars takes no leading space or plus sign, nor hexadecimal.
    if (copy.empty() || copy.front() == ' ' || copy.front() == '+' ||
        copy.find_first_of("xX") != std::string::npos)
        return std::errc::invalid_argument;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::errc::invalid_argument;
    return errno == ERANGE ? std::errc::result_out_of_range : std::errc{};
#else
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ptr != text.data() + text.size()) return std::errc::invalid_argument;
    return ec;
#endif
}

}  // namespace mf
