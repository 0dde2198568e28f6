// A legacy animation clip: curves over time, each bound to a child path of the animated object
// (empty for the object itself) and one axis of its local position, Euler angles or scale, and a
// wrap mode that tells the clip player what happens at the end. Asset files ".anim" (JSON):
//   {"wrapMode": 0, "curves": [{"path": "Anchor", "property": "localScale.x",
//                               "curve": {"keys": [{"time": 0, "value": 1}, ...]}}]}
// Played by Animation. Main thread only.
#pragma once

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Object.h"
#include "platform/engine/serial/Archive.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Transform;

enum class ClipWrapMode { Once = 0, Loop = 1, PingPong = 2, Hold = 3 };

enum class ClipProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalEulerX,
    LocalEulerY,
    LocalEulerZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
};

struct ClipCurve {
    // Child path below the animated object ("A/B"); empty for the object itself.
    std::string path;
    // "localPosition.x", "localEulerAngles.y", "localScale.z" and so on.
    std::string property;
    AnimationCurve curve;

    void Serialize(Archive& ar) {
        ar.Field("path", path);
        ar.Field("property", property);
        ar.Field("curve", curve);
    }
};

class AnimationClip : public Object {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string name) { SetName(std::move(name)); }

    // The time of the last key of any curve, seconds (0 without keys).
    float Length() const noexcept { return m_length; }
    ClipWrapMode GetWrapMode() const noexcept { return m_wrapMode; }
    void SetWrapMode(ClipWrapMode mode) noexcept { m_wrapMode = mode; }
    // Adds a curve; FormatException for a property name that is not one of the nine.
    void AddCurve(std::string path, std::string property, AnimationCurve curve);
    const std::vector<ClipCurve>& Curves() const noexcept { return m_curves; }
    const std::vector<ClipProperty>& Properties() const noexcept { return m_properties; }

    // Reads a clip file's JSON text (FormatException when damaged).
    static ObjectPtr<AnimationClip> FromText(std::string name, std::string_view text);
    static ClipProperty ParseProperty(std::string_view property);

    void Serialize(Archive& ar) {
        ar.Field("wrapMode", m_wrapMode);
        ar.Field("curves", m_curves);
    }
    // Recomputes the length and the parsed properties after the curves changed.
    void Refresh();

private:
    // What happens at the end; default Once.
    ClipWrapMode m_wrapMode = ClipWrapMode::Once;
    std::vector<ClipCurve> m_curves;
    std::vector<ClipProperty> m_properties;
    float m_length = 0.0f;
};

// Reads the animated value of `property` on `target`, or writes it.
float ReadClipProperty(const Transform& target, ClipProperty property);
void WriteClipProperty(Transform& target, ClipProperty property, float value);

} // namespace engine
