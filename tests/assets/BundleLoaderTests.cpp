// The bundle loader through the real frame loop with real bundle files: shared requests by
// lower-cased path, synchronous and asynchronous loads, failures delivered by the per-frame step,
// release to zero, cancellation, and callbacks that ask for or release bundles while delivered.
#include "platform/base/Errors.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/assets/Texture2D.h"
#include "src/assets/AssetRequestAsync.h"
#include "src/assets/AssetRequestSync.h"
#include "tests/assets/BundleLoaderTestWorld.h"
#include "tests/foundation/StartScene.h"
#include "tests/support/LogCapture.h"

#include <stdexcept>

using Common::AssetRequest;
using Common::AssetRequestAsync;
using Common::AssetRequestSync;
using Common::eAssetRequestState;

namespace {

// Drives the one loader of the process through asks, frame steps and releases, and checks what
// each holder is told and when. Ask records every answer in m_answers, where a null request stands
// for a failure or a cancellation. A synchronous success is answered inside the ask; asynchronous
// results, failures and cancellations wait for a frame step, so the number of answers before and
// after Frame is part of what is tested. Tests that call the loader directly fill m_used
// themselves, because TearDown releases only the paths listed there.
class BundleLoaderTest : public assets_test::BundleLoaderWorld {
protected:
    // Call this before asking. Without it hot patching is on, and a failed load goes through its
    // retries before it ends.
    void HotPatchingOff() { testscene::LoadStartScene(m_player, R"({"m_hotPatching": false})"); }

    // The note's text tells which copy was opened, for example "packaged ui/common" or "persistent
    // ui/common". The request must not be null; a bundle without the note gives an empty text.
    std::string NoteOf(const std::shared_ptr<AssetRequest>& request) {
        const auto note = request->Load<engine::TextAsset>("note");
        return note ? note->GetText() : "";
    }
};

TEST_F(BundleLoaderTest, AsksInAnyCaseShareOneRequestDeliveredAtOnceWhenSynchronous) {
    const auto first = Ask("UI/Common");
    ASSERT_EQ(m_answers.size(), 1u); // opened inside the call
    EXPECT_EQ(m_answers[0].request, first);
    // The second ask differs in case, in mode and in retry, yet joins the existing request: the
    // count goes from 1 to 2 and the request stays synchronous.
    const auto second = Ask("ui/common", true, true);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->RefCount, 2);
    EXPECT_EQ(first->KeyPath(), "ui/common");
    EXPECT_NE(dynamic_cast<AssetRequestSync*>(first.get()), nullptr); // the first ask's kind
    ASSERT_EQ(m_answers.size(), 2u);
    EXPECT_EQ(m_answers[1].request, first);
    EXPECT_EQ(NoteOf(first), "packaged ui/common");

    Frame(); // nothing more to deliver
    EXPECT_EQ(m_answers.size(), 2u);
    EXPECT_EQ(first->State(), eAssetRequestState::LoadedSucceed);
}

TEST_F(BundleLoaderTest, AnAsynchronousLoadIsDeliveredByTheFrameStep) {
    const auto request = Ask("music/song", true);
    EXPECT_NE(dynamic_cast<AssetRequestAsync*>(request.get()), nullptr);
    EXPECT_TRUE(m_answers.empty());
    // ASSERT rather than EXPECT, since the next line reads the first answer and would index an
    // empty vector if the frame limit ran out.
    ASSERT_TRUE(FramesUntil([&] { return !m_answers.empty(); }));
    EXPECT_EQ(m_answers[0].request, request);
    EXPECT_EQ(NoteOf(request), "packaged music/song");
    EXPECT_TRUE(request->Load<engine::Texture2D>("icon"));
    EXPECT_EQ(request->LoadAll().size(), 2u);
    // A later ask is answered at once.
    Ask("Music/Song");
    ASSERT_EQ(m_answers.size(), 2u);
    EXPECT_EQ(request->RefCount, 2);
}

// The ask passes false for async, but the shared flag overrides it. A persistent copy with its own
// marker is written first, so the note also proves that local mode read that copy and not the
// packaged one.
TEST_F(BundleLoaderTest, LocalAssetModeMakesEveryNewRequestAsynchronous) {
    GameDefineAot::AssetLoadFromLocal = true;
    m_folder.Write("persistent/ui/common", assets_test::BundleBytes("persistent ui/common"));
    const auto request = Ask("ui/common", false);
    EXPECT_NE(dynamic_cast<AssetRequestAsync*>(request.get()), nullptr);
    ASSERT_TRUE(FramesUntil([&] { return !m_answers.empty(); }));
    EXPECT_EQ(NoteOf(request), "persistent ui/common");
}

TEST_F(BundleLoaderTest, WithHotPatchingOffAFailedReadIsFinalAtOnce) {
    HotPatchingOff();
    testsupport::LogCapture log;
    // No copy of this bundle exists anywhere. Retry is asked for, yet with hot patching off the
    // count stays 0 and the first failure ends the request.
    const auto request = Ask("ui/absent", true, true);
    ASSERT_TRUE(FramesUntil([&] { return !m_answers.empty(); }));
    EXPECT_EQ(m_answers[0].request, nullptr);
    EXPECT_FALSE(m_loader.Find("ui/absent"));
    // The loader has already dropped the request; the test's own shared pointer keeps it alive, so
    // its final state can still be read.
    EXPECT_EQ(request->State(), eAssetRequestState::Dispose);
    ASSERT_EQ(log.StartingWith("Load asset failed, asset: ui/absent, exception: ").size(), 1u);
    EXPECT_EQ(log.StartingWith("Retry count").size(), 0u);
    EXPECT_EQ(log.StartingWith("Failed to download")[0].text,
              "Failed to download, hot patching: False, retry count: 0, max retry count: 3");
    EXPECT_EQ(log.StartingWith("AssetRequest url:")[0].text,
              "AssetRequest url:ui/absent fail, state:Dispose");
    EXPECT_TRUE(log.Texts(engine::LogType::Warning).empty()); // no prompt without retries
}

// Two asks make two holds. The first release, in another case, brings the count from 2 to 1 and
// leaves the texture alive; the second brings it to 0 and unloads the bundle. The icon handle does
// not keep its object alive: it turns false when the bundle goes.
TEST_F(BundleLoaderTest, TheLastReleaseUnloadsTheBundleWithItsObjects) {
    const auto request = Ask("ui/common");
    Ask("ui/common");
    Frame(); // delivered: no completion pending any more
    const auto icon = request->Load<engine::Texture2D>("icon");
    ASSERT_TRUE(icon);
    m_loader.DeleteAssetBundle("UI/COMMON");
    EXPECT_TRUE(icon);
    EXPECT_EQ(request->RefCount, 1);
    m_loader.DeleteAssetBundle("ui/common");
    EXPECT_FALSE(icon);
    EXPECT_FALSE(request->Bundle());
    EXPECT_EQ(request->State(), eAssetRequestState::Dispose);
    EXPECT_FALSE(m_loader.Find("ui/common"));
    m_loader.DeleteAssetBundle("ui/common"); // nothing held: nothing happens
    // After the unload the path starts over with a new request object and an open bundle; the
    // disposed one is not revived.
    const auto again = Ask("ui/common");
    EXPECT_NE(again, request);
    EXPECT_TRUE(again->Bundle());
}

// The release takes the request out of the cache at once but calls nobody. The callback runs in
// the next step and receives null, exactly once.
TEST_F(BundleLoaderTest, ReleasingWhileLoadingDeliversACancellation) {
    testsupport::LogCapture log;
    const auto request = Ask("music/song", true);
    m_loader.DeleteAssetBundle("music/song");
    EXPECT_FALSE(m_loader.Find("music/song"));
    EXPECT_TRUE(m_answers.empty());
    Frame();
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(m_answers[0].request, nullptr);
    EXPECT_EQ(log.StartingWith("Load Asset url:")[0].text,
              "Load Asset url:music/song cancel, state:Cancel");
    // More steps give the abandoned read a chance to come back. A late result must neither open
    // the bundle nor cause a second answer.
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_FALSE(request->Bundle()); // the abandoned read opens nothing
    EXPECT_EQ(m_answers.size(), 1u);
}

// Nested asks and releases change the loader's books while it is delivering "music/song". The
// order proves the timing: "song" comes first, "ui" inside the nested ask, and "no absent" after
// the outer callback has returned.
TEST_F(BundleLoaderTest, CallbacksMayAskForAndReleaseBundlesWhileDelivered) {
    HotPatchingOff();
    std::vector<std::string> order;
    m_used = {"music/song", "ui/common", "ui/absent"};
    m_loader.LoadAssetBundle(
        "music/song",
        [&](const std::shared_ptr<AssetRequest>& song) {
            order.push_back(song ? "song" : "no song");
            // A synchronous success is delivered inside the ask, a failure later in this step.
            m_loader.LoadAssetBundle(
                "ui/common",
                [&](const std::shared_ptr<AssetRequest>& ui) {
                    order.push_back(ui ? "ui" : "no ui");
                    // Releases the bundle from within its own delivery, while the ask that opened
                    // it has not yet returned.
                    m_loader.DeleteAssetBundle("ui/common");
                },
                false, false);
            m_loader.LoadAssetBundle(
                "ui/absent",
                [&](const std::shared_ptr<AssetRequest>& absent) {
                    order.push_back(absent ? "absent" : "no absent");
                },
                false, false);
            // Drops the only hold on the song while its callback is still running.
            m_loader.DeleteAssetBundle("music/song");
        },
        true, false);
    // The wait ends after the frame that made the first entry, yet all three are expected next.
    // The failure queued by the callback must therefore be told in that same step, not one frame
    // later.
    ASSERT_TRUE(FramesUntil([&] { return !order.empty(); }));
    EXPECT_EQ(order, (std::vector<std::string>{"song", "ui", "no absent"}));
    EXPECT_FALSE(m_loader.Find("music/song"));
    EXPECT_FALSE(m_loader.Find("ui/common"));
}

// Two callbacks wait on one request and the first throws. The error must not leave the frame step,
// and the second callback is not called, so the list holds only 1.
TEST_F(BundleLoaderTest, ACallbackErrorIsLoggedAndEndsThatDelivery) {
    testsupport::LogCapture log;
    std::vector<int> called;
    m_used = {"music/song"};
    const auto throwing = [&](const std::shared_ptr<AssetRequest>&) {
        called.push_back(1);
        throw std::runtime_error("boom");
    };
    m_loader.LoadAssetBundle("music/song", throwing, true, false);
    // Joins the request above and adds a second hold, though its callback never runs. TearDown
    // releases the path until nothing is found, so both holds are given back.
    m_loader.LoadAssetBundle(
        "music/song", [&](const std::shared_ptr<AssetRequest>&) { called.push_back(2); }, true,
        false);
    ASSERT_TRUE(FramesUntil([&] { return !called.empty(); }));
    EXPECT_EQ(called, std::vector<int>{1});
    const auto errors = log.Texts(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    // rfind from position 0 compares only the beginning, because the stack text after the prefix
    // is not fixed.
    EXPECT_EQ(errors[0].rfind("Invoke finish handle error, path: music/song, messenge: boom, "
                              "stack: ",
                              0),
              0u);
    // The loader goes on: the request is loaded and later asks are answered.
    Ask("music/song");
    EXPECT_EQ(m_answers.size(), 1u);
}

TEST_F(BundleLoaderTest, AnOlderQueuedFailureLeavesANewerRequestOfThePathAlone) {
    HotPatchingOff();
    // A synchronous failure leaves the cache inside the ask, but its callback is put off to the
    // next step. That gap lets a newer request take the same path.
    const auto older = Ask("ui/late");
    EXPECT_TRUE(m_answers.empty()); // failed, to be told at the next step
    EXPECT_FALSE(m_loader.Find("ui/late"));
    // Written to the streaming folder because that is where a synchronous load looks with hot
    // patching off.
    m_folder.Write("streaming/ui/late", assets_test::BundleBytes("arrived late"));
    const auto newer = Ask("ui/late");
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(m_answers[0].request, newer);
    Frame();
    ASSERT_EQ(m_answers.size(), 2u);
    EXPECT_EQ(m_answers[1].request, nullptr); // the older request's holder is told
    // Telling the old failure must not clear the cache entry by path alone, or the newer holder
    // would lose its loaded bundle here.
    EXPECT_EQ(m_loader.Find("ui/late"), newer);
    EXPECT_EQ(NoteOf(newer), "arrived late");
    EXPECT_EQ(older->State(), eAssetRequestState::Dispose);
}

TEST_F(BundleLoaderTest, APathOutsideTheBundleFolderIsRefusedUnread) {
    testsupport::LogCapture log;
    // A real bundle, placed beside the streaming and persistent folders. Joined to either folder,
    // "../outside" would reach it, so an open bundle would show that the path had not been
    // refused.
    m_folder.Write("outside", assets_test::BundleBytes("outside"));
    for (const char* path : {"../outside", "ui/../../outside", "ui%2f..%2f..%2foutside"}) {
        m_answers.clear();
        const auto request = Ask(path, true);
        // One step is enough even for an asynchronous ask, since a refused path has no read to
        // wait for.
        Frame();
        ASSERT_EQ(m_answers.size(), 1u) << path;
        EXPECT_EQ(m_answers[0].request, nullptr) << path;
        EXPECT_FALSE(request->Bundle());
    }
    EXPECT_EQ(log.StartingWith("Refused bundle path outside the bundle folder: ").size(), 3u);
    EXPECT_TRUE(log.StartingWith("Load asset failed").empty());
}

// Hot patching is on by default, so the persistent file is chosen because it is present, and then
// fails to open. Deleting it matters: a file left there would be chosen again by its presence,
// while without it the choice falls back to the packaged copy.
TEST_F(BundleLoaderTest, APersistentCopyThatDoesNotOpenIsNotKept) {
    const std::string damaged = m_folder.Write("persistent/ui/common", "not a bundle");
    testsupport::LogCapture log;
    Ask("ui/common");
    EXPECT_FALSE(io::File::Exists(damaged));
    EXPECT_EQ(log.StartingWith("Load asset failed, asset: ui/common").size(), 1u);
    // Without a resource server configured no retry can even start: the request still ends,
    // its retries counted up before the final line.
    EXPECT_EQ(log.StartingWith("On-demand download of ui/common not started: ").size(), 3u);
    // The counting lines are collected in log order, leaving out the download lines between them,
    // so the comparison proves that the three retries come before the final line.
    std::vector<std::string> counts;
    for (const auto& line : log.Lines()) {
        if (line.text.rfind("Retry count: ", 0) == 0 ||
            line.text.rfind("Failed to download", 0) == 0)
            counts.push_back(line.text);
    }
    EXPECT_EQ(counts, (std::vector<std::string>{
                          "Retry count: 1", "Retry count: 2", "Retry count: 3",
                          "Failed to download, hot patching: True, retry count: 3, max retry "
                          "count: 3"}));
    // All the retries have run inside the ask, as the log already shows; only telling the holder
    // is left for the step.
    Frame();
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(m_answers[0].request, nullptr);
}

// The path has two holders here: one whose failure is still queued, and one with a loaded bundle.
// A release by path is charged to the untold failure first, so the newer count stays at 1.
TEST_F(BundleLoaderTest, AReleaseBeforeAQueuedFailureIsToldLeavesTheNewerRequestItsHold) {
    HotPatchingOff();
    Ask("ui/late"); // fails at once, told at the next step
    m_folder.Write("streaming/ui/late", assets_test::BundleBytes("arrived late"));
    const auto newer = Ask("ui/late");
    ASSERT_TRUE(newer->Bundle());
    // The older request's holder gives up before it is told.
    m_loader.DeleteAssetBundle("ui/late");
    EXPECT_EQ(newer->RefCount, 1);
    EXPECT_TRUE(newer->Bundle());
    EXPECT_EQ(m_loader.Find("ui/late"), newer);
    Frame();
    // The older holder is still told null although it has already released. From then on it has no
    // hold, and the next release by path takes the newer count from 1 to 0.
    ASSERT_EQ(m_answers.size(), 2u);
    EXPECT_EQ(m_answers[1].request, nullptr);
    // Told none, the older holder holds nothing: the next release is the newer holder's.
    m_loader.DeleteAssetBundle("ui/late");
    EXPECT_FALSE(newer->Bundle());
    EXPECT_FALSE(m_loader.Find("ui/late"));
}

// Cancels through the request itself instead of by a release. The result is the same as for a
// release while loading: out of the cache at once, with null delivered by the next step.
TEST_F(BundleLoaderTest, ACancelledLoadingRequestLeavesTheCacheAndItsHolderIsTold) {
    testsupport::LogCapture log;
    const auto cancelled = Ask("music/song", true);
    cancelled->Cancel();
    EXPECT_FALSE(m_loader.Find("music/song"));
    Frame();
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(m_answers[0].request, nullptr);
    EXPECT_EQ(log.StartingWith("Load Asset url:")[0].text,
              "Load Asset url:music/song cancel, state:Cancel");
    // A later ask makes a new request, which loads and is answered.
    const auto again = Ask("music/song", true);
    EXPECT_NE(again, cancelled);
    // Waits for two answers, because the first is the cancellation already recorded.
    ASSERT_TRUE(FramesUntil([&] { return m_answers.size() == 2; }));
    EXPECT_EQ(m_answers[1].request, again);
    EXPECT_FALSE(cancelled->Bundle()); // its abandoned read opened nothing
}

// Cancelling a loaded request takes it out of the cache but not away from its two holders. The
// next ask opens a new request, so the path then has an old request with 2 holds and a new one
// with 1.
TEST_F(BundleLoaderTest, ACancelledLoadedRequestKeepsItsHoldersBundleUntilTheyRelease) {
    const auto cancelled = Ask("ui/common");
    Ask("ui/common");
    Frame();
    cancelled->Cancel();
    EXPECT_FALSE(m_loader.Find("ui/common"));
    const auto again = Ask("UI/Common");
    EXPECT_NE(again, cancelled);
    ASSERT_EQ(m_answers.size(), 3u); // answered at once, not left waiting on the cancelled one
    EXPECT_EQ(m_answers[2].request, again);
    // Its two holders give their holds back, by path and by request, and never the newer one's.
    m_loader.DeleteAssetBundle("ui/common");
    EXPECT_TRUE(cancelled->Bundle());
    m_loader.DeleteAssetBundle(cancelled);
    EXPECT_FALSE(cancelled->Bundle());
    EXPECT_EQ(again->RefCount, 1);
    EXPECT_TRUE(again->Bundle());
    m_loader.DeleteAssetBundle(cancelled); // no hold left: nothing happens
    EXPECT_EQ(again->RefCount, 1);
    Frame();
    EXPECT_EQ(m_answers.size(), 3u);
}

// Here the cancel comes from inside the delivery, when the holder has already received the
// request. That makes it a cancel of a loaded request, so the bundle stays until the holder
// releases it.
TEST_F(BundleLoaderTest, ARequestCancelledByTheHolderItWasDeliveredToKeepsItsBundle) {
    m_used = {"music/song"};
    std::shared_ptr<AssetRequest> held;
    m_loader.LoadAssetBundle(
        "music/song",
        [&](const std::shared_ptr<AssetRequest>& request) {
            held = request;
            request->Cancel();
        },
        true, false);
    ASSERT_TRUE(FramesUntil([&] { return held != nullptr; }));
    // A step after the cancel, in which a cancellation wrongly left pending would be carried out
    // and close the bundle.
    Frame();
    EXPECT_TRUE(held->Bundle()); // told of the success, its holder still holds the bundle
    EXPECT_FALSE(m_loader.Find("music/song"));
    // Released by request, since the path no longer finds it in the cache.
    m_loader.DeleteAssetBundle(held);
    EXPECT_FALSE(held->Bundle());
}

// The two paths are the UTF-8 bytes of an upper-case and a lower-case letter, and both are
// refused, so no non-ASCII key has to be lower-cased. The exception comes out of the ask itself,
// before a request exists. Find and DeleteAssetBundle do not throw for such a path; they simply
// find nothing.
TEST_F(BundleLoaderTest, ANonAsciiPathIsRefusedBeforeAnythingChanges) {
    for (const char* path : {"ui/\xC3\x84", "ui/\xC3\xA4"}) { // "ui/Ä", "ui/ä"
        EXPECT_THROW(m_loader.LoadAssetBundle(path, {}, false, false), engine::ArgumentException)
            << path;
        EXPECT_FALSE(m_loader.Find(path));
    }
    m_loader.DeleteAssetBundle("ui/\xC3\x84"); // nothing held under it: nothing happens
    Frame();
}

} // namespace
