// Composite format texts in the .NET style ("{0}", "{1,-8}", "{2:x}", "{{", "}}") rendered through
// fmt. Used by the trace queue and by anything else that formats texts written for the game logic.
#pragma once

#include <fmt/format.h>
#include <string>
#include <string_view>

namespace foundation {

// Formats `format` with `args`. An item is {index[,alignment][:spec]}: the index is zero-based,
// a positive alignment pads on the left and a negative one on the right, and spec uses fmt's
// format-spec syntax. Throws engine::FormatException for a malformed text, an index without an
// argument, or a spec that does not suit its argument.
std::string FormatComposite(std::string_view format, fmt::format_args args);

} // namespace foundation
