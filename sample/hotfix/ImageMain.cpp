// The game-logic image's entry point: registers the types that the code bundle's templates name.
#include "platform/runtime/ImageEntry.h"
#include "sample/hotfix/GameCore.h"

FLOORGLOW_IMAGE_MAIN(context) {
    context.RegisterComponent<GameCore>("GameCore");
}
