/*
 * Checks writing and reading a file as a whole, and the checksum that guards a file's bytes. The
 * two writers share one signature and run through the same failure and permission cases from a
 * table. A write returns an empty string or the system's reason, and on failure the target must be
 * as it was with nothing left beside it. Reading gives bytes that stay valid after the file is
 * written again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "datafiles/WholeFile.h"
#include "support/FileSizeLimit.h"
#include "support/InDirectory.h"
#include "support/RunCommand.h"

namespace corvex {
namespace {

namespace fs = std::filesystem;
using testing::FileSizeLimit;
using testing::InTemporaryDirectory;
using testing::ReadWholeFile;

// The cache writer differs only in not waiting for the disk, which a test
// cannot see; everything else holds for both.
const struct {
    const char* name;
    // Returns an empty string on success, otherwise the reason as text.
    std::string (*write)(const std::string&, std::string_view);
} kWriters[] = {{"WriteWholeFile", WriteWholeFile}, {"WriteCacheFile", WriteCacheFile}};

TEST(WholeFileTest, AFailureGivesTheSystemsReasonAndLeavesTheTargetAsItWas) {
    InTemporaryDirectory here("corvex-whole-file");
    std::ofstream("old.txt") << "old";
    fs::create_directory("a-folder");
    std::ofstream("not-a-folder") << "x";
    const struct {
        const char* path;
        rlim_t sizeLimit;  // 0: none
        const char* reason;
    } cases[] = {
        {"missing/file.txt", 0, "No such file or directory"},
        {"not-a-folder/file.txt", 0, "Not a directory"},
        {"a-folder", 0, "Is a directory"},
        {"old.txt", 4, "File too large"},  // as a full disk
    };
    for (const auto& writer : kWriters) {
        for (const auto& c : cases) {
            // Lives for one case: its end lifts the limit before the next write, so the cases do
            // not affect each other.
            std::optional<FileSizeLimit> limit;
            // "new contents" is 12 bytes, so a limit of 4 makes the write fail after it has begun,
            // when the old file could already be damaged.
            if (c.sizeLimit > 0) limit.emplace(c.sizeLimit);
            EXPECT_EQ(writer.write(c.path, "new contents"), c.reason) << writer.name << " " << c.path;
        }
    }
    EXPECT_EQ(ReadWholeFile("old.txt"), "old");
    // Counted after both writers have gone through the four failures. The three entries are the
    // ones made above: old.txt, a-folder and not-a-folder.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(".")) ++entries;
    EXPECT_EQ(entries, 3u) << "a temporary file was left behind";
}

TEST(WholeFileTest, ANewFileGetsTheUsualPermissionsAndAnOldOneKeepsItsOwn) {
    for (const auto& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        InTemporaryDirectory here("corvex-whole-file");
        // Fixes the mask so that the result does not depend on the tester's own: 0666 without 022
        // gives 0644. The mask belongs to the whole process, so it is put back below.
        const mode_t mask = umask(022);
        EXPECT_EQ(writer.write("new.txt", "a"), "");
        std::ofstream("own.txt") << "b";
        // 0640 differs from the 0644 a new file gets, so a writer that puts a new file in the old
        // one's place has to carry the mode over.
        fs::permissions("own.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        EXPECT_EQ(writer.write("own.txt", "c"), "");
        umask(mask);
        EXPECT_EQ(fs::status("new.txt").permissions(), fs::perms(0644));
        EXPECT_EQ(fs::status("own.txt").permissions(), fs::perms(0640));
        EXPECT_EQ(ReadWholeFile("own.txt"), "c");
    }
}

TEST(WholeFileTest, ReadingGivesTheWholeFileOrNothing) {
    InTemporaryDirectory here("corvex-whole-file");
    // The length is given because a string made from the literal alone would end at the zero byte:
    // 4 + 1 + 5 + 1 = 11.
    const std::string contents("some\0bytes\n", 11);
    std::ofstream("full.bin", std::ios::binary) << contents;
    std::ofstream("empty.bin") << "";
    fs::create_directory("a-folder");
    const struct {
        const char* path;
        // An empty file is a value with no bytes; a missing file or a folder is no value.
        std::optional<std::string> bytes;
    } cases[] = {
        {"full.bin", contents},
        {"empty.bin", std::string()},
        {"missing.bin", std::nullopt},
        {"a-folder", std::nullopt},
    };
    for (const auto& c : cases) {
        // Qualified because the plain name means the test helper brought in by the using
        // declaration above.
        const auto read = corvex::ReadWholeFile(c.path);
        // Ends the test on a mismatch, since the comparison below dereferences both sides.
        ASSERT_EQ(read.has_value(), c.bytes.has_value()) << c.path;
        if (read) {
            EXPECT_EQ(read->View(), *c.bytes) << c.path;
        }
    }
}

TEST(WholeFileTest, BytesReadStayAsTheyWereWhenTheFileIsWrittenAnew) {
    InTemporaryDirectory here("corvex-whole-file");
    ASSERT_EQ(WriteCacheFile("kept.bin", std::string(100000, 'a')), "");
    auto read = corvex::ReadWholeFile("kept.bin");
    ASSERT_TRUE(read);
    // Cuts the file from 100000 bytes to one. If the writer shortened it in place, a view resting
    // on the file could lose its bytes; the old contents must outlast the rewrite.
    ASSERT_EQ(WriteCacheFile("kept.bin", "b"), "");
    EXPECT_EQ(read->View(), std::string(100000, 'a'));
    // Moved, the bytes go with it.
    const auto moved = std::move(*read);
    EXPECT_EQ(moved.View().size(), 100000u);
    EXPECT_EQ(ReadWholeFile("kept.bin"), "b");
}

TEST(WholeFileTest, BytesEndingInTheirSumComeBackAndAnyChangeIsRefused) {
    std::string bytes = "a cache file's layout and data";
    const std::string body = bytes;
    AppendWholeFileChecksum(bytes);
    // The sum takes eight bytes at the end, and the body before it stays unchanged.
    ASSERT_EQ(bytes.size(), body.size() + 8);
    ASSERT_EQ(BytesBeforeChecksum(bytes), std::optional<std::string_view>(body));
    // Even an empty body gets a sum, and it comes back as an empty view, which is different from
    // the refusal an empty input gets below.
    std::string nothing;
    AppendWholeFileChecksum(nothing);
    EXPECT_EQ(BytesBeforeChecksum(nothing), std::optional<std::string_view>(""));

    const struct {
        const char* name;
        std::string spoilt;
    } cases[] = {
        {"a byte changed", std::string(bytes).replace(3, 1, "X")},
        {"the sum changed", std::string(bytes).replace(bytes.size() - 1, 1, 1, static_cast<char>(bytes.back() ^ 1))},
        {"cut short", bytes.substr(0, bytes.size() - 1)},
        {"shorter than a sum", bytes.substr(0, 7)},
        {"empty", ""},
        {"two bytes swapped", std::string(bytes).replace(0, 2, " a")},
    };
    // Swapping the first two bytes leaves the same byte values in another order, so the sum has to
    // depend on position. Seven bytes cannot hold the eight-byte sum, so the length must be
    // checked before the body is cut off.
    for (const auto& c : cases) EXPECT_FALSE(BytesBeforeChecksum(c.spoilt)) << c.name;
}

}  // namespace
}  // namespace corvex
