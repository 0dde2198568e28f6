// Fuzz target of the asset catalog readers, whose texts come from the resource server
// ("version.dat", "listinfo.dat", the bundle lists) and from the application package (its
// bundle lists). The input is split into a server text and a persisted text; both are read as
// each kind of catalog file, the server list is compared with the persisted one, and the
// persisted list that comparison gives is written and read back. Readers may refuse a text with
// the exceptions they name; anything else aborts, and so does a written list that does not read
// back to the same names, hashes and states.
#include "platform/base/Errors.h"
#include "src/assets/BundleDownloader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace Common {

// The downloader's catalog operations are private; this is the way its own tests reach them.
struct BundleDownloaderProbe {
    using D = BundleDownloader;
    using BundleList = D::BundleList;
    using BundleMap = D::BundleMap;
    using BundleState = D::BundleState;

    [[noreturn]] static void Fail(const char* what, std::string_view detail) {
        std::fprintf(stderr, "catalog fuzz: %s: %.*s\n", what, static_cast<int>(detail.size()),
                     detail.data());
        std::abort();
    }

    static void Versions(std::string_view net, std::string_view local) {
        try {
            const auto changed = D::CompareVersion(net, local);
            if (local.empty() && !(changed[0] && changed[1] && changed[2])) {
                Fail("an empty local version left a list unchanged", net);
            }
        } catch (const engine::ArgumentException&) {
            // a server version of fewer than three parts
        }
        try {
            (void)D::OnDowloadedListInfo(net, {true, false, true});
        } catch (const engine::FormatException&) {
            // more than three entries
        }
    }

    // Every listed item is named (empty pieces are dropped, a record without any is skipped).
    static void ExpectNamed(const BundleList& list, const char* reader) {
        for (const auto& item : list) {
            if (item->Name.empty()) {
                Fail(reader, "an item without a name");
            }
        }
    }

    static void Lists(std::string_view net, std::string_view persisted) {
        BundleMap netMap;
        ExpectNamed(D::ReadNetListFile(net, &netMap), "server list");
        ExpectNamed(D::ReadStreamAssetListFile(net, nullptr), "package list");
        ExpectNamed(D::ReadLocalListFile(persisted, nullptr, netMap), "persisted list");
        if (net.empty()) {
            return; // refused by the comparison (ArgumentNullException), not compared
        }
        BundleMap marked;
        const BundleList list = D::MarkBundles(net, persisted, marked, netMap);
        std::string text;
        D::BuildListText(list, text); // every state the comparison gives can be written
        RoundTrip(list, text);
    }

    // A written list reads back item for item, Removed ones left out, when every item has a
    // name and a hash (a record missing its hash moves its flag forward; that is the format).
    static void RoundTrip(const BundleList& list, const std::string& text) {
        BundleList kept;
        for (const auto& item : list) {
            if (item->Hash.empty()) {
                return;
            }
            if (item->State != BundleState::Removed) {
                kept.push_back(item);
            }
        }
        const BundleList read = D::ReadLocalListFile(text, nullptr, {});
        if (read.size() != kept.size()) {
            Fail("a written list reads back with another count", text);
        }
        for (std::size_t i = 0; i < read.size(); ++i) {
            const auto& was = *kept[i];
            const auto& now = *read[i];
            const bool pending =
                was.State == BundleState::Added || was.State == BundleState::Modified;
            const BundleState expected = was.State == BundleState::NoChange
                                             ? BundleState::NoChange
                                             : BundleState::DownloadWhenUse;
            if (now.Name != was.Name || now.Hash != (pending ? "?" : was.Hash) ||
                now.State != expected) {
                Fail("a written list does not read back to itself", text);
            }
        }
    }
};

} // namespace Common

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte says where the server text ends and the persisted text begins.
    const std::string_view all(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t split = all.empty() ? 0 : data[0] * all.size() / 255;
    const std::string_view net = all.substr(0, split);
    const std::string_view persisted = all.substr(split);
    using Probe = Common::BundleDownloaderProbe;
    Probe::Versions(net, persisted);
    Probe::Lists(net, persisted);
    return 0;
}
