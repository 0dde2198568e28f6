// Placeholder for the platform SDK manager of the run-time-loaded game logic, which derives from
// it or fills it in. It carries nothing of its own; the SDK's names live in GameConfig.
#pragma once

class BrevSDKManagerAot {
public:
    BrevSDKManagerAot() = default;
};
