// LanguageSetting::InitializeResources: the six localisation texts, loaded through asset items
// and joined in arrival order into the UI toolkit's dictionary. It lives with the asset items
// because it loads through them (foundation sits below the asset subsystem).
#include "platform/base/StringTools.h"
#include "platform/engine/Log.h"
#include "platform/engine/Task.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/ui/Localization.h"
#include "src/assets/NormalAssetItem.h"
#include "src/foundation/LanguageSetting.h"
#include "src/foundation/UICoroutine.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using Common::NormalAssetItem;

constexpr std::size_t kTextCount = 6;
// In the order their loads start.
constexpr std::array<const char*, kTextCount> kTextNames = {
    "configlocalization",      "errorcodelocalization", "localization",
    "noviceguidelocalization", "uilabellocalization",   "customtranslation"};

std::string TextPath(const char* name) {
    return std::string("localize/text/") + name + ".u";
}

// One call's join state, shared by its six completions. Owned by the call itself while its loads
// answer at once, then by its watch task; the completions reach it weakly.
struct LocalizedTextJoin {
    LocalizedTextJoin() = default;
    LocalizedTextJoin(const LocalizedTextJoin&) = delete;
    LocalizedTextJoin& operator=(const LocalizedTextJoin&) = delete;
    // The watch can be stopped with every other task of the shared host: the call still ends
    // with its line rather than in silence.
    ~LocalizedTextJoin() {
        if (!finished) {
            EndUnarrived("wait stopped, not arrived: ");
        }
    }

    // Ends the call for the texts still out: logged by name, their loads dropped.
    void EndUnarrived(const char* why) {
        std::vector<std::string> missing;
        for (std::size_t i = 0; i < kTextCount; ++i) {
            if (items[i]) {
                missing.emplace_back(kTextNames[i]);
                items[i]->Destroy();
                items[i].reset();
            }
        }
        finished = true;
        engine::Log::Error(std::string("Localized text not installed, ") + why +
                           base::Join(missing, ", "));
    }

    // The joined texts; shared with the installed dictionary loader, which outlives the rest.
    std::shared_ptr<std::string> builder = std::make_shared<std::string>();
    std::size_t counter = 0;
    std::array<std::unique_ptr<NormalAssetItem>, kTextCount> items;
    std::vector<std::string> failed;
    // Set at the sixth completion or when the call has ended otherwise; later arrivals are
    // dropped.
    bool finished = false;
};

void Install(const std::shared_ptr<std::string>& builder) {
    engine::Log::Info("Localized text loaded succeed");
    ui::Localization::SetLoadFunction([builder](const std::string&) {
        return std::vector<std::uint8_t>(builder->begin(), builder->end());
    });
    LanguageSetting::SetDefaultLanguage();
}

void OnTextLoaded(const std::weak_ptr<LocalizedTextJoin>& weakJoin, std::size_t index) {
    const std::shared_ptr<LocalizedTextJoin> join = weakJoin.lock();
    if (!join || join->finished || !join->items[index]) {
        return; // the call is over; the item's end gives the handle back
    }
    std::unique_ptr<NormalAssetItem> item = std::move(join->items[index]);
    if (const auto text = item->AssetObj.As<engine::TextAsset>()) {
        join->builder->append(text->GetText());
    } else {
        engine::Log::Error("Load localized text failed: " + TextPath(kTextNames[index]));
        join->failed.emplace_back(kTextNames[index]);
    }
    item->Destroy();
    item.reset();

    if (++join->counter < kTextCount) {
        return;
    }
    join->finished = true;
    if (!join->failed.empty()) {
        engine::Log::Error("Localized text not installed, failed: " +
                           base::Join(join->failed, ", "));
        return;
    }
    Install(join->builder);
}

// Ends a call whose texts have not all arrived in time: logs the missing ones and drops their
// loads, so that nothing partial is installed and a later call starts afresh.
engine::Task WatchLocalizedTexts(std::shared_ptr<LocalizedTextJoin> join) {
    float waited = 0.0f;
    while (!join->finished) {
        if (waited >= LanguageSetting::LocalizedTextTimeOut) {
            join->EndUnarrived("not arrived: ");
            co_return;
        }
        co_await engine::NextFrame();
        waited += engine::Time::UnscaledDeltaTime();
    }
}

} // namespace

void LanguageSetting::InitializeResources() {
    auto join = std::make_shared<LocalizedTextJoin>();
    for (std::size_t i = 0; i < kTextCount; ++i) {
        join->items[i] = std::make_unique<NormalAssetItem>(TextPath(kTextNames[i]));
    }
    const std::weak_ptr<LocalizedTextJoin> weakJoin = join;
    for (std::size_t i = 0; i < kTextCount; ++i) {
        join->items[i]->Load([weakJoin, i] { OnTextLoaded(weakJoin, i); });
    }
    if (!join->finished) {
        Modules::UI::UICoroutine::uiCoroutine()->StartTask(WatchLocalizedTexts(join));
    }
}
