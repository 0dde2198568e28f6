// Fuzz target of the ".anim" clip reader (clips come in downloaded bundles): the input is a
// clip file's text. The reader accepts it or refuses it with a FormatException; an accepted clip
// has a curve property for every curve and a length no shorter than any key's time, and is
// played on an object through the clip player for a few frames, past its end, in each wrap mode.
// Any other exception, sanitizer report or broken promise aborts.
#include "fuzz/common/QuietLog.h"
#include "platform/base/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/animation/AnimationClip.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "animation clip fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    engine::Player player;
    engine::ObjectPtr<engine::AnimationClip> clip;
    try {
        clip = engine::AnimationClip::FromText(
            "Fuzz", std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const engine::FormatException&) {
        return 0;
    }
    if (!clip) {
        Fail("accepted without a clip");
    }
    if (clip->Properties().size() != clip->Curves().size()) {
        Fail("a curve without its property");
    }
    for (const auto& curve : clip->Curves()) {
        for (const auto& key : curve.curve.Keys()) {
            if (key.time > clip->Length()) {
                Fail("a key after the clip's length");
            }
        }
    }
    engine::ObjectPtr<engine::GameObject> object = engine::GameObject::Create("Target");
    engine::ObjectPtr<engine::Animation> animation = object->AddComponent<engine::Animation>();
    animation->AddClip(clip, "fuzz");
    const float step =
        std::isfinite(clip->Length()) && clip->Length() > 0.0f ? clip->Length() / 3.0f : 0.25f;
    for (const auto mode : {engine::ClipWrapMode::Once, engine::ClipWrapMode::Loop,
                            engine::ClipWrapMode::PingPong, engine::ClipWrapMode::Hold}) {
        clip->SetWrapMode(mode);
        animation->Play("fuzz");
        for (int frame = 0; frame < 5; ++frame) {
            player.Step(step);
        }
    }
    return 0;
}
