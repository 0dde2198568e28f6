// Zip archives read from memory: entries in archive order with unsafe names hidden, and damaged
// data failing with the archive's kind and label in the message.
#include "platform/base/Errors.h"
#include "platform/io/File.h"
#include "platform/io/ZipArchive.h"
#include "tests/io/TestFiles.h"

#include <gtest/gtest.h>

using io::ZipArchive;
using testfiles::TempFolder;

namespace {

io::Bytes ZipBytes(const std::vector<std::pair<std::string, std::string>>& entries) {
    TempFolder dir;
    testfiles::MakeZip(dir / "a.zip", entries);
    return io::File::ReadAllBytes(dir / "a.zip");
}

std::string OpenError(io::Bytes bytes) {
    try {
        ZipArchive::OpenMemory(std::move(bytes), "remote/x", "asset bundle");
    } catch (const engine::IOException& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(ZipArchiveTest, MemoryArchiveListsSafeEntriesInOrder) {
    auto zip = ZipArchive::OpenMemory(ZipBytes({{"b.txt", "bee"},
                                                {"dir/", ""},
                                                {"dir/a.png", std::string(5000, 'p')},
                                                {"../up.txt", "no"},
                                                {"/abs.txt", "no"}}),
                                      "mem");
    EXPECT_EQ(zip->Entries(), (std::vector<std::string>{"b.txt", "dir/a.png"}));
    ASSERT_TRUE(zip->Find("dir/a.png"));
    EXPECT_FALSE(zip->Find("../up.txt"));
    EXPECT_FALSE(zip->Find("B.txt")); // stored names are exact
    EXPECT_EQ(zip->ReadText(*zip->Find("b.txt")), "bee");
    EXPECT_EQ(zip->ReadBytes(*zip->Find("dir/a.png")).size(), 5000u);
    EXPECT_EQ(zip->EntrySize(*zip->Find("dir/a.png")), 5000u);
}

TEST(ZipArchiveTest, DamagedDataFailsNamingTheArchive) {
    const io::Bytes good = ZipBytes({{"entry.txt", std::string(2000, 'e')}});
    struct Case {
        std::string label;
        io::Bytes bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"text", testfiles::ToBytes("plain words, not an archive")},
        {"cut in half", io::Bytes(good.begin(), good.begin() + good.size() / 2)},
    };
    for (const Case& c : cases) {
        const std::string error = OpenError(c.bytes);
        EXPECT_EQ(error.rfind("Cannot open asset bundle 'remote/x': ", 0), 0u)
            << c.label << ": " << error;
    }

    // A flipped byte inside the stored data shows when the entry is read.
    io::Bytes flipped = good;
    flipped[40] ^= 0x5A;
    auto zip = ZipArchive::OpenMemory(flipped, "flipped", "asset bundle");
    try {
        zip->ReadBytes(0);
        ADD_FAILURE() << "damaged entry read without error";
    } catch (const engine::IOException& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot read entry 'entry.txt' in asset bundle "
                                              "'flipped': ",
                                              0),
                  0u)
            << e.what();
    }
}
