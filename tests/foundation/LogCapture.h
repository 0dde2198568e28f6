// The shared log capture (tests/support), under the name the foundation tests know it by.
#pragma once

#include "tests/support/LogCapture.h"

namespace foundation_test {
using testsupport::LogCapture;
} // namespace foundation_test
