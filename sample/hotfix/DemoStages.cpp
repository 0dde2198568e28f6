#include "sample/hotfix/DemoStage.h"

#include <array>

std::span<const DemoStage> DemoStages() {
    // One line per stage; each stage lives in a file of its own.
    static constexpr std::array stages{
        DemoStage{"hand-over", &HandOverStage},
        DemoStage{"asset road", &AssetRoadStage},
        DemoStage{"on-demand bundle", &OnDemandBundleStage},
        DemoStage{"asset items", &AssetItemsStage},
        DemoStage{"lua", &LuaStage},
        DemoStage{"window", &DemoWindowStage},
        DemoStage{"loading-fade", &LoadingFadeStage},
    };
    return stages;
}
