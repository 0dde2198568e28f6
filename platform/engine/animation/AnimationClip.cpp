/*
 * Builds clip data from code or JSON text and reads or writes single transform values by enum.
 * AddCurve and FromText both end in Refresh, which derives the property list and the length from
 * the curves. The clip player relies on that: it reads Properties() and Curves() by the same
 * index, so a change to m_curves must be followed by Refresh.
 */
#include "platform/engine/animation/AnimationClip.h"

#include "platform/base/Errors.h"
#include "platform/engine/Transform.h"
#include "platform/engine/serial/JsonArchive.h"

#include <algorithm>

namespace engine {

ClipProperty AnimationClip::ParseProperty(std::string_view property) {
    static constexpr std::pair<std::string_view, ClipProperty> kNames[] = {
        {"localPosition.x", ClipProperty::LocalPositionX},
        {"localPosition.y", ClipProperty::LocalPositionY},
        {"localPosition.z", ClipProperty::LocalPositionZ},
        {"localEulerAngles.x", ClipProperty::LocalEulerX},
        {"localEulerAngles.y", ClipProperty::LocalEulerY},
        {"localEulerAngles.z", ClipProperty::LocalEulerZ},
        {"localScale.x", ClipProperty::LocalScaleX},
        {"localScale.y", ClipProperty::LocalScaleY},
        {"localScale.z", ClipProperty::LocalScaleZ},
    };
    for (const auto& [name, value] : kNames) {
        if (name == property) {
            return value;
        }
    }
    throw FormatException("unknown clip property \"" + std::string(property) + "\"");
}

void AnimationClip::AddCurve(std::string path, std::string property, AnimationCurve curve) {
    // Called only for its exception: a bad name is refused before m_curves changes, so the Refresh
    // below cannot fail on it.
    ParseProperty(property);
    m_curves.push_back(ClipCurve{std::move(path), std::move(property), std::move(curve)});
    Refresh();
}

void AnimationClip::Refresh() {
    m_properties.clear();
    m_length = 0.0f;
    for (const ClipCurve& c : m_curves) {
        m_properties.push_back(ParseProperty(c.property));
        // A curve without keys still gets its property entry but adds no length. Otherwise the
        // latest last key wins: curves ending at 1.0 and 2.5 give 2.5. This takes the keys to be
        // in time order.
        if (!c.curve.Keys().empty()) {
            m_length = std::max(m_length, c.curve.Keys().back().time);
        }
    }
}

ObjectPtr<AnimationClip> AnimationClip::FromText(std::string name, std::string_view text) {
    const nlohmann::json document = JsonArchive::Parse(text);
    if (!document.is_object()) {
        throw FormatException("a clip must be a JSON object");
    }
    ObjectPtr<AnimationClip> clip = Object::CreateAsset<AnimationClip>(std::move(name));
    try {
        JsonArchive::Read(document, *clip);
        // Refresh throws on an unknown property name, so it belongs inside the try: the catch
        // destroys the half-built asset before passing the error on.
        clip->Refresh();
    } catch (...) {
        Object::DestroyImmediate(clip);
        throw;
    }
    return clip;
}

float ReadClipProperty(const Transform& t, ClipProperty p) {
    switch (p) {
    case ClipProperty::LocalPositionX:
        return t.GetLocalPosition().x;
    case ClipProperty::LocalPositionY:
        return t.GetLocalPosition().y;
    case ClipProperty::LocalPositionZ:
        return t.GetLocalPosition().z;
    case ClipProperty::LocalEulerX:
        return t.GetLocalEulerAngles().x;
    case ClipProperty::LocalEulerY:
        return t.GetLocalEulerAngles().y;
    case ClipProperty::LocalEulerZ:
        return t.GetLocalEulerAngles().z;
    case ClipProperty::LocalScaleX:
        return t.GetLocalScale().x;
    case ClipProperty::LocalScaleY:
        return t.GetLocalScale().y;
    case ClipProperty::LocalScaleZ:
        return t.GetLocalScale().z;
    }
    return 0.0f;
}

void WriteClipProperty(Transform& t, ClipProperty p, float value) {
    const auto axis = [](Vector3 v, int i, float x) {
        (i == 0 ? v.x : i == 1 ? v.y : v.z) = x;
        return v;
    };
    // Relies on the enumerators standing in x, y, z groups that start at a multiple of 3: numbered
    // from 0 in the order of the cases below, LocalEulerY is 4, and 4 % 3 = 1 picks y.
    const int i = static_cast<int>(p) % 3;
    switch (p) {
    case ClipProperty::LocalPositionX:
    case ClipProperty::LocalPositionY:
    case ClipProperty::LocalPositionZ:
        // The setter takes a whole vector, so the other two axes come from the current one;
        // writing x and then y keeps both.
        t.SetLocalPosition(axis(t.GetLocalPosition(), i, value));
        break;
    case ClipProperty::LocalEulerX:
    case ClipProperty::LocalEulerY:
    case ClipProperty::LocalEulerZ:
        t.SetLocalEulerAngles(axis(t.GetLocalEulerAngles(), i, value));
        break;
    case ClipProperty::LocalScaleX:
    case ClipProperty::LocalScaleY:
    case ClipProperty::LocalScaleZ:
        t.SetLocalScale(axis(t.GetLocalScale(), i, value));
        break;
    }
}

} // namespace engine
