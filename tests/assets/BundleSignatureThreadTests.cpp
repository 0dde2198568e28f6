// Verifications on I/O threads while the main thread goes on and unloads the bundles they read.
// Built also under ThreadSanitizer.
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Player.h"
#include "src/assets/BundleSignature.h"
#include "tests/io/TestFiles.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(BundleSignatureThreadTests, PendingVerificationsEndWithAReasonAfterTheirBundlesAreGone) {
    testfiles::TempFolder folder;
    // There is no bundle.sig here, so no check can succeed whatever its key; the large first entry
    // gives the archive some bulk.
    testfiles::MakeZip(folder / "unsigned", {{"HotFix.dll.bytes", std::string(200'000, 'h')},
                                             {"GameCore.prefab", "{}"}});
    engine::Player player;
    // No space is reserved, so the vector relocates earlier checks as it grows, possibly while
    // their work is still running.
    std::vector<Common::PendingVerification> checks;
    for (int i = 0; i < 16; ++i) {
        auto bundle = engine::AssetBundle::LoadFromFile(folder / "unsigned");
        ASSERT_TRUE(bundle);
        // Even checks get a well-formed key and must get as far as the missing signature; odd ones
        // have no key and must stop for that reason.
        checks.push_back(
            Common::PendingVerification::Start(*bundle, i % 2 == 0 ? std::string(64, 'a') : ""));
        bundle->Unload(true);
    }
    // One deadline shared by all sixteen checks, so the whole wait stays near 20 seconds even if
    // several hang.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (const auto& check : checks) {
        while (!check.IsDone() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    for (std::size_t i = 0; i < checks.size(); ++i) {
        // Asserted first, so that the result and the reason are read from a finished check.
        ASSERT_TRUE(checks[i].IsDone()) << i;
        EXPECT_FALSE(checks[i].Verified()) << i;
        EXPECT_NE(checks[i].Reason().find(i % 2 == 0 ? "carries no signature"
                                                     : "no code-signing public key"),
                  std::string::npos)
            << checks[i].Reason();
    }
}

} // namespace
