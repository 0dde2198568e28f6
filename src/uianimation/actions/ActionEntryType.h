// What a graph entry does: play its action, or play its child chains side by side.
#pragma once

namespace UIAnimation::Actions {

enum class ActionEntryType { Executable = 0, ParallelBlock = 1 };

} // namespace UIAnimation::Actions
