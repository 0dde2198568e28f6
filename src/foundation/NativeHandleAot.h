// Placeholder for the native-handle helpers of the run-time-loaded game logic, which derives from
// it or fills it in. It carries nothing of its own.
#pragma once

class NativeHandleAot {
public:
    NativeHandleAot() = default;
};
