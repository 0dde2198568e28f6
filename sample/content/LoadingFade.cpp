/*
 * Extends the loading screen's JSON template with a closing animation and writes the clip that the
 * animation names. Two tweens go onto existing objects, the clip player onto a new child and the
 * callback onto the root. An action runner then ties them together through their ids. The template
 * must already contain "Panel" with "Anchor_B" below it, otherwise the call throws before anything
 * is written.
 */
#include "sample/content/LoadingFade.h"

#include "platform/base/Errors.h"
#include "platform/io/File.h"

namespace sample {
namespace {

using nlohmann::json;

// Local ids far above those the screen's template uses.
constexpr int kFirstId = 9000;

// Looks only at direct children and returns the first with the name. The pointer leads into the
// object's own array, so it holds only until that array grows.
json* Child(json& object, const std::string& name) {
    for (json& child : object["children"]) {
        if (child.value("name", "") == name) {
            return &child;
        }
    }
    throw engine::InvalidOperationException("The loading screen template has no " + name);
}

json Component(int id, const char* type, json fields) {
    return {{"type", type}, {"id", id}, {"fields", std::move(fields)}};
}

// Action 0 means that the entry has no action of its own, as for the block, so real component ids
// must not be 0. The links are merged in last and would replace a field of the same name.
json Entry(int id, int type, int action, json links) {
    json entry = {{"id", id}, {"entryType", type}};
    if (action != 0) {
        entry["primaryAction"] = {{"ref", action}};
    }
    entry.update(links);
    return entry;
}

// Durations chosen off the frame grid of 0.02 s, so that the finishing steps do not hang on
// float rounding.
json LoadingPulseClip() {
    // The value rises to 12 at 0.15 s and is back at 0 at 0.3 s, so the clip ends where it began.
    const json keys = json::array({{{"time", 0}, {"value", 0}, {"inTangent", 0}, {"outTangent", 0}},
                                   {{"time", 0.15}, {"value", 12}},
                                   {{"time", 0.3}, {"value", 0}}});
    return {{"wrapMode", 0},
            {"curves",
             json::array(
                 {{{"path", ""}, {"property", "localPosition.y"}, {"curve", {{"keys", keys}}}}})}};
}

} // namespace

json WithLoadingFade(json loadingScreen, const std::string& resourcesDir) {
    json& root = loadingScreen.at("objects").at(0);
    json& panel = *Child(root, "Panel");
    json& anchor = *Child(panel, "Anchor_B");
    const int fade = kFirstId + 1, scale = kFirstId + 2, clip = kFirstId + 3,
              callback = kFirstId + 4;
    // Panel and anchor are changed before "Pulse" joins the root's children below, because growing
    // that array can move its elements and leave both references dangling.
    panel["components"].push_back(
        Component(fade, "TweenAlphaTo", {{"durationSeconds", 0.49}, {"toAlpha", 0.0}}));
    anchor["components"].push_back(Component(
        scale, "TweenTransformScaleTo",
        {{"durationSeconds", 0.39}, {"toScaleX", 0.8}, {"toScaleY", 0.8}, {"toScaleZ", 1.0}}));
    root["children"].push_back({{"name", "Pulse"},
                                {"id", kFirstId + 10},
                                {"layer", 5},
                                {"components",
                                 {Component(clip, "LegacyAnimationAction",
                                            {{"clip", {{"asset", kLoadingPulseClipPath}}}})}}});
    root["components"].push_back(Component(callback, "CallbackAction", json::object()));

    // A block of the three side by side, then the callback.
    const json keys = {0, 1, 2, 3, 4};
    // The order is written from both ends: the block's nextId 4 pairs with the callback's prevId
    // 0, and the child list 1, 2, 3 with each parentId 0. A new step needs both links, a key at
    // the same position and a higher latestId.
    const json values = {
        Entry(0, 1, 0, {{"childEntryIds", {1, 2, 3}}, {"nextId", 4}}),
        Entry(1, 0, fade, {{"parentId", 0}}),
        Entry(2, 0, scale, {{"parentId", 0}}),
        Entry(3, 0, clip, {{"parentId", 0}}),
        Entry(4, 0, callback, {{"prevId", 0}}),
    };
    root["components"].push_back(Component(
        kFirstId, "ActionRunner",
        {{"description", "loading screen fade-out"},
         {"entryContainer",
          {{"rootId", 0}, {"latestId", 5}, {"entryDict", {{"keys", keys}, {"values", values}}}}}}));

    const std::string clipFile = resourcesDir + "/" + kLoadingPulseClipPath + ".anim";
    // This folder has to match the first part of kLoadingPulseClipPath, which the clip component
    // also uses, without the extension.
    io::Directory::Create(resourcesDir + "/Anim");
    io::File::WriteAllText(clipFile, LoadingPulseClip().dump(2) + "\n");
    return loadingScreen;
}

} // namespace sample
