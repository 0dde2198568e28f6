/*
 * Tests how a bundle's signature is built and checked, from the manifest text up to verification
 * in the background. A throwaway key pair signs the manifest of a small bundle, the result is
 * altered in memory, zipped or loaded through the engine, and Verify must accept it or refuse it
 * with a telling reason. The helpers carry entries between the owned form the tests edit, the
 * views that BuildManifest and Verify take, and the string pairs that MakeZip takes. Signing comes
 * before any alteration, so a refusal can be traced to the change made.
 */
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Player.h"
#include "platform/io/File.h"
#include "platform/io/ZipArchive.h"
#include "src/assets/BundleSignature.h"
#include "tests/io/TestFiles.h"
#include "tests/support/HostileZips.h"
#include "tests/support/TestPublisher.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

struct OwnedEntry {
    std::string name;
    Bytes bytes;
};

// Keeps the order of the entries, so a test can show that order does not matter to the signature.
// Pass a list that outlives the use of the views.
std::vector<Common::BundleEntryView> Views(const std::vector<OwnedEntry>& entries) {
    std::vector<Common::BundleEntryView> views;
    for (const OwnedEntry& e : entries) {
        views.push_back({e.name, e.bytes});
    }
    return views;
}

// A publisher key pair made afresh for each test, as the content builder makes one per build.
class Publisher : public testsupport::TestPublisher {
public:
    // Appends "bundle.sig" over the manifest of the given entries.
    std::vector<OwnedEntry> Signed(std::vector<OwnedEntry> entries) const {
        // The manifest is built before the signature entry exists, and BuildManifest leaves an
        // entry of that name out anyway, so signing and verifying work on the same text. The
        // signature goes last, and the tests rely on that when they reach it with back() or drop
        // it with pop_back().
        const Bytes signature = Sign(Common::BuildManifest(Views(entries)));
        entries.push_back({"bundle.sig", signature});
        return entries;
    }
};

// Index 0 is the code entry and index 1 the prefab; the altering cases address them by these
// positions. The explicit length of 7 keeps the bytes after the embedded zero, and the literal is
// split after \x7f because the E that follows would otherwise be read as another hex digit.
std::vector<OwnedEntry> CodeBundle() {
    return {{"HotFix.dll.bytes", ToBytes(std::string("\x7f"
                                                     "ELF\0\1\2",
                                                     7))},
            {"GameCore.prefab", ToBytes(R"({"name":"GameCore"})")}};
}

TEST(BundleSignatureTests, ManifestListsEntriesByNameBytewiseWithTheirSha256) {
    // Given out of order on purpose. By first byte the names sort as B (0x42), a/x.txt (0x61), b
    // (0x62) and the accented name (0xc3), which would come out differently under a case-blind or
    // signed-char comparison.
    const std::vector<OwnedEntry> entries = {
        {"b", ToBytes("abc")},
        {"\xc3\xa9t\xc3\xa9", {}}, // UTF-8 "été": its lead byte sorts after every ASCII name
        {"bundle.sig", ToBytes("left out")},
        {"B", ToBytes("")},
        {"a/x.txt", ToBytes("abc")},
    };
    // The SHA-256 digests of no bytes and of "abc". A manifest line is the 64 digits, two spaces,
    // the name and a line feed, the last line included.
    const std::string empty = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    const std::string abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    EXPECT_EQ(Common::BuildManifest(Views(entries)), empty + "  B\n" + abc + "  a/x.txt\n" + abc +
                                                         "  b\n" + empty + "  \xc3\xa9t\xc3\xa9\n");
    EXPECT_EQ(Common::BuildManifest(std::span<const Common::BundleEntryView>{}), "");
}

TEST(BundleSignatureTests, OnlyTheUnalteredBundleUnderThePublishersKeyVerifies) {
    const Publisher publisher;
    const Publisher stranger;
    struct Case {
        const char* what;
        std::function<void(std::vector<OwnedEntry>&)> alter;
        std::string key; // empty: the publisher's key
        bool verifies;
        const char* errorPart;
    };
    // Each alteration runs on a bundle that is already signed. The words UPPER, STRANGER and NONE
    // are picked out by the loop below; other non-empty text, such as "abcd", is used as the key
    // itself.
    const std::vector<Case> cases = {
        {"as signed", [](auto&) {}, "", true, ""},
        {"entries in another order", [](auto& e) { std::swap(e[0], e[1]); }, "", true, ""},
        {"key in capitals", [](auto&) {}, "UPPER", true, ""},
        {"one byte of an entry changed", [](auto& e) { e[0].bytes[1] ^= 1; }, "", false,
         "does not match"},
        {"an entry renamed", [](auto& e) { e[1].name = "GameCore2.prefab"; }, "", false,
         "does not match"},
        {"an entry added",
         [](auto& e) {
             e.push_back({"extra.bytes", ToBytes("x")});
         },
         "", false, "does not match"},
        {"an entry removed", [](auto& e) { e.erase(e.begin()); }, "", false, "does not match"},
        {"signature removed", [](auto& e) { e.pop_back(); }, "", false, "no signature"},
        {"signature cut short", [](auto& e) { e.back().bytes.resize(63); }, "", false,
         "63 bytes instead of 64"},
        {"signature flipped", [](auto& e) { e.back().bytes[10] ^= 0x80; }, "", false,
         "does not match"},
        {"another publisher's key", [](auto&) {}, "STRANGER", false, "does not match"},
        {"no key configured", [](auto&) {}, "NONE", false, "no code-signing public key"},
        {"key too short", [](auto&) {}, "abcd", false, "not 64 hexadecimal"},
        {"key not hex", [](auto&) {}, std::string(64, 'g'), false, "not 64 hexadecimal"},
        {"duplicate entry name",
         [](auto& e) {
             // Inserted in front, so the forged prefab comes before the signed one. The expected
             // reason names the duplicate, which means the refusal must not depend on which of the
             // two a lookup would find.
             e.insert(e.begin(), {"GameCore.prefab", ToBytes("{}")});
         },
         "", false, "two entries named \"GameCore.prefab\""},
        {"two signatures", [](auto& e) { e.push_back(e.back()); }, "", false,
         "two entries named \"bundle.sig\""},
        {"line break in a name", [](auto& e) { e[0].name += "\nx"; }, "", false, "line break"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Signed anew for each case, so that one alteration does not carry over into the next.
        std::vector<OwnedEntry> entries = publisher.Signed(CodeBundle());
        c.alter(entries);
        std::string key = publisher.PublicKeyHex();
        if (c.key == "UPPER") {
            for (char& ch : key)
                ch = static_cast<char>(std::toupper(ch));
        } else if (c.key == "STRANGER") {
            key = stranger.PublicKeyHex();
        } else if (c.key == "NONE") {
            key.clear();
        } else if (!c.key.empty()) {
            key = c.key;
        }
        // A marker rather than an empty string: it shows that a successful Verify leaves the
        // caller's error text untouched.
        std::string error = "unchanged";
        EXPECT_EQ(Common::Verify(Views(entries), key, &error), c.verifies);
        if (c.verifies) {
            EXPECT_EQ(error, "unchanged");
        } else {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        }
    }
}

TEST(BundleSignatureTests, TwoBundlesCannotShareAManifestThroughAForgedName) {
    // "a" + "b" and a single entry whose name spells the second line produce the same text; the
    // name check is what keeps the signature of the first from covering the second.
    const Publisher publisher;
    const std::vector<OwnedEntry> two =
        publisher.Signed({{"a", ToBytes("1")}, {"b", ToBytes("2")}});
    const std::string manifest = Common::BuildManifest(Views(two));
    // The first line takes 64 digits, two spaces, "a" and a line feed, 68 characters, so offset 66
    // is where its name starts. Both lines make 136 characters, and the 69 taken here are "a", the
    // line feed and the second line without its final line feed, which BuildManifest adds back.
    const std::string forgedName = manifest.substr(66, manifest.size() - 66 - 1);
    std::vector<OwnedEntry> one = {{forgedName, ToBytes("1")}, two.back()};
    // Must hold for the test to mean anything: with equal texts the reused signature fits both
    // bundles, so the refusal below cannot come from a signature mismatch.
    ASSERT_EQ(Common::BuildManifest(Views(one)), manifest);
    EXPECT_TRUE(Common::Verify(Views(two), publisher.PublicKeyHex()));
    EXPECT_FALSE(Common::Verify(Views(one), publisher.PublicKeyHex()));
}

TEST(BundleSignatureTests, ArchivesAreVerifiedOverTheEntriesTheyExpose) {
    const Publisher publisher;
    const std::vector<OwnedEntry> signedEntries = publisher.Signed(CodeBundle());
    auto zipEntries = [](const std::vector<OwnedEntry>& entries) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const OwnedEntry& e : entries) {
            out.emplace_back(e.name, std::string(e.bytes.begin(), e.bytes.end()));
        }
        return out;
    };
    testfiles::TempFolder folder;
    testfiles::MakeZip(folder / "common", zipEntries(signedEntries));
    const auto archive = io::ZipArchive::OpenFile(folder / "common", "asset bundle");
    // The archive also holds bundle.sig while CodeBundle() does not, so equal manifests show that
    // the signature entry is left out when reading from a zip too.
    EXPECT_EQ(Common::BuildManifest(*archive), Common::BuildManifest(Views(CodeBundle())));
    std::string error;
    EXPECT_TRUE(Common::Verify(*archive, publisher.PublicKeyHex(), &error)) << error;

    std::vector<OwnedEntry> tampered = signedEntries;
    // One space after the prefab's JSON leaves its meaning alone but changes its digest; the old
    // signature is kept.
    tampered[1].bytes.push_back(' ');
    testfiles::MakeZip(folder / "tampered", zipEntries(tampered));
    EXPECT_FALSE(Common::Verify(*io::ZipArchive::OpenFile(folder / "tampered", "asset bundle"),
                                publisher.PublicKeyHex(), &error));
    EXPECT_NE(error.find("does not match"), std::string::npos) << error;

    // An open asset bundle is verified over the same entries.
    engine::Player player;
    const auto bundle = engine::AssetBundle::LoadFromFile(folder / "common");
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(Common::Verify(*bundle, publisher.PublicKeyHex(), &error)) << error;
    const auto tamperedBundle = engine::AssetBundle::LoadFromFile(folder / "tampered");
    ASSERT_TRUE(tamperedBundle);
    EXPECT_FALSE(Common::Verify(*tamperedBundle, publisher.PublicKeyHex()));
}

// Archives that cannot be vouched for answer false with the reason, never an exception: damaged
// entries, and bombs, whether their sizes are recorded honestly or not; none of them inflates
// past the bound.
TEST(BundleSignatureTests, DamagedAndOversizedArchivesAreRefusedWithAReason) {
    const Publisher publisher;
    std::vector<OwnedEntry> bomb = CodeBundle();
    bomb.push_back({"padding.bytes", Bytes(4 << 20, 0)}); // deflates to a few kilobytes
    // The bomb is properly signed, padding included, so a refusal below comes from the size or the
    // damage and not from the signature.
    const std::vector<OwnedEntry> signedBomb = publisher.Signed(bomb);
    std::vector<std::pair<std::string, std::string>> entries;
    for (const OwnedEntry& e : signedBomb) {
        entries.emplace_back(e.name, std::string(e.bytes.begin(), e.bytes.end()));
    }
    testfiles::TempFolder folder;
    testfiles::MakeZip(folder / "bomb", entries);
    const std::string honest = io::File::ReadAllText(folder / "bomb");
    std::string damaged = honest;
    // In a zip's central directory record the CRC-32 sits 16 bytes after the start of the record's
    // marker. The entry's data and its local header stay as they were, so the damage shows when
    // the entry is read and checked.
    damaged[damaged.find(std::string("PK\x01\x02", 4)) + 16] ^= 0x01; // first entry's checksum

    // The bound is in bytes. The padding inflates to 4194304, which fits in 64 << 20 (67108864)
    // but is four times 1 << 20 (1048576), the figure the second reason quotes.
    const struct {
        const char* what;
        std::string zip;
        std::uint64_t bound;
        const char* reason; // nullptr: verifies
    } cases[] = {
        {"within the bound", honest, 64 << 20, nullptr},
        {"recorded past the bound", honest, 1 << 20, "more than the 1048576 allowed"},
        // libzip or the bounded read notices first, depending on the entry.
        {"claiming less than it inflates to", testsupport::WithClaimedSizes(honest, 16), 64 << 20,
         "Cannot read entry"},
        {"a damaged entry", damaged, 64 << 20, "Cannot read entry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Opening stands outside the no-throw check: these archives must all open, and the refusal
        // has to come from Verify.
        const auto archive =
            io::ZipArchive::OpenMemory(io::Bytes(c.zip.begin(), c.zip.end()), "bomb", "bundle");
        std::string error;
        bool verified = false;
        EXPECT_NO_THROW(verified =
                            Common::Verify(*archive, publisher.PublicKeyHex(), &error, c.bound));
        EXPECT_EQ(verified, c.reason == nullptr) << error;
        if (c.reason != nullptr) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
}

// The background form gives the same answers while the caller goes on, and keeps the archive
// alive after the bundle is unloaded.
TEST(BundleSignatureTests, PendingVerificationAnswersOffTheCallingThread) {
    const Publisher publisher;
    std::vector<std::pair<std::string, std::string>> entries;
    for (const OwnedEntry& e : publisher.Signed(CodeBundle())) {
        entries.emplace_back(e.name, std::string(e.bytes.begin(), e.bytes.end()));
    }
    testfiles::TempFolder folder;
    testfiles::MakeZip(folder / "common", entries);
    engine::Player player;
    for (const bool goodKey : {true, false}) {
        auto bundle = engine::AssetBundle::LoadFromFile(folder / "common");
        ASSERT_TRUE(bundle);
        // The bad key is well formed but belongs to a new pair, so the check has to get as far as
        // comparing the signature.
        const auto check = Common::PendingVerification::Start(
            *bundle, goodKey ? publisher.PublicKeyHex() : Publisher().PublicKeyHex());
        // Unloaded straight after the start, when the check may still be reading. Each pass
        // therefore loads the bundle again.
        bundle->Unload(true);
        // Polls for about two seconds at least, so a check that hangs fails the assertion below
        // instead of blocking the run.
        for (int i = 0; i < 2000 && !check.IsDone(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(check.IsDone());
        EXPECT_EQ(check.Verified(), goodKey) << check.Reason();
        EXPECT_EQ(check.Reason().empty(), goodKey) << check.Reason();
    }
}

} // namespace
