#include "sample/content/Templates.h"

#include "platform/base/StringTools.h"
#include "sample/content/ObjectTreeJson.h"

#include <array>
#include <cctype>

namespace sample {
namespace {

using nlohmann::json;

constexpr std::array<PackageEnum, 6> kChannels = {PackageEnum::Test,   PackageEnum::QA,
                                                  PackageEnum::Audit,  PackageEnum::IOS,
                                                  PackageEnum::Google, PackageEnum::Win};

// The screen the templates are laid out for (UI units).
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;

json Size(int width, int height) {
    return {{"width", width}, {"height", height}};
}

json Position(float x, float y) {
    return {{"x", x}, {"y", y}, {"z", 0}};
}

// An object with a label; `labelId`, when given, receives the label component's id.
TreeObject Label(TreeIds& ids, std::string name, std::string text, int depth,
                 int* labelId = nullptr) {
    TreeObject label(ids, std::move(name), kUiLayer);
    json fields = Size(600, 40);
    fields["text"] = std::move(text);
    fields["depth"] = depth;
    const int id = label.AddComponent(ids, "UILabel", std::move(fields));
    if (labelId != nullptr) {
        *labelId = id;
    }
    return label;
}

TreeObject Sprite(TreeIds& ids, std::string name, int width, int height, int depth) {
    TreeObject sprite(ids, std::move(name), kUiLayer);
    json fields = Size(width, height);
    fields["depth"] = depth;
    sprite.AddComponent(ids, "UISprite", std::move(fields));
    return sprite;
}

} // namespace

json LoadingScreenTemplate() {
    TreeIds ids;
    TreeObject root(ids, "LoadDllUI", kUiLayer);
    TreeObject& panel = root.AddChild(TreeObject(ids, "Panel", kUiLayer));
    panel.AddComponent(ids, "UIPanel");

    TreeObject background(ids, "Background", kUiLayer);
    json texture = Size(kScreenWidth, kScreenHeight);
    texture["depth"] = 0;
    background.AddComponent(ids, "UITexture", std::move(texture));
    panel.AddChild(std::move(background));

    TreeObject anchor(ids, "Anchor_B", kUiLayer);
    anchor.SetTransform("localPosition", Position(0, -300));
    TreeObject bar(ids, "ProgressBar", kUiLayer);
    TreeObject foreground = Sprite(ids, "Foreground", 900, 24, 11);
    bar.AddChild(Sprite(ids, "Back", 900, 24, 10));
    bar.AddChild(std::move(foreground));
    bar.AddChild(Label(ids, "Label", "", 12));
    bar.AddComponent(ids, "UISlider", {{"value", 0.0}});
    anchor.AddChild(std::move(bar));
    TreeObject tips = Label(ids, "_@Tips", "", 12);
    tips.SetTransform("localPosition", Position(0, 40));
    anchor.AddChild(std::move(tips));
    panel.AddChild(std::move(anchor));

    TreeObject message(ids, "Message", kUiLayer);
    TreeObject& messagePanel = message.AddChild(TreeObject(ids, "Panel", kUiLayer));
    messagePanel.AddChild(Sprite(ids, "Frame", 640, 320, 20));
    TreeObject ok = Sprite(ids, "BtnOk", 200, 64, 21);
    ok.SetTransform("localPosition", Position(0, -100));
    ok.AddChild(Label(ids, "Label", "确定", 22));
    messagePanel.AddChild(std::move(ok));
    messagePanel.AddChild(Label(ids, "_@Content", "", 22));
    panel.AddChild(std::move(message));

    return TreeDocument({root});
}

json MessageBoxTemplate() {
    TreeIds ids;
    TreeObject root(ids, "UI_SystemMessageBox", kUiLayer);
    root.AddChild(Sprite(ids, "Frame", 640, 360, 200));
    int titleLabel = 0;
    int contentLabel = 0;
    TreeObject title = Label(ids, "Title", "", 201, &titleLabel);
    title.SetTransform("localPosition", Position(0, 140));
    TreeObject content = Label(ids, "Content", "", 201, &contentLabel);
    TreeObject confirm = Sprite(ids, "BtnConfirm", 200, 64, 201);
    confirm.SetTransform("localPosition", Position(-120, -120));
    confirm.AddChild(Label(ids, "Label", "确定", 202));
    TreeObject close = Sprite(ids, "BtnClose", 200, 64, 201);
    close.SetTransform("localPosition", Position(120, -120));
    close.AddChild(Label(ids, "Label", "关闭", 202));
    const int confirmButton = confirm.Id();
    const int closeButton = close.Id();
    root.AddChild(std::move(title));
    root.AddChild(std::move(content));
    root.AddChild(std::move(confirm));
    root.AddChild(std::move(close));
    root.AddComponent(ids, "UI_SystemMessageBoxWnd",
                      {{"m_labelTitle", Ref(titleLabel)},
                       {"m_labelContent", Ref(contentLabel)},
                       {"m_btnConfirm", Ref(confirmButton)},
                       {"m_btnClose", Ref(closeButton)}});
    return TreeDocument({root});
}

json LogConsoleTemplate() {
    TreeIds ids;
    TreeObject root(ids, "LogConsole");
    root.AddComponent(ids, "LogConsole");
    return TreeDocument({root});
}

json GameCoreTemplate() {
    TreeIds ids;
    TreeObject root(ids, "GameCore");
    root.AddComponent(ids, kGameCoreType);
    return TreeDocument({root});
}

std::string ChannelName(PackageEnum channel) {
    return PackageEnumName(channel);
}

std::string InfoPath(PackageEnum channel) {
    return "/info/" + base::ToLowerAscii(ChannelName(channel)) + ".json";
}

json PackageConfigAsset(const std::string& serverUrl) {
    json rows = json::array();
    for (PackageEnum channel : kChannels) {
        rows.push_back({{"package", static_cast<int>(channel)},
                        {"pakageName", std::string("com.floorglow.sample.") + ChannelName(channel)},
                        {"assetPath", InfoPath(channel)},
                        {"txtFtpServer", serverUrl},
                        {"ftpServer", serverUrl},
                        {"photoServer", ""},
                        {"statServer", ""},
                        {"facebookPage", ""},
                        {"facebookShareUrl", ""},
                        {"facebookShareImage", ""},
                        {"analyticsKey", ""}});
    }
    return {{"type", "PackageConfig"}, {"fields", {{"list", rows}}}};
}

json StartScene(PackageEnum channel, const std::string& publicKeyHex) {
    TreeIds ids;
    TreeObject config(ids, "GameConfig");
    config.AddComponent(ids, "GameConfig",
                        {{"m_hotPatching", true},
                         {"m_packageEnum", static_cast<int>(channel)},
                         {"m_codeSigningKey", publicKeyHex}});
    TreeObject launcher(ids, "Launcher");
    launcher.AddComponent(ids, "LoadDll");
    TreeObject uiRoot(ids, "UI Root", kUiLayer);
    uiRoot.AddComponent(ids, "UIRoot",
                        {{"manualWidth", kScreenWidth}, {"manualHeight", kScreenHeight}});
    uiRoot.AddChild(TreeObject(ids, "Camera", kUiLayer));
    return TreeDocument({config, launcher, uiRoot}, "start");
}

} // namespace sample
