// Connects the polled platform services to the running engine: a frame hook on the Player pumps
// the shared HTTP client and drains the main-thread queue once per frame, before any component
// or task of that frame runs. The headless player attaches at start; sending a request on the
// shared client attaches the running player too, so a frame loop never forgets the network.
#pragma once

namespace engine {
class Player;
}

namespace net {

// Adds the frame hook to `player` unless it already has it; it goes away with the player.
// Main thread only.
void AttachToPlayer(engine::Player& player);

// The same for engine::Player::Current(); nothing when no player runs.
void AttachToCurrentPlayer();

// Whether `player`'s frames pump the shared client.
bool IsAttached(const engine::Player& player) noexcept;

} // namespace net
