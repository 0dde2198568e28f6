// The game logic the launcher tests ship in their code bundles: a "GameCore" component that says
// it took over. Built as a loadable module linking nothing; engine symbols come from the test.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/serial/Archive.h"
#include "platform/runtime/ImageEntry.h"

namespace {

class GameCore : public engine::Behaviour {
public:
    void Serialize(engine::Archive& ar) { ar.Field("build", m_build); }

protected:
    void Start() override { engine::Log::Info("GameCore took over, build " + m_build); }

private:
    std::string m_build = "none";
};

} // namespace

FLOORGLOW_IMAGE_MAIN(context) {
    context.RegisterComponent<GameCore>("GameCore");
}
