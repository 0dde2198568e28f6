// Moved to tests/support so that every test folder shares one loopback server; kept for the
// tests that still include it here.
#pragma once

#include "tests/support/LoopbackServer.h"
