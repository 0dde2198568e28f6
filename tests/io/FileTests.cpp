/*
 * Checks the file and folder helpers against real files in a temporary directory. The cases cover
 * plain and atomic writes, bounded reads, existence checks, deletion and folder creation, along
 * with later flushing of files already written. Failures must arrive as IOException, and several
 * tests also require the path in the message so that a log line tells which file was meant. The
 * last groups turn to a reader racing an atomic writer, to paths that are no regular files, and to
 * size limits.
 */
#include "platform/base/Errors.h"
#include "platform/io/File.h"
#include "platform/io/IoPool.h"
#include "tests/io/TestFiles.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

using testfiles::TempFolder;
using testfiles::ToBytes;

TEST(FileTests, WritesReplaceTheWholeFile) {
    TempFolder dir;
    const std::string path = dir / "data.bin";
    io::File::WriteAllBytes(path, io::Bytes(100, 7));
    ASSERT_EQ(io::File::Size(path), 100u);

    // Goes from 100 bytes to 10, so any part of the old content left at the end would show in the
    // size.
    io::File::WriteAllText(path, "0123456789");
    EXPECT_EQ(io::File::Size(path), 10u);
    EXPECT_EQ(io::File::ReadAllText(path), "0123456789");
    EXPECT_EQ(io::File::ReadAllBytes(path), ToBytes("0123456789"));

    // Writing nothing still leaves a file, with no bytes in it; it does not delete it.
    io::File::WriteAllBytes(path, {});
    EXPECT_TRUE(io::File::Exists(path));
    EXPECT_TRUE(io::File::ReadAllBytes(path).empty());
}

TEST(FileTests, ReadsFilesLargerThanOneBlock) {
    TempFolder dir;
    // With blocks of 4096 bytes, for instance, this takes 48 full ones and a last one of 3392, so
    // both the loop and its partial end are covered.
    io::Bytes big(200'000);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>(i * 31);
    io::File::WriteAllBytes(dir / "big", big);
    EXPECT_EQ(io::File::ReadAllBytes(dir / "big"), big);
}

TEST(FileTests, FailuresNameThePath) {
    TempFolder dir;
    const std::string missing = dir / "nope/file.txt";
    // FAIL returns only from this lambda, so the remaining cases still run after one of them
    // fails.
    auto expectNamed = [&](auto&& action, const std::string& path) {
        try {
            action();
            FAIL() << "no error for " << path;
        } catch (const engine::IOException& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    };
    expectNamed([&] { io::File::ReadAllBytes(missing); }, missing);
    expectNamed([&] { io::File::WriteAllText(missing, "x"); }, missing);
    expectNamed([&] { io::File::Size(missing); }, missing);
    // The path exists here but is a folder, which reading as text and deleting as a file must both
    // refuse.
    expectNamed([&] { io::File::ReadAllText(dir.Path()); }, dir.Path());
    expectNamed([&] { io::File::Delete(dir.Path()); }, dir.Path());
    // Unlike File::Delete, which accepts a missing file, a recursive delete of a missing folder is
    // an error.
    expectNamed([&] { io::Directory::DeleteRecursive(dir / "nope"); }, dir / "nope");
}

// A path of the wrong kind gives false and not an error, and so do an empty path and a missing
// one.
TEST(FileTests, ExistenceTellsFilesFromFolders) {
    TempFolder dir;
    io::File::WriteAllText(dir / "f", "x");
    io::Directory::Create(dir / "d");
    EXPECT_TRUE(io::File::Exists(dir / "f"));
    EXPECT_FALSE(io::File::Exists(dir / "d"));
    EXPECT_FALSE(io::File::Exists(dir / "missing"));
    EXPECT_FALSE(io::File::Exists(""));
    EXPECT_TRUE(io::Directory::Exists(dir / "d"));
    EXPECT_FALSE(io::Directory::Exists(dir / "f"));
    EXPECT_FALSE(io::Directory::Exists(dir / "missing"));
}

TEST(FileTests, DeletingAMissingFileIsFine) {
    TempFolder dir;
    io::File::WriteAllText(dir / "f", "x");
    io::File::Delete(dir / "f");
    EXPECT_FALSE(io::File::Exists(dir / "f"));
    EXPECT_NO_THROW(io::File::Delete(dir / "f"));
}

TEST(FileTests, CreatesFoldersWithTheirParents) {
    TempFolder dir;
    const std::string deep = dir / "a/b/c";
    io::Directory::Create(deep);
    EXPECT_TRUE(io::Directory::Exists(deep));
    // Creating a folder that is already there succeeds, so callers need not check first. A file in
    // its place, or in place of a parent, is an error.
    EXPECT_NO_THROW(io::Directory::Create(deep));
    io::File::WriteAllText(dir / "file", "x");
    EXPECT_THROW(io::Directory::Create(dir / "file"), engine::IOException);
    EXPECT_THROW(io::Directory::Create(dir / "file/sub"), engine::IOException);
}

TEST(FileTests, RecursiveDeleteRemovesTheTreeButNotLinkTargets) {
    TempFolder dir;
    const std::string root = dir / "persist";
    io::Directory::Create(root + "/cached/x/y");
    io::File::WriteAllText(root + "/a.dat", "a");
    io::File::WriteAllText(root + "/cached/x/y/b.dat", "b");
    io::Directory::Create(dir / "outside");
    io::File::WriteAllText(dir / "outside/keep.txt", "keep");
    // The link sits inside the tree but points outside it. The delete must remove the link itself;
    // following it would destroy keep.txt.
    std::filesystem::create_directory_symlink(dir / "outside", root + "/cached/link");

    io::Directory::DeleteRecursive(root);

    EXPECT_FALSE(io::Directory::Exists(root));
    EXPECT_EQ(io::File::ReadAllText(dir / "outside/keep.txt"), "keep");
    io::File::WriteAllText(dir / "plain", "x");
    EXPECT_THROW(io::Directory::DeleteRecursive(dir / "plain"), engine::IOException);
}

TEST(FileTests, ParentFolder) {
    // The path is cut at its last slash and not tidied, hence "a/" for "a//b". The root keeps its
    // slash, and a bare name has an empty parent.
    const std::pair<const char*, const char*> cases[] = {
        {"a/b/c.txt", "a/b"}, {"/data/x", "/data"}, {"/x", "/"}, {"c.txt", ""}, {"a//b", "a/"}};
    for (auto [path, parent] : cases)
        EXPECT_EQ(io::ParentFolder(path), parent) << path;
}

TEST(FileTests, AtomicWritesLeaveAWholeFileAndNoTemporaries) {
    for (const io::Durability durability : {io::Durability::Flushed, io::Durability::FlushLater}) {
        TempFolder dir;
        const std::string path = dir / "list.dat";
        io::File::WriteAllTextAtomic(path, "old content");
        io::File::WriteAllBytesAtomic(path, ToBytes("new"), durability);
        EXPECT_EQ(io::File::ReadAllText(path), "new");
        // Exactly one entry may remain, the target itself; a leftover temporary file would make it
        // two.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                                std::filesystem::directory_iterator{}),
                  1);

        // A failed write (the folder is gone) throws and names the path.
        EXPECT_THROW(
            io::File::WriteAllBytesAtomic(dir / "missing/list.dat", ToBytes("x"), durability),
            engine::IOException);
    }
}

TEST(FileTests, FlushingFilesSkipsTheGoneAndNamesTheFailing) {
    TempFolder dir;
    io::Directory::Create(dir / "sub");
    io::File::WriteAllBytesAtomic(dir / "a", ToBytes("a"), io::Durability::FlushLater);
    io::File::WriteAllBytesAtomic(dir / "sub/b", ToBytes("b"), io::Durability::FlushLater);
    // A file deleted between its write and the flush is no error, so "gone" is passed over while
    // the others are flushed.
    const std::vector<std::string> files = {dir / "a", dir / "sub/b", dir / "gone"};
    io::File::FlushFiles(files);
    EXPECT_EQ(io::File::ReadAllText(dir / "sub/b"), "b");
    // Under a file instead of a folder: not "gone", a failure that names the path.
    const std::vector<std::string> bad = {dir / "a/b"};
    try {
        io::File::FlushFiles(bad);
        ADD_FAILURE() << "a path under a file was flushed";
    } catch (const engine::IOException& e) {
        EXPECT_NE(std::string(e.what()).find(dir / "a/b"), std::string::npos) << e.what();
    }
}

TEST(FileTests, ConcurrentAtomicWritesNeverShowAMixture) {
    TempFolder dir;
    const std::string path = dir / "state.bin";
    // The two contents differ in length and in every byte, so a cut-off or mixed read equals
    // neither.
    const io::Bytes a(64 * 1024, 'a'), b(32 * 1024, 'b');
    // Written before the thread starts, so the reader's first read finds a file.
    io::File::WriteAllBytesAtomic(path, a);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; i < 200; ++i)
            io::File::WriteAllBytesAtomic(path, i % 2 ? a : b);
        stop = true;
    });
    int reads = 0;
    while (!stop) {
        const io::Bytes seen = io::File::ReadAllBytes(path);
        ASSERT_TRUE(seen == a || seen == b) << "read " << seen.size() << " bytes";
        ++reads;
    }
    writer.join();
    // Guards against a run in which the writer finished before the loop read anything, which would
    // pass without testing the race.
    EXPECT_GT(reads, 0);
}

// A FIFO where a file is expected is refused at once, for reads and writes alike (a blocking
// open would wait for ever for the other end); the asynchronous opens do the same.
TEST(FileTests, NonRegularFilesAreRefusedWithoutBlocking) {
    TempFolder dir;
    const std::string fifo = dir / "bgVersion.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Exists answers true for regular files only, so a FIFO counts as absent even though the path
    // is taken.
    EXPECT_FALSE(io::File::Exists(fifo));
    // The two asynchronous calls get no callback and must throw from the call itself, where the
    // same handler checks them.
    for (const auto& attempt : std::vector<std::function<void()>>{
             [&] { io::File::ReadAllBytes(fifo); },
             [&] { io::File::ReadAllText(fifo, 64); },
             [&] { io::File::WriteAllText(fifo, "1,2,3"); },
             [&] { io::IoPool::Shared().ReadAsync(fifo, nullptr); },
             [&] { io::IoPool::Shared().WriteAsync(fifo, {1}, nullptr); },
         }) {
        try {
            attempt();
            ADD_FAILURE() << "a FIFO was opened";
        } catch (const engine::IOException& e) {
            EXPECT_NE(std::string(e.what()).find(fifo), std::string::npos) << e.what();
        }
    }
    // Replacing it as a whole is fine: the FIFO is renamed over, never opened.
    io::File::WriteAllTextAtomic(fifo, "1,2,3");
    EXPECT_EQ(io::File::ReadAllText(fifo), "1,2,3");
}

TEST(FileTests, BoundedTextReadsRefuseLargerFiles) {
    TempFolder dir;
    io::File::WriteAllText(dir / "small.txt", "1,1,1");
    // The bound is inclusive: the text has 5 bytes, so a limit of 5 reads it and a limit of 4
    // throws. The text is never cut to fit.
    EXPECT_EQ(io::File::ReadAllText(dir / "small.txt", 5), "1,1,1");
    try {
        io::File::ReadAllText(dir / "small.txt", 4);
        ADD_FAILURE() << "read past the bound";
    } catch (const engine::IOException& e) {
        EXPECT_NE(std::string(e.what()).find("larger than the 4 bytes expected"), std::string::npos)
            << e.what();
    }
}
