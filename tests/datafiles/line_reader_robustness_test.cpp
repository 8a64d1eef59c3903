/*
 * Checks how LineReader splits a file into lines, above all at its length cap and at the edges of
 * the blocks it reads. Most tests hand their bytes to Lines, which writes them to a file in the
 * fixture's temporary folder, reads it to the end and returns what Next gave. One test steps
 * through Next and AtEnd itself, and the last goes through ReadSessionFile to show a caller living
 * with a cut line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "datafiles/LineReader.h"
#include "datafiles/SessionFile.h"
#include "foundation/Session.h"
#include "support/InDirectory.h"

namespace corvex {
namespace {

using testing::InTemporaryDirectory;

constexpr size_t kCap = LineReader::kMaxLineLength;

class LineReaderRobustness : public ::testing::Test {
protected:
    static void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }

    // Next ends the loop by returning false; Failed is asked afterwards to tell the end of the
    // file from a reading error.
    static std::vector<std::string> Lines(const std::string& bytes) {
        Write("lines.txt", bytes);
        LineReader reader("lines.txt");
        std::vector<std::string> lines;
        std::string line;
        while (reader.Next(line)) lines.push_back(line);
        EXPECT_FALSE(reader.Failed());
        return lines;
    }

    InTemporaryDirectory here_{"corvex-lines"};
};

// A single \r before the \n belongs to the line end, so "a\rb\r\r\n" gives "a\rb\r". The line end
// does not count towards the cap: kCap letters come back in full, and kCap - 1 letters plus a kept
// \r fill it exactly.
TEST_F(LineReaderRobustness, LinesUpToTheCapReadAsTheyAre) {
    const std::string full(kCap, 'a');
    const std::string almost(kCap - 1, 'b');
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"620\r\n1230\n", {"620", "1230"}},
        {"no end", {"no end"}},
        {"\r\n\n x \r\n", {"", "", " x "}},
        {"a\rb\r\r\n", {"a\rb\r"}},
        {full + "\r\n" + full + "\n" + full, {full, full, full}},
        {almost + "\r\r\n", {almost + "\r"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Lines(c.bytes), c.lines) << c.bytes.substr(0, 20);
}

// What lies past the cap is dropped up to the line end and does not come back as a further line.
// In the second case the first \r is character kCap + 1, so it falls away with the rest.
TEST_F(LineReaderRobustness, ALongerLineKeepsItsStartAndTheNextLineIsWhole) {
    const std::string start(kCap, '7');
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {start + "8\r\nnext\r\n", {start, "next"}},
        {start + "\r\r\nnext", {start, "next"}},
        {start + std::string(3 * kCap, '9') + "\nnext\n", {start, "next"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Lines(c.bytes), c.lines);
}

// The reader takes the file a block at a time: lines that run across the
// blocks' edges, and one cut at the cap there, come back as they are.
TEST_F(LineReaderRobustness, LinesAcrossTheReadersBlocksComeBackWhole) {
    std::string bytes;
    std::vector<std::string> expected;
    for (int i = 0; i < 40000; ++i) {
        std::string line = std::to_string(i) + std::string(static_cast<size_t>(i % 37), 'x');
        if (i % 5000 == 0) line += std::string(kCap, 'y');
        bytes += line + (i % 2 == 0 ? "\r\n" : "\n");
        expected.push_back(line.substr(0, kCap));
    }
    EXPECT_EQ(Lines(bytes), expected);
}

TEST_F(LineReaderRobustness, TheEndIsSeenAfterALastLineCutAtTheCap) {
    Write("lines.txt", "first\n" + std::string(3 * kCap, 'z') + "\r\n");
    LineReader reader("lines.txt");
    std::string line;
    ASSERT_TRUE(reader.Next(line));
    EXPECT_FALSE(reader.AtEnd());
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, std::string(kCap, 'z'));
    // Must hold before another Next is tried: reading the cut line has to consume its dropped tail
    // and its \r\n as well.
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.Next(line));
    EXPECT_FALSE(reader.Failed());
}

TEST_F(LineReaderRobustness, ATenMegabyteLineWithoutLineEndTakesOnlyTheCap) {
    // NOLINTNEXTLINE(bugprone-string-constructor): a ten-megabyte line is the point
    const std::vector<std::string> lines = Lines(std::string(10'000'000, '1'));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::string(kCap, '1'));
}

TEST_F(LineReaderRobustness, AReaderKeepsAtMostTheCapOfAHugeLine) {
    Write(kSessionFileName,
          "Frequency displayed: 1230\r\nHome: " + std::string(5'000'000, 'X') + "\r\nHome latitude: 36.15\r\n");
    Session s;
    ReadSessionFile(s);
    EXPECT_EQ(s.CurrentFrequency, 1230);
    EXPECT_EQ(s.HomeCity, std::string(kCap - 6, 'X'));  // "Home: " is part of the line
    // The latitude is found only if the whole rest of the huge line was skipped.
    EXPECT_FLOAT_EQ(s.HomeLat, 36.15f);
}

}  // namespace
}  // namespace corvex
