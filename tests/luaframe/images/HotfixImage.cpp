// A game-logic code image for the hot-fix list tests: registers data types under names in listed
// and unlisted namespaces. Built as a loadable module that links nothing; its engine symbols come
// from the test program.
#include "platform/engine/assets/ScriptableObject.h"
#include "platform/engine/serial/Archive.h"
#include "platform/runtime/ImageEntry.h"

namespace {

// One type per registered name.
template <int N> class Named : public engine::ScriptableObject {
public:
    void Serialize(engine::Archive&) {}
};

} // namespace

FLOORGLOW_IMAGE_MAIN(context) {
    context.RegisterData<Named<1>>("Dance.Behavior.Step");
    context.RegisterData<Named<2>>("Dance.Behaviors.Step");
    context.RegisterData<Named<3>>("GameHelper");
    context.RegisterData<Named<4>>("Other.GameHelper");
    context.RegisterData<Named<5>>("UnknownThing");
    context.RegisterData<Named<6>>("Modules.UI.Window/Tab");
}
