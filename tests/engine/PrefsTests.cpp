// The preference store on real temporary folders: values survive a restart (a new store on the
// same folder) only when saved, kinds do not mix, the file is read lazily, damaged files are kept
// aside with an error, and the application's store follows the persistent data folder.
#include "platform/base/Errors.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/io/File.h"
#include "tests/engine/EngineTestSupport.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(Prefs, SavedValuesSurviveARestart) {
    enginetest::TempFolder folder;
    {
        PreferenceStore store(folder.Path());
        store.SetString("Swaymark_Language", "中文 \"English\"");
        store.SetString("Empty", "");
        store.SetInt("Count", -42);
        store.SetFloat("Volume", 0.8f);
        // JSON has no number for infinity, so the store needs a form of its own to bring this
        // value back.
        store.SetFloat("Odd", -INFINITY);
        store.SetString("Replaced", "text");
        store.SetInt("Replaced", 7); // a key holds one value of one kind
        store.Save();
        // Set after the last Save, and the store then goes out of scope. Its end must not write
        // the file, or this key would turn up below.
        store.SetString("NotSaved", "lost");
    }
    PreferenceStore store(folder.Path());
    EXPECT_EQ(store.GetString("Swaymark_Language"), "中文 \"English\"");
    EXPECT_TRUE(store.HasKey("Empty"));
    // A stored empty string is a value, so the given default is not used.
    EXPECT_EQ(store.GetString("Empty", "default"), "");
    EXPECT_EQ(store.GetInt("Count"), -42);
    // Compared exactly, not nearly: the written form has to keep enough digits to give back the
    // same float.
    EXPECT_EQ(store.GetFloat("Volume"), 0.8f);
    EXPECT_EQ(store.GetFloat("Odd"), -INFINITY);
    EXPECT_EQ(store.GetInt("Replaced"), 7);
    EXPECT_FALSE(store.HasKey("NotSaved"));
    // Another kind than the stored one reads as the default.
    EXPECT_EQ(store.GetString("Count", "none"), "none");
    // The default is -1 so that a stored 0.8 cut down to 0 could not pass for it.
    EXPECT_EQ(store.GetInt("Volume", -1), -1);
    EXPECT_EQ(store.GetString("Missing"), "");
}

TEST(Prefs, DeletionsLastOnlyOnceSaved) {
    enginetest::TempFolder folder;
    {
        PreferenceStore store(folder.Path());
        store.SetString("a", "1");
        store.SetString("b", "2");
        store.Save();
        store.DeleteKey("a");
        EXPECT_FALSE(store.HasKey("a"));
    }
    {
        PreferenceStore store(folder.Path());
        EXPECT_TRUE(store.HasKey("a")); // the deletion was not saved
        store.DeleteKey("a");
        store.Save();
    }
    {
        PreferenceStore store(folder.Path());
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetString("b"), "2");
        store.DeleteAll();
        // Clearing the store counts as a change like any other. The file still holds "b" until
        // Save runs.
        EXPECT_TRUE(store.HasUnsavedChanges());
        store.Save();
        EXPECT_FALSE(store.HasUnsavedChanges());
    }
    EXPECT_FALSE(PreferenceStore(folder.Path()).HasKey("b"));
}

TEST(Prefs, TheFileIsReadOnFirstUse) {
    enginetest::TempFolder folder;
    // The constructor must not read anything: a store that did would find no file here and miss
    // the values written next.
    PreferenceStore store(folder / "later");
    // Written after the store was made, before its first use.
    folder.Write("later/playerprefs.json", R"({"strings": {"Accounts": "[]"}, "ints": {"n": 3}})");
    EXPECT_EQ(store.GetString("Accounts"), "[]");
    EXPECT_EQ(store.GetInt("n"), 3);
}

TEST(Prefs, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    // In order: JSON that breaks off, a list at the top level, a number among the strings, three
    // integers outside 32 bits, and a list where the floats' object belongs. 18446744073709551615
    // is the largest unsigned 64-bit number, and cutting it to 32 bits would quietly give -1. One
    // bad entry rejects the whole file.
    for (const char* content :
         {"{\"strings\": ", "[1, 2]", R"({"strings": {"a": 1}})", R"({"ints": {"a": 3000000000}})",
          R"({"ints": {"a": 18446744073709551615}})", R"({"ints": {"a": -3000000000}})",
          R"({"floats": []})"}) {
        enginetest::TempFolder folder;
        const std::string path = folder.Write("playerprefs.json", content);
        // In place before the store is first used, since the error is logged when the file is
        // read, not when the store is made.
        enginetest::LogCapture errors({LogType::Error});
        PreferenceStore store(folder.Path());
        // This first question triggers the read, which moves the damaged file aside and logs the
        // one error.
        EXPECT_FALSE(store.HasKey("a")) << content;
        ASSERT_EQ(errors.lines.size(), 1u) << content;
        EXPECT_NE(errors.lines[0].find(path), std::string::npos) << errors.lines[0];
        EXPECT_EQ(io::File::ReadAllText(path + ".corrupt"), content);
        store.SetString("a", "fresh");
        store.Save();
        EXPECT_EQ(PreferenceStore(folder.Path()).GetString("a"), "fresh");
        // Saving the new values writes only the normal file, so the copy set aside still holds the
        // damaged text.
        EXPECT_EQ(io::File::ReadAllText(path + ".corrupt"), content);
    }
}

TEST(Prefs, SaveCreatesTheFolderAndReportsWhatItCannotWrite) {
    enginetest::TempFolder folder;
    PreferenceStore nested(folder / "a/b");
    nested.SetInt("x", 1);
    nested.Save();
    EXPECT_TRUE(io::File::Exists(folder / "a/b/playerprefs.json"));

    // An ordinary file takes the name the folder needs, so the folder can't be created and Save
    // has to fail.
    folder.Write("file", "a file where the folder should be");
    PreferenceStore blocked(folder / "file");
    blocked.SetInt("x", 1);
    EXPECT_THROW(blocked.Save(), IOException);
    // A failed save keeps the changes marked as unsaved, so a later Save can still write them.
    EXPECT_TRUE(blocked.HasUnsavedChanges());
}

TEST(Prefs, TheApplicationStoreFollowsThePersistentFolder) {
    enginetest::TempFolder first;
    enginetest::TempFolder second;
    Application::SetPersistentDataPath(first.Path());
    PlayerPrefs::SetString("FloorGlow.App.Version", "1.2.3");
    PlayerPrefs::Save();
    EXPECT_TRUE(io::File::Exists(first / PreferenceStore::kFileName));

    Application::SetPersistentDataPath(second.Path());
    // The first folder's value was saved but must not show here, since a change of path means a
    // different store and not a copy of the old one.
    EXPECT_FALSE(PlayerPrefs::HasKey("FloorGlow.App.Version"));
    {
        enginetest::LogCapture warnings;
        PlayerPrefs::SetInt("unsaved", 1);
        // Moving away with an unsaved change drops that change with a warning. It is neither
        // written to the second folder nor carried to the first.
        Application::SetPersistentDataPath(first.Path());
        EXPECT_EQ(PlayerPrefs::GetString("FloorGlow.App.Version"), "1.2.3");
        EXPECT_TRUE(warnings.Contains("unsaved preferences are dropped"));
    }
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    // The path is shared by the whole process. Without this reset, later tests would go on using
    // this test's temporary folder.
    Application::ResetToDefaults();
}

} // namespace
