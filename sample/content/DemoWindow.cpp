/*
 * Describes the demo window as a JSON object tree and supplies the bundle with its picture. The
 * tree is built from the inside out: the tweens on the frame come first, then the runners that
 * refer to them by id, and last the window component that refers to the runners. One id source
 * serves the whole tree, which lets these references cross from one object to another.
 */
#include "sample/content/DemoWindow.h"

#include "sample/content/Backgrounds.h"
#include "sample/content/ObjectTreeJson.h"

namespace sample {
namespace {

using nlohmann::json;

// A runner playing the given tweens side by side (a block of one-tween chains).
json Runner(const std::vector<int>& tweens) {
    // Entry 0 is the block and tween i gets entry i + 1; keys and values must stay in the same
    // order. For two tweens the block lists children 1 and 2, and latestId becomes 3, one above
    // the last id used.
    json keys = json::array({0});
    json values = json::array({{{"id", 0}, {"entryType", 1}, {"childEntryIds", json::array()}}});
    for (std::size_t i = 0; i < tweens.size(); ++i) {
        const int id = static_cast<int>(i) + 1;
        keys.push_back(id);
        values[0]["childEntryIds"].push_back(id);
        values.push_back({{"id", id}, {"parentId", 0}, {"primaryAction", Ref(tweens[i])}});
    }
    return {{"entryContainer",
             {{"rootId", 0},
              {"latestId", static_cast<int>(tweens.size()) + 1},
              {"entryDict", {{"keys", keys}, {"values", values}}}}}};
}

} // namespace

json DemoWindowTemplate() {
    TreeIds ids;
    TreeObject root(ids, "DemoWindow", kUiLayer);
    TreeObject frame(ids, "Frame", kUiLayer);
    // The frame starts at half size and with alpha 0, the state from which the show tweens bring
    // it to full size and full alpha.
    frame.SetTransform("localScale", {{"x", 0.5}, {"y", 0.5}, {"z", 1}});
    frame.AddComponent(ids, "UISprite",
                       {{"width", 640},
                        {"height", 360},
                        {"depth", 30},
                        {"color", {{"r", 1}, {"g", 1}, {"b", 1}, {"a", 0}}}});
    // Durations off the 0.02 s frame grid, so that finishing steps never hang on rounding.
    const int grow = frame.AddComponent(
        ids, "TweenTransformScaleTo",
        {{"durationSeconds", 0.29}, {"toScaleX", 1}, {"toScaleY", 1}, {"toScaleZ", 1}});
    const int fadeIn =
        frame.AddComponent(ids, "TweenAlphaTo", {{"durationSeconds", 0.29}, {"toAlpha", 1}});
    // 0.19 s is 9.5 steps of 0.02 s, so the end falls clearly between two steps, as 0.29 s does at
    // 14.5.
    const int fadeOut =
        frame.AddComponent(ids, "TweenAlphaTo", {{"durationSeconds", 0.19}, {"toAlpha", 0}});
    TreeObject picture(ids, "Picture", kUiLayer);
    picture.AddComponent(ids, "UITextureExAot", {{"width", 320}, {"height", 180}, {"depth", 31}});
    frame.AddChild(std::move(picture));
    // The frame is moved away here, so its components and its picture must already be in place.
    // The tween ids are plain numbers kept outside it and stay usable for the runners.
    root.AddChild(std::move(frame));

    TreeObject show(ids, "ShowAnim", kUiLayer);
    const int showRunner = show.AddComponent(ids, "ActionRunner", Runner({grow, fadeIn}));
    root.AddChild(std::move(show));
    TreeObject hide(ids, "HideAnim", kUiLayer);
    const int hideRunner = hide.AddComponent(ids, "ActionRunner", Runner({fadeOut}));
    root.AddChild(std::move(hide));

    root.AddComponent(ids, "BackAndForthWindow",
                      {{"m_showAnim", Ref(showRunner)},
                       {"m_hideAnim", Ref(hideRunner)},
                       {"m_showOnEnable", true}});
    root.AddComponent(ids, "ConsoleToSceen");
    return TreeDocument({root});
}

NamedBundle DemoWindowPictureBundle() {
    return {"sample/window", {{"Image/UI_BG/window_bg.png", BackgroundPng(2, 1)}}};
}

} // namespace sample
