/*
 * Tests the file layer on real files in temporary folders, comparing contents, folder listings and
 * permissions after each step. ReadAtFile and WriteFile are checked on their own, and FileLock on
 * two WriteFile objects open on one file. AtomicFile writes to a temporary file beside its target
 * and replaces the target only in Commit; AtomicFileSet does this for several targets and undoes
 * the replaced ones if a later one fails. Whatever ends a save early, the folder listing must show
 * the old files and no leftovers. Cases that need a signal or a lowered limit run in a child
 * process, and the parent inspects the folder afterwards.
 */
#include "platform/FileIo.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TestUtil.h"

namespace fs = std::filesystem;

namespace korvat {
namespace {

TEST(ReadAtFile, ReadsExactlyWhatIsAskedWithinTheFile) {
    test::TempDir dir;
    test::WriteAll(dir.Path() / "f.bin", "0123456789");
    ReadAtFile f;
    ASSERT_TRUE(f.Open(dir.Engine("f.bin")));
    EXPECT_EQ(f.Size(), 10);
    // want is null where ok is false, and it is not looked at then.
    struct Case {
        int64_t offset;
        size_t n;
        bool ok;
        const char* want;
    };
    // The file has 10 bytes. A read is all or nothing: offset 8 with n 3 fails although two bytes
    // are there. An empty read succeeds even at 11, past the end. With INT64_MAX and 2 the sum of
    // offset and size does not fit in int64_t, so a bounds check that simply added them would
    // overflow.
    const Case cases[] = {
        {0, 10, true, "0123456789"}, {3, 4, true, "3456"},
        {9, 1, true, "9"},           {10, 0, true, ""},
        {8, 3, false, nullptr},      {10, 1, false, nullptr},
        {11, 0, true, ""},           {-1, 1, false, nullptr},
        {0, 11, false, nullptr},     {INT64_MAX, 2, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " n " << c.n);
        char buf[32];
        // '#' does not occur in the file, so a stray byte written into the buffer shows up below.
        std::memset(buf, '#', sizeof buf);
        EXPECT_EQ(f.ReadAt(c.offset, buf, c.n), c.ok);
        if (c.ok) {
            EXPECT_EQ(std::string(buf, c.n), c.want);
        }
        // Nothing beyond the n bytes asked for is touched, even on a failed read.
        for (size_t k = c.n; k < sizeof buf; ++k) ASSERT_EQ(buf[k], '#') << k;
    }
    char buf[8];
    // Unlike ReadAt, a short read is a result here: from offset 7 only 10 - 7 = 3 of the 8 bytes
    // asked for exist.
    EXPECT_EQ(f.ReadUpTo(7, buf, 8), 3);
    EXPECT_EQ(std::string(buf, 3), "789");

    // The move hands the open file over and leaves the source closed, so the two objects never
    // both hold it.
    ReadAtFile moved(std::move(f));
    EXPECT_FALSE(f.IsOpen());
    ASSERT_TRUE(moved.IsOpen());
    EXPECT_TRUE(moved.ReadAt(0, buf, 2));
    moved.Close();
    EXPECT_FALSE(moved.ReadAt(0, buf, 1));
}

TEST(ReadAtFile, OnlyRegularFilesOpen) {
    test::TempDir dir;
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here: an open that waited would hang the test.
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe").c_str(), 0600), 0);
    ReadAtFile f;
    EXPECT_FALSE(f.Open(dir.Engine("missing")));
    EXPECT_FALSE(f.Open(dir.Engine()));        // a folder
    EXPECT_FALSE(f.Open(dir.Engine("pipe")));  // and it does not wait for a writer
    if (fs::exists("/dev/zero")) {
        EXPECT_FALSE(f.Open("/dev/zero"));
    }
    // A failed Open leaves the object closed, even after several tries.
    EXPECT_FALSE(f.IsOpen());
}

TEST(WriteFile, AppendingWritersKeepEveryLineWhole) {
    test::TempDir dir;
    const std::string path = dir.Engine("a.log");
    constexpr int kWriters = 6, kLines = 300;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        // Each thread opens the file for itself, so nothing but append mode keeps one writer from
        // overwriting another.
        writers.emplace_back([&, w] {
            WriteFile f;
            // A failed ASSERT returns from this lambda only; the other writers go on, and the
            // joins below still finish.
            ASSERT_TRUE(f.Open(path, WriteFile::Mode::Append));
            for (int i = 0; i < kLines; ++i) {
                // Each line names its writer and number, so all 1800 are different, and the tail
                // of 40 + w letters gives each writer its own line length.
                const std::string line = "writer " + std::to_string(w) + " line " +
                                         std::to_string(i) + std::string(40 + w, 'x') + "\n";
                ASSERT_TRUE(f.Write(line));
            }
            EXPECT_TRUE(f.Close());
        });
    }
    for (auto& t : writers) t.join();
    const std::string all = test::ReadAll(dir.Path() / "a.log");
    std::set<std::string> seen;
    size_t start = 0;
    for (size_t nl; (nl = all.find('\n', start)) != std::string::npos; start = nl + 1) {
        seen.insert(all.substr(start, nl - start));
    }
    // start stands just after the last newline, so this holds only if the file ends with a
    // complete line.
    EXPECT_EQ(start, all.size());
    // A set drops duplicates: 6 * 300 = 1800 distinct lines are needed, and a lost line or two
    // lines run together would lower the count.
    ASSERT_EQ(seen.size(), static_cast<size_t>(kWriters * kLines));
    for (int w = 0; w < kWriters; ++w) {
        EXPECT_TRUE(
            seen.count("writer " + std::to_string(w) + " line 7" + std::string(40 + w, 'x')));
    }
}

TEST(WriteFile, TruncateEmptiesAndUpdateWritesInPlace) {
    test::TempDir dir;
    test::WriteAll(dir.Path() / "u.txt", "abcdef");
    WriteFile f;
    // Update keeps the contents, so offsets refer to the old text: "XY" replaces "cd", and the
    // write at 6, exactly the old size, makes the file one byte longer.
    ASSERT_TRUE(f.Open(dir.Engine("u.txt"), WriteFile::Mode::Update));
    EXPECT_EQ(f.Size(), 6);
    EXPECT_TRUE(f.WriteAt(2, "XY"));
    EXPECT_TRUE(f.WriteAt(6, "!"));
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(test::ReadAll(dir.Path() / "u.txt"), "abXYef!");
    ASSERT_TRUE(f.Open(dir.Engine("u.txt"), WriteFile::Mode::Truncate));
    EXPECT_EQ(f.Size(), 0);
    EXPECT_TRUE(f.Write("new"));
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(test::ReadAll(dir.Path() / "u.txt"), "new");
    // Append may create a missing file but not the folders above it.
    EXPECT_FALSE(f.Open(dir.Engine("no/such/folder/f"), WriteFile::Mode::Append));
}

TEST(WriteFile, AFullDeviceIsReportedAtTheWriteAndAtClose) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    for (auto mode : {WriteFile::Mode::Append, WriteFile::Mode::Truncate}) {
        WriteFile f;
        // /dev/full can be opened, but each write to it fails with "no space left", which stands
        // in for a full disk.
        ASSERT_TRUE(f.Open("/dev/full", mode));
        EXPECT_FALSE(f.IsRegular());
        EXPECT_TRUE(f.Truncate());  // a device has nothing to empty
        EXPECT_FALSE(f.Write("line\n"));
        EXPECT_TRUE(f.Failed());
        // The failure is reported again at Close, so a caller that checks only the last call still
        // learns of it.
        EXPECT_FALSE(f.Close());
    }
}

TEST(FileLock, ASecondWriterIsKeptOutUntilRelease) {
    test::TempDir dir;
    WriteFile a, b;
    ASSERT_TRUE(a.Open(dir.Engine("l"), WriteFile::Mode::Append));
    ASSERT_TRUE(b.Open(dir.Engine("l"), WriteFile::Mode::Append));
    // Held by pointer so that reset() can release the lock in the middle of the test while the
    // file stays open.
    auto lockA = std::make_unique<FileLock>(a);
    ASSERT_TRUE(lockA->Locked());
    // The attempt must return at once: the holder is this same thread, so waiting would never end.
    // The lock also has to work between two opens in one process, which classic per-process record
    // locks do not.
    EXPECT_FALSE(FileLock(b, false).Locked());
    lockA.reset();
    // The temporary lock is released at the end of this statement, which lets b be locked again
    // below.
    EXPECT_TRUE(FileLock(b, false).Locked());
    // A lock whose file closed first is dropped without touching the old handle.
    {
        FileLock lockB(b, false);
        ASSERT_TRUE(lockB.Locked());
        EXPECT_TRUE(b.Close());
    }
    // Succeeds only if closing b gave up its lock as well.
    EXPECT_TRUE(FileLock(a, false).Locked());
}

TEST(AtomicFile, CommitReplacesTheTargetWithNormalPermissions) {
    test::TempDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir.Engine("new.txt"), "one"));
    EXPECT_EQ(test::ReadAll(dir.Path() / "new.txt"), "one");
    // umask can only be read by setting it, so it is set to 0 and put back on the next line. New
    // files made by another thread in between would get the wrong permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat((dir.Path() / "new.txt").c_str(), &st), 0);
    // With a mask of 022 this is 0644. A temporary file created with private 0600 permissions and
    // renamed unchanged would fail here.
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

    // An existing target keeps its own permissions.
    ASSERT_EQ(::chmod((dir.Path() / "new.txt").c_str(), 0640), 0);
    // 0640 differs from the 0644 a new file gets under the common mask 022, so the check below can
    // tell kept permissions from fresh ones.
    ASSERT_TRUE(WriteFileAtomic(dir.Engine("new.txt"), "two"));
    ASSERT_EQ(::stat((dir.Path() / "new.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(test::ReadAll(dir.Path() / "new.txt"), "two");
    EXPECT_EQ(test::FolderNames(dir.Path()), std::vector<std::string>{"new.txt"});
}

TEST(AtomicFile, WithoutCommitTheOldTargetStaysAndNoTemporaryIsLeft) {
    test::TempDir dir;
    test::WriteAll(dir.Path() / "t.txt", "old");
    {
        AtomicFile f;
        ASSERT_TRUE(f.Open(dir.Engine("t.txt")));
        EXPECT_TRUE(fs::exists(f.TempPath()));
        EXPECT_TRUE(f.Write("new contents"));
    }
    EXPECT_EQ(test::ReadAll(dir.Path() / "t.txt"), "old");
    EXPECT_EQ(test::FolderNames(dir.Path()), std::vector<std::string>{"t.txt"});
}

TEST(AtomicFile, ALargeFileWrittenInUnevenPartsArrivesWholeAndInOrder) {
    // Past several write-back steps, with parts smaller and larger than a step, so that the
    // flushes started along the way cover ranges that begin and end inside parts.
    test::TempDir dir;
    std::string want;
    AtomicFile f;
    ASSERT_TRUE(f.Open(dir.Engine("big.txt")));
    // The parts add up to a little over 29 MiB.
    const size_t sizes[] = {
        1, 4093, size_t{3} << 20, size_t{9} << 20, 17, size_t{5} << 20, size_t{12} << 20, 65537};
    char c = 'a';
    for (const size_t n : sizes) {
        std::string part(n, c);
        // Each part is one repeated letter, in which a shifted block would go unnoticed. A digit
        // at every 4099th byte, a distance that does not line up with pages of 4096, makes such a
        // shift visible.
        for (size_t i = 0; i < n; i += 4099) part[i] = static_cast<char>('0' + (i / 4099) % 10);
        ASSERT_TRUE(f.Write(part));
        want += part;
        c = c == 'z' ? 'a' : static_cast<char>(c + 1);
    }
    ASSERT_TRUE(f.Commit());
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts, some 29 MiB each, on
    // failure.
    EXPECT_TRUE(test::ReadAll(dir.Path() / "big.txt") == want);
    EXPECT_EQ(test::FolderNames(dir.Path()), std::vector<std::string>{"big.txt"});
}

// A file given up while the write-back of its first steps runs behind the writer: abandoned,
// opened anew for another target, or dropped with its object. Nothing is left of it, the
// target keeps its old text (large enough that its cached pages are dropped meanwhile),
// and the file opened anew arrives whole.
TEST(AtomicFile, AFileGivenUpWhileItsWriteBackRunsLeavesNothing) {
    test::TempDir dir;
    std::string oldText(size_t{9} << 20, 'o');
    for (size_t i = 0; i < oldText.size(); i += 4097) oldText[i] = static_cast<char>('0' + i % 7);
    test::WriteAll(dir.Path() / "old.txt", oldText);
    const std::string step(size_t{9} << 20, 'x');
    enum class End { Abandon, OpenAnew, Destroy };
    // Destroy has no branch of its own below: the object simply leaves its scope with 27 MiB
    // written and no Commit.
    for (const End end : {End::Abandon, End::OpenAnew, End::Destroy}) {
        SCOPED_TRACE(static_cast<int>(end));
        {
            AtomicFile f;
            ASSERT_TRUE(f.Open(dir.Engine("old.txt")));
            for (int i = 0; i < 3; ++i) ASSERT_TRUE(f.Write(step));
            if (end == End::Abandon) f.Abandon();
            if (end == End::OpenAnew) {
                // Open on an object that is already open gives up the first temporary file;
                // old.txt must not change although three steps were written for it.
                ASSERT_TRUE(f.Open(dir.Engine("new.txt")));
                ASSERT_TRUE(f.Write(step));
                ASSERT_TRUE(f.Write("end"));
                ASSERT_TRUE(f.Commit());
                EXPECT_TRUE(test::ReadAll(dir.Path() / "new.txt") == step + "end");
                // Removed so that the folder check after the block is the same for all three
                // endings.
                fs::remove(dir.Path() / "new.txt");
            }
        }
        EXPECT_TRUE(test::ReadAll(dir.Path() / "old.txt") == oldText);
        EXPECT_EQ(test::FolderNames(dir.Path()), std::vector<std::string>{"old.txt"});
    }
    // Committed over the large old file: the new text whole.
    AtomicFile f;
    ASSERT_TRUE(f.Open(dir.Engine("old.txt")));
    ASSERT_TRUE(f.Write(step));
    ASSERT_TRUE(f.Write("new"));
    ASSERT_TRUE(f.Commit());
    EXPECT_TRUE(test::ReadAll(dir.Path() / "old.txt") == step + "new");
    EXPECT_EQ(test::FolderNames(dir.Path()), std::vector<std::string>{"old.txt"});
}

TEST(AtomicFile, PlantedLinksAreNeverFollowed) {
    test::TempDir dir;
    test::WriteAll(dir.Path() / "victim", "precious");
    // Links at every name a careless writer might use for its temporary file.
    const char* planted[] = {"t.txt.tmp", "t.txt~",    "t.txt.new",
                             "t.tmp",     "t.txt.bak", ".t.txt.swp"};
    for (const char* name : planted) fs::create_symlink(dir.Path() / "victim", dir.Path() / name);
    // A writer that created its file through this link would bring "nowhere" into being, which is
    // checked below.
    fs::create_symlink(dir.Path() / "nowhere", dir.Path() / "t.txt.dangling");
    ASSERT_TRUE(WriteFileAtomic(dir.Engine("t.txt"), "data"));
    EXPECT_EQ(test::ReadAll(dir.Path() / "victim"), "precious");
    // The links must still be links: a rename onto one of these names would have replaced it.
    for (const char* name : planted) EXPECT_TRUE(fs::is_symlink(dir.Path() / name)) << name;
    EXPECT_FALSE(fs::exists(dir.Path() / "nowhere"));
    EXPECT_EQ(test::ReadAll(dir.Path() / "t.txt"), "data");

    // The temporary file is a fresh regular file beside the target, under a name of its own.
    AtomicFile a, b;
    ASSERT_TRUE(a.Open(dir.Engine("t.txt")));
    ASSERT_TRUE(b.Open(dir.Engine("t.txt")));
    // Two writers may have the same target open at once, so the temporary name cannot depend on
    // the target alone.
    EXPECT_NE(a.TempPath(), b.TempPath());
    for (const AtomicFile* f : {&a, &b}) {
        EXPECT_EQ(f->TempPath().parent_path(), dir.Path());
        // rfind with position 0 can match only at the start, so this asks whether the name begins
        // with "t.txt.".
        EXPECT_EQ(f->TempPath().filename().string().rfind("t.txt.", 0), 0u);
        struct stat st {};
        // lstat describes the name itself; stat would follow a link and report the file behind it.
        ASSERT_EQ(::lstat(f->TempPath().c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_nlink, 1u);
        EXPECT_EQ(st.st_size, 0);
    }
}

TEST(AtomicFile, ConcurrentWritersLeaveOneWholeContents) {
    test::TempDir dir;
    const std::string path = dir.Engine("c.txt");
    // The two texts differ in letter, length and ending, so a mixed or cut-off file equals
    // neither.
    const std::string contents[2] = {std::string(200000, 'a') + "end a",
                                     std::string(150000, 'b') + "end b"};
    // The target exists before the reader starts, so a moment without the file would count as torn
    // too.
    ASSERT_TRUE(WriteFileAtomic(path, contents[0]));
    std::atomic<bool> done{false};
    std::atomic<int> failures{0}, torn{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < 2; ++w) {
        threads.emplace_back([&, w] {
            for (int i = 0; i < 40; ++i) {
                if (!WriteFileAtomic(path, contents[w])) ++failures;
            }
        });
    }
    // Kept out of the vector because it runs until done is set: joining it together with the
    // writers would never return.
    std::thread reader([&] {
        while (!done) {
            const std::string now = test::ReadAll(dir.Path() / "c.txt");
            if (now != contents[0] && now != contents[1]) ++torn;
        }
    });
    for (auto& t : threads) t.join();
    done = true;
    reader.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(torn.load(), 0);
    const std::string last = test::ReadAll(dir.Path() / "c.txt");
    EXPECT_TRUE(last == contents[0] || last == contents[1]);
    EXPECT_EQ(test::FolderNames(dir.Path()), std::vector<std::string>{"c.txt"});
}

TEST(AtomicFile, FoldersThatCannotTakeTheFileReportFailure) {
    test::TempDir dir;
    EXPECT_FALSE(WriteFileAtomic(dir.Engine("no/such/folder/f.txt"), "x"));

    // A folder in the target's place: the rename fails, the folder and its file stay.
    fs::create_directory(dir.Path() / "sub");
    test::WriteAll(dir.Path() / "sub" / "inside", "kept");
    AtomicFile f;
    // Open succeeds because the temporary file goes beside "sub", not into it. The obstacle
    // appears only at the rename in Commit.
    ASSERT_TRUE(f.Open(dir.Engine("sub")));
    EXPECT_TRUE(f.Write("x"));
    EXPECT_FALSE(f.Commit());
    EXPECT_TRUE(f.Failed());
    EXPECT_EQ(test::ReadAll(dir.Path() / "sub" / "inside"), "kept");
    EXPECT_EQ(test::FolderNames(dir.Path()), std::vector<std::string>{"sub"});
    EXPECT_FALSE(f.Commit());  // nothing open any more

    // A folder no one may create files in, the super-user included.
    if (fs::is_directory("/proc/self")) {
        EXPECT_FALSE(WriteFileAtomic("/proc/self/korvat-new.txt", "x"));
    }

    // A folder without write permission (the super-user writes anyway).
    if (::geteuid() != 0) {
        fs::create_directory(dir.Path() / "ro");
        test::WriteAll(dir.Path() / "ro" / "t", "old");
        fs::permissions(dir.Path() / "ro", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(WriteFileAtomic(dir.Engine("ro/t"), "new"));
        // Write permission is given back before the checks, since without it the entries of "ro"
        // could not be deleted when the folder is cleared away.
        fs::permissions(dir.Path() / "ro", fs::perms::owner_all);
        EXPECT_EQ(test::ReadAll(dir.Path() / "ro" / "t"), "old");
        EXPECT_EQ(test::FolderNames(dir.Path() / "ro"), std::vector<std::string>{"t"});
    }
}

// Run in a child with a file size limit: writes past it fail as on a full disk.
int FailingWriteChild(const std::string& path) {
    // By default SIGXFSZ kills a process that writes past its limit. Ignored, it lets write return
    // an error, which is the path under test.
    std::signal(SIGXFSZ, SIG_IGN);
    // 8192 bytes against a limit of 4096: part of the text may reach the temporary file before the
    // failure. The hard limit is lowered as well and an ordinary process cannot raise it again,
    // hence the child process.
    rlimit lim{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) return 10;
    AtomicFile f;
    // Each failed step returns its own number, so the exit status tells which expectation broke; 0
    // means that all of them held.
    if (!f.Open(path)) return 11;
    if (f.Write(std::string(8192, 'n'))) return 12;  // the write must fail
    if (!f.Failed()) return 13;
    if (f.Write("more")) return 14;  // and the failure is remembered
    if (f.Commit()) return 15;
    return 0;
}

TEST(AtomicFileDeathTest, AFailedWriteKeepsTheOldTarget) {
    test::TempDir dir;
    test::WriteAll(dir.Path() / "t.txt", "old");
    const std::string path = dir.Engine("t.txt");
    // std::exit destroys no automatic objects, so the child does not tear down dir under the
    // parent. The AtomicFile inside FailingWriteChild is destroyed on return and must remove its
    // temporary file there.
    EXPECT_EXIT(std::exit(FailingWriteChild(path)), testing::ExitedWithCode(0), "");
    EXPECT_EQ(test::ReadAll(dir.Path() / "t.txt"), "old");
    EXPECT_EQ(test::FolderNames(dir.Path()), std::vector<std::string>{"t.txt"});
}

// Three targets of one save: one with an old file, one new, one with an old file.
struct SetFolder {
    test::TempDir dir;
    SetFolder() {
        test::WriteAll(dir.Path() / "a.txt", "old a");
        test::WriteAll(dir.Path() / "c.txt", "old c");
    }
    // The new file stands between the two old ones, so undoing a save after two renames has to
    // restore a.txt and delete b.txt.
    std::vector<std::string> Targets() const {
        return {dir.Engine("a.txt"), dir.Engine("b.txt"), dir.Engine("c.txt")};
    }
    // The folder exactly as it was before the save.
    void ExpectOld(const std::string& what) const {
        // The listing is compared whole: a leftover temporary file or a b.txt that was not removed
        // fails here even if the contents are right.
        EXPECT_EQ(test::FolderNames(dir.Path()), (std::vector<std::string>{"a.txt", "c.txt"}))
            << what;
        EXPECT_EQ(test::ReadAll(dir.Path() / "a.txt"), "old a") << what;
        EXPECT_EQ(test::ReadAll(dir.Path() / "c.txt"), "old c") << what;
    }
    void ExpectNew(const std::string& what) const {
        EXPECT_EQ(test::FolderNames(dir.Path()),
                  (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}))
            << what;
        for (const char* n : {"a.txt", "b.txt", "c.txt"})
            EXPECT_EQ(test::ReadAll(dir.Path() / n), std::string("new ") + n) << what;
    }
};

TEST(AtomicFileSet, NoTargetIsReplacedBeforeAllAreCompleteAndAbandonLeavesNothing) {
    SetFolder f;
    {
        AtomicFileSet set;
        for (const auto& t : f.Targets()) {
            AtomicFile* a = set.Add(t);
            ASSERT_NE(a, nullptr);
            // The text is "new " plus the part of the path after the last slash, "new a.txt" for
            // example, which is what ExpectNew looks for.
            ASSERT_TRUE(a->Write("new " + t.substr(t.rfind('/') + 1)));
        }
        // Written, not placed: the old files are there, beside three temporary ones.
        EXPECT_EQ(test::ReadAll(f.dir.Path() / "a.txt"), "old a");
        // Two old files and three temporary ones; b.txt itself does not exist yet.
        EXPECT_EQ(test::FolderNames(f.dir.Path()).size(), 5u);
        set.Abandon();
        // Checked while the set is still alive, so the cleaning up is the work of Abandon and not
        // of the destructor.
        f.ExpectOld("abandoned");
    }
    {
        AtomicFileSet set;
        for (const auto& t : f.Targets()) set.Add(t)->Write("new " + t.substr(t.rfind('/') + 1));
    }  // dropped without Commit
    f.ExpectOld("dropped");
    AtomicFileSet set;
    for (const auto& t : f.Targets()) set.Add(t)->Write("new " + t.substr(t.rfind('/') + 1));
    ASSERT_TRUE(set.Commit());
    f.ExpectNew("committed");
}

TEST(AtomicFileSet, ARenameThatFailsPutsBackTheTargetsReplacedBeforeIt) {
    SetFolder f;
    // A fourth target that cannot be replaced: a folder with a file in it.
    fs::create_directories(f.dir.Path() / "d.txt");
    test::WriteAll(f.dir.Path() / "d.txt" / "inside", "kept");
    AtomicFileSet set;
    std::vector<std::string> targets = f.Targets();
    // The order becomes a, b, d, c: two targets are replaced before the folder stops the save, and
    // c.txt is not reached.
    targets.insert(targets.begin() + 2, f.dir.Engine("d.txt"));
    for (const auto& t : targets) ASSERT_TRUE(set.Add(t)->Write("new"));
    // 99 is no valid position, so the check below shows that Commit wrote the index of the failed
    // target, counted from 0 in the order of Add.
    size_t at = 99;
    EXPECT_FALSE(set.Commit(&at));
    EXPECT_EQ(at, 2u);
    // b.txt had no old version, so undoing its rename means removing it.
    EXPECT_EQ(test::FolderNames(f.dir.Path()),
              (std::vector<std::string>{"a.txt", "c.txt", "d.txt"}));
    EXPECT_EQ(test::ReadAll(f.dir.Path() / "a.txt"), "old a");  // put back
    EXPECT_EQ(test::ReadAll(f.dir.Path() / "c.txt"), "old c");  // never touched
    EXPECT_EQ(test::ReadAll(f.dir.Path() / "d.txt" / "inside"), "kept");
}

// The moments of a save at which the child is stopped by a signal.
enum class Moment { AfterFirstFile, AllWritten, BeforeFirstRename, BeforeLastRename, Done };

[[noreturn]] void SaveStoppedBySignal(const std::vector<std::string>& targets, Moment m, int sig) {
    // Must run before any signal is raised; otherwise the default action would end the process
    // with the temporary files still in place.
    InstallTempCleanup();
    AtomicFileSet set;
    size_t n = 0;
    for (const auto& t : targets) {
        AtomicFile* a = set.Add(t);
        // _Exit runs no destructors, so a wrong turn cannot tidy the folder and hide itself.
        // Statuses 10, 11 and 12 also differ from the death by signal that the parent expects.
        if (!a) std::_Exit(10);
        a->Write("new " + t.substr(t.rfind('/') + 1));
        if (++n == 1 && m == Moment::AfterFirstFile) std::raise(sig);
    }
    if (m == Moment::AllWritten) std::raise(sig);
    // The hook gets the index of the target about to be placed. With three targets
    // BeforeLastRename means i = 2: a.txt and b.txt are already new, and the signal cleanup has to
    // undo both.
    set.BeforePlace = [&](size_t i) {
        if ((i == 0 && m == Moment::BeforeFirstRename) ||
            (i + 1 == targets.size() && m == Moment::BeforeLastRename))
            std::raise(sig);
    };
    if (!set.Commit()) std::_Exit(11);
    // Once Commit has returned the save counts as done, and the cleanup must not take it back.
    if (m == Moment::Done) std::raise(sig);
    std::_Exit(12);  // the signal did not end the process
}

TEST(AtomicFileSetDeathTest, AnInterruptAtAnyMomentLeavesTheFolderWhollyOldOrWhollyNew) {
    for (const int sig : {SIGINT, SIGTERM}) {
        for (const Moment m : {Moment::AfterFirstFile, Moment::AllWritten,
                               Moment::BeforeFirstRename, Moment::BeforeLastRename, Moment::Done}) {
            // A fresh folder for each of the ten runs, since Done leaves new files behind.
            SetFolder f;
            const std::string what =
                "signal " + std::to_string(sig) + " moment " + std::to_string(static_cast<int>(m));
            // KilledBySignal accepts only a death by the signal itself, so after its cleanup the
            // handler must still let the signal end the process rather than exit normally.
            EXPECT_EXIT(SaveStoppedBySignal(f.Targets(), m, sig), testing::KilledBySignal(sig), "")
                << what;
            if (m == Moment::Done) {
                f.ExpectNew(what);
            } else {
                f.ExpectOld(what);
            }
        }
    }
}

TEST(AtomicFileSetDeathTest, ALaterSaveRemovesTheTemporaryFilesOfAKilledRunOnly) {
    SetFolder f;
    // kill -9 leaves no chance to clean up: the temporary files stay.
    EXPECT_EXIT(
        {
            AtomicFileSet set;
            for (const auto& t : f.Targets()) set.Add(t)->Write("half");
            std::raise(SIGKILL);
        },
        testing::KilledBySignal(SIGKILL), "");
    // Two old files and the three temporary files of the dead child. EXPECT_EXIT has waited for
    // the child, so its process no longer runs.
    ASSERT_EQ(test::FolderNames(f.dir.Path()).size(), 5u);
    // Beside them: the temporary name of a process that runs (this one's parent), a file of
    // another name, a name not of this form, and a link of the right form.
    const std::string live = std::to_string(::getppid());
    const fs::path folder = f.dir.Path();
    // The process number stands between the target name and the dash. The parent is still running,
    // so this file belongs to a live writer and has to stay.
    test::WriteAll(folder / ("a.txt." + live + "-0123456789abcdef.tmp"), "running");
    test::WriteAll(folder / "a.txt.bak", "mine");
    // This would be a temporary file of ab.txt, so a call for a.txt must leave it alone.
    test::WriteAll(folder / "ab.txt.1-0123456789abcdef.tmp", "other name");
    const std::vector<std::string> before = test::FolderNames(folder);
    // The result is the number of files removed. Each call clears only the leftovers of its own
    // target, so the three calls find one each and the repeated call finds none.
    EXPECT_EQ(RemoveStaleTemps(f.dir.Engine("a.txt")), 1);
    EXPECT_EQ(RemoveStaleTemps(f.dir.Engine("b.txt")), 1);
    EXPECT_EQ(RemoveStaleTemps(f.dir.Engine("c.txt")), 1);
    EXPECT_EQ(RemoveStaleTemps(f.dir.Engine("c.txt")), 0);
    std::vector<std::string> left = test::FolderNames(folder);
    // 8 names before, 5 after: the two old files and the three added above, which are then looked
    // up one by one.
    EXPECT_EQ(left.size(), before.size() - 3);
    for (const char* keep : {"a.txt", "c.txt", "a.txt.bak", "ab.txt.1-0123456789abcdef.tmp"})
        EXPECT_NE(std::find(left.begin(), left.end(), keep), left.end()) << keep;
    EXPECT_NE(std::find(left.begin(), left.end(), "a.txt." + live + "-0123456789abcdef.tmp"),
              left.end());
    EXPECT_EQ(test::ReadAll(folder / "a.txt"), "old a");
    EXPECT_EQ(test::ReadAll(folder / "c.txt"), "old c");
}

}  // namespace
}  // namespace korvat
