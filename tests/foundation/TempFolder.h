// The shared temporary folder (tests/support), under the name the foundation tests know it by.
#pragma once

#include "tests/support/TempFolder.h"

namespace foundation_test {
using testsupport::TempFolder;
} // namespace foundation_test
