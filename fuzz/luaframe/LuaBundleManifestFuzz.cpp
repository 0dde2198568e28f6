// Fuzz target of the Lua bundle's signature check (the bundle arrives from a server and its text
// runs as trusted code once it passes). The input describes a bundle of text assets (names drawn
// from tricky ones or taken raw, contents raw), whether the publisher signs it, and changes made
// after signing (a byte of a text or of the signature, a renamed or duplicated text, an added
// one). The check must trust the bundle exactly when its final texts are what the publisher
// signed: the same manifest and signature, the names unique and fit for a manifest. Any other
// answer, exception or sanitizer report aborts.
#include "fuzz/common/FuzzInput.h"
#include "fuzz/common/QuietLog.h"
#include "platform/engine/Player.h"
#include "platform/engine/assets/TextAsset.h"
#include "sample/content/SigningKey.h"
#include "src/assets/BundleSignature.h"
#include "src/luaframe/LuaBundleTexts.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "Lua bundle manifest fuzz: %s %s\n", what, detail.c_str());
    std::abort();
}

const char* const kNames[] = {"main.lua", "Main.lua", "util.lua", "bundle",  "bundle.sig",
                              "a\nb.lua", "",         "x.lua",    "日本.lua"};

struct Text {
    std::string name;
    std::string bytes;
};

const sample::SigningKey& Key() {
    static const sample::SigningKey key = sample::SigningKey::Generate();
    return key;
}

std::vector<std::uint8_t> ToBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// The manifest's entries: the signature asset "bundle" stands for "bundle.sig".
std::vector<Common::BundleEntryView> Views(const std::vector<Text>& texts) {
    std::vector<luaframe::LuaText> views;
    for (const Text& text : texts) {
        views.push_back(
            {text.name,
             {reinterpret_cast<const std::uint8_t*>(text.bytes.data()), text.bytes.size()}});
    }
    return luaframe::SignedViews(views);
}

bool FitForManifest(const std::vector<Common::BundleEntryView>& views) {
    std::set<std::string_view> names;
    for (const auto& view : views) {
        if (view.name.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos ||
            !names.insert(view.name).second) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    fuzz::Input in(data, size);
    std::vector<Text> texts;
    for (int count = in.Byte() % 5; count > 0; --count) {
        const std::uint8_t choice = in.Byte();
        std::string name =
            choice < 200 ? kNames[choice % std::size(kNames)] : in.Bytes(in.Byte() % 16);
        texts.push_back({std::move(name), in.Bytes(in.Byte() % 64)});
    }
    std::erase_if(texts, [](const Text& t) { return t.name == "bundle"; });
    const std::string signedManifest = Common::BuildManifest(Views(texts));
    const bool signs = in.Byte() % 4 != 0;
    std::string signature;
    if (signs) {
        const auto bytes = Key().Sign(ToBytes(signedManifest));
        signature.assign(bytes.begin(), bytes.end());
        texts.push_back({"bundle", signature});
    }
    for (int changes = in.Byte() % 3; changes > 0 && !texts.empty(); --changes) {
        Text& text = texts[in.Byte() % texts.size()];
        switch (in.Byte() % 4) {
        case 0:
            if (!text.bytes.empty()) {
                text.bytes[in.Byte() % text.bytes.size()] ^= static_cast<char>(1 + in.Byte() % 255);
            }
            break;
        case 1:
            text.name = kNames[in.Byte() % std::size(kNames)];
            break;
        case 2:
            texts.push_back(texts[in.Byte() % texts.size()]);
            break;
        default:
            texts.push_back({kNames[in.Byte() % std::size(kNames)], in.Bytes(8)});
            break;
        }
    }

    engine::Player player;
    std::vector<engine::ObjectPtr<engine::TextAsset>> assets;
    for (const Text& text : texts) {
        assets.push_back(
            engine::Object::CreateAsset<engine::TextAsset>(text.name, ToBytes(text.bytes)));
    }
    const luaframe::LuaBundleTexts bundle(assets, Key().PublicKeyHex());

    // Trusted exactly when the final texts are what was signed: the same manifest and the same
    // signature, under names fit for a manifest.
    const auto views = Views(texts);
    const auto signatureView =
        std::find_if(views.begin(), views.end(), [](const Common::BundleEntryView& view) {
            return view.name == Common::kBundleSignatureEntry;
        });
    const bool shouldTrust =
        signs && FitForManifest(views) && signatureView != views.end() &&
        std::string(signatureView->bytes.begin(), signatureView->bytes.end()) == signature &&
        Common::BuildManifest(views) == signedManifest;
    if (bundle.IsTrusted() != shouldTrust) {
        Fail(bundle.IsTrusted() ? "trusted a bundle the publisher did not sign as it is:"
                                : "refused a bundle as the publisher signed it:",
             bundle.Refusal());
    }
    if (!bundle.IsTrusted() && bundle.Refusal().empty()) {
        Fail("refused without a reason");
    }
    for (const Text& text : texts) {
        if (bundle.Find(text.name) && !bundle.IsTrusted()) {
            Fail("a refused bundle gives a text");
        }
    }
    return 0;
}
