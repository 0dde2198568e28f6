#include "platform/net/PlayerPump.h"

#include "platform/engine/Player.h"
#include "platform/io/MainThreadQueue.h"
#include "platform/net/HttpClient.h"

#include <memory>

namespace net {
namespace {

// The player whose frame hook is in place. The hook owns an Attachment; when the player drops
// its hooks (at its end), the attachment is destroyed and forgets the player, so a later player
// (even at the same address) gets a hook of its own.
const engine::Player* s_attached = nullptr;

struct Attachment {
    explicit Attachment(const engine::Player& player) : player(&player) { s_attached = &player; }
    ~Attachment() {
        if (s_attached == player)
            s_attached = nullptr;
    }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;
    const engine::Player* player;
};

} // namespace

void AttachToPlayer(engine::Player& player) {
    if (s_attached == &player)
        return;
    auto attachment = std::make_shared<Attachment>(player);
    player.AddFrameHook([attachment] {
        HttpClient::Shared().Pump();
        io::MainThreadQueue::Main().Drain();
    });
}

void AttachToCurrentPlayer() {
    if (engine::Player* player = engine::Player::Current())
        AttachToPlayer(*player);
}

bool IsAttached(const engine::Player& player) noexcept {
    return s_attached == &player;
}

} // namespace net
