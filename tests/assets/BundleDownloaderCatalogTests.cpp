// The downloader's catalog: the list and journal readers, the version and list comparison, the
// persisted list text, the server-name rule, and the journal and full list writes on real files.
#include "platform/base/Errors.h"
#include "platform/engine/Application.h"
#include "platform/io/File.h"
#include "src/assets/BundleLoader.h"
#include "tests/assets/DownloaderProbe.h"
#include "tests/assets/DownloaderWorld.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using Common::BundleDownloaderProbe;
using Probe = BundleDownloaderProbe;
using State = Probe::BundleState;

namespace {

struct Entry {
    std::string name;
    std::string hash;
    std::int32_t length;
    bool downloadWhenUse;
};

std::vector<Entry> Entries(const Probe::BundleList& list) {
    std::vector<Entry> out;
    for (const auto& item : list)
        out.push_back({item->Name, item->Hash, item->Length, item->DownloadWhenUse});
    return out;
}

bool operator==(const Entry& a, const Entry& b) {
    return a.name == b.name && a.hash == b.hash && a.length == b.length &&
           a.downloadWhenUse == b.downloadWhenUse;
}

void PrintTo(const Entry& e, std::ostream* os) {
    *os << "{" << e.name << ", " << e.hash << ", " << e.length << ", " << e.downloadWhenUse << "}";
}

} // namespace

TEST(BundleDownloaderCatalog, ServerListRecords) {
    struct Case {
        const char* text;
        std::vector<Entry> expected;
    };
    const Case cases[] = {
        // An empty field does not hold its place: the hash moves up, the length is gone.
        {"a,,5,0;", {{"a", "5", 102400, false}}},
        {"a,h;", {{"a", "h", 102400, false}}},
        {",h,1,1;", {{"h", "1", 1, false}}},
        {"a,h,42,1;b,g,7,0;", {{"a", "h", 42, false}, {"b", "g", 7, true}}},
        {"a,h, 42 ,1;a,h,+7,0;", {{"a", "h", 42, false}, {"a", "h", 7, true}}},
        {"a,h,-5,1;b,h,0,1;c,h,x9,1;d,h,99999999999,1;",
         {{"a", "h", 102400, false},
          {"b", "h", 102400, false},
          {"c", "h", 102400, false},
          {"d", "h", 102400, false}}},
        // Only exactly "0" means fetched when used.
        {"a,h,1, 0;b,h,1,00;", {{"a", "h", 1, false}, {"b", "h", 1, false}}},
        // Line breaks belong to the names; one after the last record, or a field of white space
        // only, is no entry and holds no place.
        {"a,h,1,1;\nb,h,2,0;\n", {{"a", "h", 1, false}, {"\nb", "h", 2, true}}},
        {"a,h,1,1;\r\n", {{"a", "h", 1, false}}},
        {"a, ,h,3,0;\t;", {{"a", "h", 3, true}}},
        {",,,;;;", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Entries(Probe::ReadNet(c.text)), c.expected) << c.text;

    // A later record of the same name wins in the map; both stay in the list.
    Probe::BundleMap map;
    const auto list = Probe::ReadNet("a,h1,1,1;a,h2,2,1;", &map);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(map.at("a")->Hash, "h2");
    EXPECT_EQ(list[0]->State, State::None);
}

TEST(BundleDownloaderCatalog, PackageAndPersistedListRecords) {
    // Local-asset lists: no length, present when the type is exactly "1".
    const auto stream = Probe::ReadStream("a,h,5,1;b,h,5,0;c,h;");
    ASSERT_EQ(stream.size(), 3u);
    EXPECT_EQ(stream[0]->State, State::NoChange);
    EXPECT_EQ(stream[0]->Length, 102400);
    EXPECT_EQ(stream[1]->State, State::DownloadWhenUse);
    EXPECT_EQ(stream[2]->State, State::DownloadWhenUse);

    // Persisted lists: flag "1" present; "0" present only when journalled, then with its hash.
    Probe::BundleMap journal;
    journal["b"] = Probe::MakeItem("b", "new", State::None);
    const auto local = Probe::ReadLocal("a,x,1;b,?,0;c,y,0;", journal);
    ASSERT_EQ(local.size(), 3u);
    EXPECT_EQ(local[0]->State, State::NoChange);
    EXPECT_EQ(local[1]->State, State::NoChange);
    EXPECT_EQ(local[1]->Hash, "new");
    EXPECT_EQ(local[2]->State, State::DownloadWhenUse);
    EXPECT_EQ(local[2]->Hash, "y");
}

TEST(BundleDownloaderCatalog, CompareVersion) {
    struct Case {
        const char* net;
        const char* local;
        std::array<bool, 3> fetch;
    };
    const Case cases[] = {
        {"1.2.3", "1.2.4", {false, false, true}},   {"1.2.3", "", {true, true, true}},
        {"1.2.3", "1.2", {false, false, true}},     {"1.02.3", "1.2.3", {false, true, false}},
        {"1.2.3", "1.2.3", {false, false, false}},  {"1..2.3", "1.2.3.9", {false, false, false}},
        {"1.2.3\n", "1.2.3", {false, false, true}}, {"1.2", "", {true, true, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Probe::CompareVersion(c.net, c.local), c.fetch) << c.net << " / " << c.local;
    EXPECT_THROW(Probe::CompareVersion("1.2", "1.2.3"), engine::ArgumentException);
}

TEST(BundleDownloaderCatalog, MarkBundlesGivesEveryEntryItsState) {
    Probe::BundleMap journal;
    journal["w"] = Probe::MakeItem("w", "h", State::None);
    const std::string persisted = "dn,h,1;dd,h,0;dx,h,0;bz,h,0;bm,old,1;w,?,0;v,?,0;gone,h,1;";
    const std::string server = "dn,h,1,0;dd,h,1,0;dx,other,1,0;bz,h,1,1;bm,new,1,1;w,h,1,1;"
                               "v,h,1,1;added,h,1,1;fresh,h,1,0;";
    Probe::BundleMap map;
    const auto list = Probe::Mark(server, persisted, map, journal);
    const std::vector<std::pair<std::string, State>> expected = {
        {"dn", State::NoChange},        // fetched when used, present and current
        {"dd", State::DownloadWhenUse}, // fetched when used, still not present
        {"dx", State::DownloadWhenUse}, // fetched when used, changed
        {"bz", State::NoChange},        // bulk, same hash as a "0" entry
        {"bm", State::Modified},
        {"w", State::NoChange}, // was waiting, journalled with the server's hash
        {"v", State::Modified}, // was waiting, not journalled
        {"added", State::Added},
        {"fresh", State::DownloadWhenUse},
        {"gone", State::Removed},
    };
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(list[i]->Name, expected[i].first);
        EXPECT_EQ(list[i]->State, expected[i].second) << expected[i].first;
        EXPECT_EQ(map.at(expected[i].first), list[i]);
    }

    // Nothing persisted: everything is new.
    const auto fresh = Probe::Mark("a,h,1,1;b,h,1,0;", "", map, {});
    EXPECT_EQ(fresh[0]->State, State::Added);
    EXPECT_EQ(fresh[1]->State, State::DownloadWhenUse);
    try {
        Probe::Mark("", persisted, map, journal);
        ADD_FAILURE() << "an empty server list was compared";
    } catch (const engine::ArgumentException& e) {
        EXPECT_EQ(e.ParamName(), "netListContent");
    }
}

TEST(BundleDownloaderCatalog, PersistedListText) {
    const Probe::BundleList items = {
        Probe::MakeItem("a", "h", State::Added),
        Probe::MakeItem("b", "h", State::Removed),
        Probe::MakeItem("c", "x", State::NoChange),
        Probe::MakeItem("d", "y", State::DownloadWhenUse),
        Probe::MakeItem("e", "h", State::Modified),
    };
    EXPECT_EQ(Probe::ListText(items), "a,?,0;c,x,1;d,y,0;e,?,0;");

    struct Case {
        State state;
        const char* message;
    };
    const Case failures[] = {
        {State::None, "Unexptected bundle state, bundle: z, state: None"},
        {static_cast<State>(9), "Unknown state: 9"},
    };
    for (const Case& c : failures) {
        try {
            Probe::ListText(
                {Probe::MakeItem("a", "h", State::NoChange), Probe::MakeItem("z", "h", c.state)});
            ADD_FAILURE() << c.message;
        } catch (const engine::InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(BundleDownloaderCatalog, ListSizes) {
    EXPECT_EQ(Probe::ListInfo("100;20;3", {true, false, true}), 103u);
    EXPECT_EQ(Probe::ListInfo("100;x;3;", {true, true, true}), 103u); // unparsable counts 0
    EXPECT_EQ(Probe::ListInfo(";;", {true, true, true}), 0u);
    EXPECT_THROW(Probe::ListInfo("1;2;3;4", {true, true, true}), engine::FormatException);
    // The line break after the last entry is no entry.
    EXPECT_EQ(Probe::ListInfo("1;2;3;\r\n", {true, true, true}), 6u);
}

TEST(BundleDownloaderCatalog, ServerNamesStayInsideTheBundleFolder) {
    for (const char* name : {"a", "ui/window_001", "a/b/c.bundle", "\nb", "a..b", ".hidden"})
        EXPECT_TRUE(Probe::IsSafe(name)) << name;
    const std::string withNul("a\0b", 3);
    for (std::string_view name :
         {std::string_view(""), std::string_view("/etc/passwd"), std::string_view("../x"),
          std::string_view("a/../../x"), std::string_view("a/.."), std::string_view("./a"),
          std::string_view("a\\b"), std::string_view("C:x"), std::string_view("a/"),
          std::string_view(withNul), std::string_view("version.dat"), std::string_view("main.dat"),
          std::string_view("finishedbundles.dat"), std::string_view("playerprefs.json"),
          std::string_view("listcheck.dat"),
          // Files and folders the launcher and the code-bundle cache keep in the same folder.
          std::string_view("bgVersion.dat"), std::string_view("bg_loading_2"),
          std::string_view("BundleCache/3f2a/1.bundle")})
        EXPECT_FALSE(Probe::IsSafe(name)) << name;
}

namespace {

struct CatalogFiles : ::testing::Test {
    void SetUp() override {
        engine::Application::SetPersistentDataPath(folder.Path());
        Probe::Reset();
    }
    void TearDown() override {
        Probe::Reset();
        engine::Application::SetPersistentDataPath({});
    }
    std::string Read(const std::string& name) {
        Probe::WaitForWrites();
        const std::string path = folder / name;
        return io::File::Exists(path) ? io::File::ReadAllText(path) : std::string("<none>");
    }
    testsupport::TempFolder folder;
};

} // namespace

TEST_F(CatalogFiles, JournalThenListsInFullAfterTheLimit) {
    // An empty journal writes nothing and leaves the file there.
    folder.Write("finishedbundles.dat", "old,h;");
    Probe::WriteJournal();
    EXPECT_EQ(Read("finishedbundles.dat"), "old,h;");

    Probe::BundleList main;
    for (int i = 0; i < 302; ++i)
        main.push_back(
            Probe::MakeItem("b" + std::to_string(i), "h" + std::to_string(i), State::Added));
    Probe::SetList(0, main);
    Probe::SetList(1, {Probe::MakeItem("art", "a", State::DownloadWhenUse)});
    Probe::SetList(2, {});
    for (int i = 0; i < 300; ++i)
        Probe::Book(main[i]);
    EXPECT_EQ(Probe::JournalSize(), 300u);
    const std::string journal = Read("finishedbundles.dat");
    EXPECT_TRUE(journal.starts_with("b0,h0;b1,h1;")) << journal;
    EXPECT_TRUE(journal.ends_with("b299,h299;"));
    EXPECT_EQ(Read("main.dat"), "<none>");
    // Read back, the journal marks its bundles present.
    EXPECT_EQ(Probe::ReadJournal().size(), 300u);

    Probe::Book(main[300]); // the 301st: the lists in full, the journal gone
    EXPECT_EQ(Read("finishedbundles.dat"), "<none>");
    EXPECT_EQ(Probe::JournalSize(), 0u);
    const std::string lists = Read("main.dat");
    EXPECT_TRUE(lists.starts_with("b0,h0,1;")) << lists.substr(0, 40);
    EXPECT_TRUE(lists.ends_with("b300,h300,1;b301,?,0;")) << lists.substr(lists.size() - 40);
    EXPECT_EQ(Read("art.dat"), "art,a,0;");
    EXPECT_EQ(Read("music.dat"), "");

    Probe::Book(main[301]); // a new journal
    EXPECT_EQ(Read("finishedbundles.dat"), "b301,h301;");
}

TEST_F(CatalogFiles, NeedDownloadFollowsTheStyle) {
    const auto whenUsed = Probe::MakeItem("a", "h", State::DownloadWhenUse);
    const auto present = Probe::MakeItem("b", "h", State::NoChange);
    Probe::SetList(0, {whenUsed, present});
    EXPECT_FALSE(whenUsed->NeedDownload());
    Probe::SetStyle(Common::BundleDownloader::DownloadStyle::ForceCheckAndDownloadAll);
    EXPECT_TRUE(whenUsed->NeedDownload());
    EXPECT_FALSE(present->NeedDownload());
    EXPECT_TRUE(Probe::MakeItem("c", "h", State::Added)->NeedDownload());
}

TEST_F(CatalogFiles, AJournalThatDoesNotReadWholeCountsAsMissing) {
    struct Case {
        const char* text;
        std::size_t entries;
    };
    const Case cases[] = {
        {"a,h1;b,h2;", 2},
        {"a,h1;b,h2", 0}, // cut inside the last hash: that hash would be booked
                          // as present
        {"a,h1;b,", 0},
        {"a,h1;b;", 0},
        {"a,h1;\x01\x02\xff;", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        folder.Write("finishedbundles.dat", c.text);
        EXPECT_EQ(Probe::ReadJournal().size(), c.entries) << c.text;
    }
}

TEST_F(CatalogFiles, AFailedFullListWriteKeepsTheJournal) {
    const Probe::BundleList main = {Probe::MakeItem("b0", "h0", State::Added),
                                    Probe::MakeItem("b1", "h1", State::Added),
                                    Probe::MakeItem("b2", "h2", State::Added)};
    Probe::SetList(0, main);
    Probe::SetList(1, {});
    Probe::SetList(2, {});
    Probe::Book(main[0]);
    Probe::Book(main[1]);
    EXPECT_EQ(Read("finishedbundles.dat"), "b0,h0;b1,h1;");

    // A folder where the list must go: the full write fails, and says nothing of a deletion.
    io::Directory::Create(folder / "main.dat");
    engine::Log::DeliverQueued(); // lines of earlier writes, before the log is watched
    downloadertest::Lines log;
    const auto ticket = Probe::WriteAllLists();
    Probe::WaitForWrites();
    EXPECT_NE(Common::CatalogWriter::ErrorOf(ticket), "");
    EXPECT_EQ(Read("finishedbundles.dat"), "b0,h0;b1,h1;");
    engine::Log::DeliverQueued(); // lines of the writer's thread
    EXPECT_FALSE(log.Has("Delete file: finishedbundles.dat"));
    EXPECT_FALSE(log.Has("Write all list file, progress: "));

    // The next bundle keeps the ones before it, so a restart still knows all three.
    Probe::Book(main[2]);
    EXPECT_EQ(Read("finishedbundles.dat"), "b0,h0;b1,h1;b2,h2;");
    EXPECT_EQ(Probe::ReadJournal().size(), 3u);

    // Once a full write lands it logs, the journal goes and the lists record the bundles.
    io::Directory::DeleteRecursive(folder / "main.dat");
    Probe::WriteAllLists();
    EXPECT_EQ(Read("main.dat"), "b0,h0,1;b1,h1,1;b2,h2,1;");
    EXPECT_EQ(Read("finishedbundles.dat"), "<none>");
    EXPECT_EQ(Probe::JournalSize(), 0u);
    engine::Log::DeliverQueued();
    EXPECT_TRUE(log.Has("Delete file: finishedbundles.dat"));
}
