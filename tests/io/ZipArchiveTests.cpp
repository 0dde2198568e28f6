// Zip archives read from memory and files: entries in archive order with unsafe names hidden,
// damaged data failing with the archive's kind and label in the message, parallel reads.
#include "platform/base/Errors.h"
#include "platform/io/File.h"
#include "platform/io/ZipArchive.h"
#include "tests/io/TestFiles.h"
#include "tests/support/HostileZips.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <span>
#include <sys/stat.h>
#include <thread>

using io::ZipArchive;
using testfiles::TempFolder;

namespace {

// MakeZip writes to a path, so the archive goes through a file and is read back whole. Tests can
// then cut or patch the bytes before opening them.
io::Bytes ZipBytes(const std::vector<std::pair<std::string, std::string>>& entries) {
    TempFolder dir;
    testfiles::MakeZip(dir / "a.zip", entries);
    return io::File::ReadAllBytes(dir / "a.zip");
}

// Returns the error message, or an empty string if the bytes opened after all. Other exception
// types are not caught and fail the test.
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
    // Two of the five entries remain, in the order they were stored: the folder entry "dir/", the
    // path that climbs out with ".." and the absolute path are left out, and Find does not reveal
    // the climbing one either.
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
    // A zip is located through the record at its end, so the half archive fails at opening
    // although its first entry starts correctly.
    const Case cases[] = {
        {"empty", {}},
        {"text", testfiles::ToBytes("plain words, not an archive")},
        {"cut in half", io::Bytes(good.begin(), good.begin() + good.size() / 2)},
    };
    for (const Case& c : cases) {
        const std::string error = OpenError(c.bytes);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The rest of the message is left open and printed on failure.
        EXPECT_EQ(error.rfind("Cannot open asset bundle 'remote/x': ", 0), 0u)
            << c.label << ": " << error;
    }

    // A flipped byte inside the stored data shows when the entry is read.
    io::Bytes flipped = good;
    // A local zip header takes 30 bytes and the name "entry.txt" 9 more, so without extra fields
    // the compressed data starts at 39 and byte 40 lies inside it. The directory at the end is
    // untouched, which is why opening still succeeds.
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

TEST(ZipArchiveTest, ReadsFromManyThreadsAtOnceGiveEveryEntryWhole) {
    TempFolder dir;
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < 40; ++i) {
        // The letters repeat after 26 entries, but the lengths keep growing by 97, from 3000 to
        // 6783 bytes, so no two entries have equal content.
        entries.emplace_back("e" + std::to_string(i) + ".txt",
                             std::string(3000 + i * 97, static_cast<char>('a' + i % 26)));
    }
    testfiles::MakeZip(dir / "many.zip", entries);
    // Both archives must be opened before the rename below: one from the file, one from a copy of
    // its bytes taken now.
    const std::unique_ptr<ZipArchive> archives[] = {
        ZipArchive::OpenFile(dir / "many.zip", "package"),
        ZipArchive::OpenMemory(io::File::ReadAllBytes(dir / "many.zip"), "mem")};
    // A file archive keeps reading the file it opened, even once the path names another file.
    testfiles::MakeZip(dir / "other.zip", {{"x.txt", "x"}});
    ASSERT_EQ(std::rename((dir / "other.zip").c_str(), (dir / "many.zip").c_str()), 0);

    for (const auto& zip : archives) {
        std::atomic<int> wrong{0};
        std::vector<std::thread> readers;
        for (int t = 0; t < 4; ++t) {
            readers.emplace_back([&, t] {
                for (int round = 0; round < 5; ++round) {
                    for (std::size_t i = 0; i < entries.size(); ++i) {
                        // Thread t starts 7 entries further on than the one before, at 0, 7, 14
                        // and 21, so different entries of one archive are read at the same time.
                        // Each archive gets 4 * 5 * 40 = 800 reads.
                        const std::size_t at =
                            (i + static_cast<std::size_t>(t) * 7) % entries.size();
                        if (zip->ReadText(*zip->Find(entries[at].first)) != entries[at].second)
                            ++wrong;
                    }
                }
            });
        }
        for (auto& reader : readers)
            reader.join();
        EXPECT_EQ(wrong.load(), 0) << zip->Label();
    }
}

TEST(ZipArchiveTest, OnlyRegularFilesOpenAndAFifoDoesNotBlock) {
    TempFolder dir;
    // A plain open of a FIFO for reading waits for a writer, and none comes here, so an archive
    // opened that way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder");
    const std::pair<std::string, std::string> cases[] = {
        {"pipe", "not a regular file"},
        {"folder", "Is a directory"},
        {"missing", "No such file or directory"},
    };
    for (const auto& [name, why] : cases) {
        try {
            ZipArchive::OpenFile(dir / name, "package");
            ADD_FAILURE() << name << " opened";
        } catch (const engine::IOException& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open package '" + (dir / name) + "': " + why);
        }
    }
}

// Reading in pieces stops at the bound, and at the size the archive records, whatever the
// compressed data would inflate to.
TEST(ZipArchiveTest, BoundedReadsStopAtTheLimitAndAtTheRecordedSize) {
    const std::string zeros(1 << 20, '\0'); // deflates to about a kilobyte
    const io::Bytes honest = ZipBytes({{"zeros.bin", zeros}, {"small.txt", "tiny"}});
    // The same compressed data, with a recorded size of 4 bytes in place of the true one. Only
    // inflating it shows the difference.
    const io::Bytes liar = [&] {
        const std::string patched =
            testsupport::WithClaimedSizes(std::string(honest.begin(), honest.end()), 4);
        return io::Bytes(patched.begin(), patched.end());
    }();
    const struct {
        const char* what;
        // A reference, so the two archives above must outlive the table.
        const io::Bytes& zip;
        std::uint64_t limit;
        const char* error; // nullptr: reads fine
    } cases[] = {
        {"within the limit", honest, 1 << 20, nullptr},
        {"recorded past the limit", honest, 64 * 1024,
         "inflates to 1048576 bytes, more than the "
         "65536 allowed"},
        {"more than recorded", liar, 1 << 30, "more than the 4 bytes the archive records"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto zip = ZipArchive::OpenMemory(c.zip, "bomb", "asset bundle");
        std::uint64_t seen = 0;
        std::size_t largestPiece = 0;
        const auto count = [&](std::span<const std::uint8_t> piece) {
            seen += piece.size();
            largestPiece = std::max(largestPiece, piece.size());
        };
        if (c.error == nullptr) {
            // The limit equals the entry's size of 1048576 bytes, so the bound is inclusive.
            zip->ReadChunks(0, c.limit, count);
            EXPECT_EQ(seen, zeros.size());
            // No piece exceeds 64 KiB, so this 1 MiB entry arrives in at least 16 calls and need
            // not be held in memory whole.
            EXPECT_LE(largestPiece, 64u * 1024);
            EXPECT_EQ(zip->ReadBytes(1, c.limit), testfiles::ToBytes("tiny"));
            continue;
        }
        try {
            // In the last case the limit of 1 << 30 is far above the real size, so what ends the
            // read is the recorded size.
            zip->ReadChunks(0, c.limit, count);
            ADD_FAILURE() << "read without error";
        } catch (const engine::IOException& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("Cannot read entry 'zeros.bin' in asset bundle "
                                                  "'bomb': ",
                                                  0),
                      0u);
        }
        // The callback may already have received data when the exception comes, though no more
        // than 64 KiB in total. A caller must treat what it got before a failure as incomplete.
        EXPECT_LE(seen, 64u * 1024) << "stopped early";
        EXPECT_THROW(zip->ReadBytes(0, c.limit), engine::IOException);
    }
}
