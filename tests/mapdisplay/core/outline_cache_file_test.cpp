#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "datafiles/OutlineFile.h"
#include "datafiles/UserFolder.h"
#include "mapdisplay/OutlineCacheFile.h"
#include "mapdisplay/OutlineCourses.h"
#include "support/InDirectory.h"

namespace corvex {
namespace {

namespace fs = std::filesystem;

// Two polylines around a separator, with a point at each end of the
// longitudes that must come back bit for bit.
constexpr const char* kOutline = "40.5 260.25\n41 261\n-100 -100\n-12.125 359.875\n0.1 0.3\n-2000\n";

// The forms of a good cache file that its reader must refuse: `version` is
// the layout version the file was written with.
struct Spoiling {
    const char* name;
    std::string (*spoil)(const std::string& good, std::uint32_t version);
};
const Spoiling kSpoilings[] = {
    {"damaged", [](const std::string& good, std::uint32_t) { return good.substr(0, 30) + "x" + good.substr(31); }},
    {"cut short", [](const std::string& good, std::uint32_t) { return good.substr(0, good.size() / 2); }},
    {"another version",
     [](const std::string& good, std::uint32_t version) {
         std::string bytes = good;
         const std::uint32_t other = version + 1;
         std::memcpy(bytes.data() + 16, &other, sizeof other);
         return bytes;
     }},
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

void ExpectSamePoints(const OutlinePoints& got, const OutlinePoints& expected) {
    ASSERT_EQ(got.items.size(), expected.items.size());
    for (size_t i = 0; i < got.items.size(); ++i) {
        EXPECT_EQ(got.items[i].Separator, expected.items[i].Separator) << i;
        EXPECT_EQ(got.items[i].Lat, expected.items[i].Lat) << i;
        EXPECT_EQ(got.items[i].Lon, expected.items[i].Lon) << i;
    }
}

// An outline file of its own in a fresh folder (a new stamp, so that no
// points of it are kept in memory yet), with a cache folder beside it.
class OutlineCacheTest : public ::testing::Test {
protected:
    OutlineCacheTest() : folder_("corvex-outline-cache") {
        WriteAll(folder_.Path() / "REGION2.dat", kOutline);
        stamp_ = OutlineFileStamp("REGION2.dat");
        parsed_ = LoadOutlineFile("REGION2.dat");
    }
    fs::path CacheFolder() const { return folder_.Path() / "cache"; }
    fs::path CacheFile() const { return OutlineCachePath(CacheFolder().string(), "REGION2.dat"); }
    // Gives the outline file a later time of change: a stamp of its own,
    // whose points nothing keeps yet.
    void NewStamp() {
        fs::last_write_time("REGION2.dat", fs::last_write_time("REGION2.dat") + std::chrono::seconds(1));
        stamp_ = OutlineFileStamp("REGION2.dat");
    }
    std::string GoodBytes() const { return OutlineCacheBytes(stamp_, *parsed_, *PointTermsOf(parsed_)); }

    testing::InTemporaryDirectory folder_;
    std::string stamp_;
    std::shared_ptr<const OutlinePoints> parsed_;
};

TEST_F(OutlineCacheTest, BytesGiveBackThePointsAndTermsBitForBit) {
    const auto terms = PointTermsOf(parsed_);
    const auto cached = ReadOutlineCacheBytes(GoodBytes(), stamp_, "REGION2.dat");
    ASSERT_TRUE(cached);
    ExpectSamePoints(*cached->points, *parsed_);
    ASSERT_EQ(cached->terms->ends.size(), terms->ends.size());
    EXPECT_EQ(std::memcmp(cached->terms->ends.data(), terms->ends.data(), terms->ends.size() * sizeof(CourseEnd)), 0);
    EXPECT_EQ(cached->terms->unit, terms->unit);
}

// Every way the bytes may not describe the file as it is.
TEST_F(OutlineCacheTest, BytesOfAnotherFileLayoutOrDamagedAreRefused) {
    const std::string good = GoodBytes();
    std::string otherVersion = good;
    const std::uint32_t version = kOutlineCacheVersion + 1;
    std::memcpy(otherVersion.data() + 16, &version, sizeof version);
    std::string flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x10);
    const struct {
        const char* name;
        std::string bytes;
        std::string stamp;
    } cases[] = {
        {"empty", "", stamp_},
        {"cut short", good.substr(0, good.size() - 9), stamp_},
        {"cut to its header", good.substr(0, 40), stamp_},
        {"one bit changed", flipped, stamp_},
        {"another version", otherVersion, stamp_},
        {"another stamp", good, stamp_ + "1"},
        {"text", std::string(kOutline), stamp_},
    };
    for (const auto& c : cases) EXPECT_FALSE(ReadOutlineCacheBytes(c.bytes, c.stamp, "REGION2.dat")) << c.name;
}

TEST_F(OutlineCacheTest, AFirstLoadWritesTheCacheAndTheNextReadsIt) {
    NewStamp();
    ASSERT_TRUE(LoadOutlineThroughCache("REGION2.dat", CacheFolder().string()));
    FinishCacheWrites();  // the points' file is written on a thread of its own
    const std::string written = ReadAll(CacheFile());
    ASSERT_TRUE(ReadOutlineCacheBytes(written, stamp_, "REGION2.dat"));

    // Points that only the cache file holds come back: it is read, not the text.
    OutlinePoints other = *parsed_;
    other.items[0].Lat = 1.5f;
    NewStamp();
    WriteAll(CacheFile(), OutlineCacheBytes(stamp_, other, *PointTermsOf(parsed_)));
    const auto fromCache = LoadOutlineThroughCache("REGION2.dat", CacheFolder().string());
    ASSERT_TRUE(fromCache);
    ExpectSamePoints(*fromCache, other);
    // Kept in memory with their terms from then on.
    EXPECT_EQ(KeptOutlinePoints(stamp_), fromCache);
    EXPECT_EQ(LoadOutlineThroughCache("REGION2.dat", CacheFolder().string()), fromCache);
}

TEST_F(OutlineCacheTest, ADamagedCutOrOlderCacheIsParsedAgainAndRewritten) {
    fs::create_directories(CacheFolder());
    for (const auto& c : kSpoilings) {
        // The spoilt bytes are of the stamp the load will have.
        NewStamp();
        WriteAll(CacheFile(), c.spoil(GoodBytes(), kOutlineCacheVersion));
        const auto points = LoadOutlineThroughCache("REGION2.dat", CacheFolder().string());
        ASSERT_TRUE(points) << c.name;
        ExpectSamePoints(*points, *parsed_);
        FinishCacheWrites();
        EXPECT_TRUE(ReadOutlineCacheBytes(ReadAll(CacheFile()), stamp_, "REGION2.dat")) << c.name;
    }
}

TEST_F(OutlineCacheTest, WithoutACacheFolderNothingIsWritten) {
    NewStamp();
    const auto points = LoadOutlineThroughCache("REGION2.dat", "");
    ASSERT_TRUE(points);
    ExpectSamePoints(*points, *parsed_);
    EXPECT_EQ(testing::FolderListing(folder_.Path()), std::vector<std::string>{"REGION2.dat"});
}

// The courses of the fixture's points around a home, as a drawing on an
// image that shows only part of them computes them.
class CourseCacheTest : public OutlineCacheTest {
protected:
    CourseCacheTest() {
        view_.CentreLat = 40.25f;
        view_.CentreLonWest = 99.5f;
        view_.ScaleFactor = 200;
        view_.Clamp = false;
        far_.emplace(view_, UnitArea{-12, -12, 12012, 9012}, 2000.0f, kClampLimit);
        OutlineCourses courses(view_, parsed_, *far_);
        courses.Finish();
        table_ = courses.Courses();
    }
    std::string GoodBytes() const { return CourseCacheBytes(stamp_, *far_, *table_); }
    // The courses of a view around the same home, as the drawing finds them.
    std::vector<CourseTerms> CoursesFound() {
        OutlineCourses courses(view_, parsed_, *far_);
        std::vector<CourseTerms> found;
        for (size_t i = 0; i < parsed_->items.size(); ++i) {
            if (courses.MayShow(i)) found.push_back(courses.Course(i));
        }
        computed_ = courses.Computed();
        return found;
    }
    // Moves the home a little, to one whose courses nothing keeps yet.
    void NewHome() {
        view_.CentreLat += 0.125f;
        far_.emplace(view_, UnitArea{-12, -12, 12012, 9012}, 2000.0f, kClampLimit);
    }

    MapView view_;
    std::optional<FarPoints> far_;
    std::shared_ptr<const OutlineCourses::Table> table_;
    bool computed_ = false;
};

void ExpectSameCourses(const OutlineCourses::Table& got, const OutlineCourses::Table& expected) {
    ASSERT_EQ(got.known, expected.known);
    ASSERT_EQ(got.courses.size(), expected.courses.size());
    for (size_t i = 0; i < got.known.size(); ++i) {
        if (!got.known[i]) continue;
        const CourseTerms& a = got.courses[i];
        const CourseTerms& b = expected.courses[i];
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a.Bearing), std::bit_cast<std::uint32_t>(b.Bearing)) << i;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a.Distance), std::bit_cast<std::uint32_t>(b.Distance)) << i;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(a.SinBearing), std::bit_cast<std::uint64_t>(b.SinBearing)) << i;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(a.CosBearing), std::bit_cast<std::uint64_t>(b.CosBearing)) << i;
    }
}

TEST_F(CourseCacheTest, BytesGiveBackTheCoursesBitForBitAndTheViewTheyCover) {
    size_t known = 0;
    for (const std::uint8_t k : table_->known) known += k;
    // Some of the fixture's points lie beyond the area, some within it.
    ASSERT_GT(known, 0u);
    ASSERT_LT(known, parsed_->items.size());
    const auto cached = ReadCourseCacheBytes(GoodBytes(), stamp_, view_, parsed_->items.size());
    ASSERT_TRUE(cached);
    ExpectSameCourses(*cached->table, *table_);
    EXPECT_TRUE(far_->Within(cached->computedFor));
    EXPECT_TRUE(cached->computedFor.Within(*far_));
}

// Every way the bytes may not hold the courses of these points around this home.
TEST_F(CourseCacheTest, BytesOfAnotherFileHomeLayoutOrDamagedAreRefused) {
    const std::string good = GoodBytes();
    std::string otherVersion = good;
    const std::uint32_t version = kCourseCacheVersion + 1;
    std::memcpy(otherVersion.data() + 16, &version, sizeof version);
    std::string flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x10);
    MapView otherHome = view_;
    otherHome.CentreLat = std::nextafter(view_.CentreLat, 90.0f);
    const struct {
        const char* name;
        std::string bytes;
        std::string stamp;
        MapView view;
        size_t count;
    } cases[] = {
        {"empty", "", stamp_, view_, parsed_->items.size()},
        {"cut short", good.substr(0, good.size() - 9), stamp_, view_, parsed_->items.size()},
        {"cut to its header", good.substr(0, 40), stamp_, view_, parsed_->items.size()},
        {"one bit changed", flipped, stamp_, view_, parsed_->items.size()},
        {"another version", otherVersion, stamp_, view_, parsed_->items.size()},
        {"another stamp", good, stamp_ + "1", view_, parsed_->items.size()},
        {"another home", good, stamp_, otherHome, parsed_->items.size()},
        {"another point count", good, stamp_, view_, parsed_->items.size() + 1},
        {"the points' file", OutlineCacheTest::GoodBytes(), stamp_, view_, parsed_->items.size()},
    };
    for (const auto& c : cases) EXPECT_FALSE(ReadCourseCacheBytes(c.bytes, c.stamp, c.view, c.count)) << c.name;
}

TEST_F(CourseCacheTest, CoursesWrittenForAHomeAreReadInsteadOfComputed) {
    NewHome();
    const std::vector<CourseTerms> computed = CoursesFound();
    ASSERT_TRUE(computed_);
    {
        OutlineCourses courses(view_, parsed_, *far_);
        courses.Finish();
        EXPECT_FALSE(courses.Computed());  // kept in memory
        table_ = courses.Courses();
    }
    // Courses that only the file holds come back: it is read, not computed.
    OutlineCourses::Table other = *table_;
    for (size_t i = 0; i < other.known.size(); ++i) {
        if (other.known[i]) other.courses[i].Distance += 1;
    }
    NewHome();
    fs::create_directories(CacheFolder());
    WriteAll(CourseCachePath(CacheFolder().string(), parsed_->path), CourseCacheBytes(stamp_, *far_, other));
    ASSERT_TRUE(LoadCoursesThroughCache(parsed_, view_, CacheFolder().string()));
    const std::vector<CourseTerms> read = CoursesFound();
    EXPECT_FALSE(computed_);
    ASSERT_EQ(read.size(), computed.size());
    for (size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i].Distance, computed[i].Distance + 1) << i;
}

TEST_F(CourseCacheTest, ADamagedCutOrOlderFileIsComputedAgainAndRewritten) {
    fs::create_directories(CacheFolder());
    const std::string path = CourseCachePath(CacheFolder().string(), parsed_->path);
    for (const auto& c : kSpoilings) {
        NewHome();
        {
            OutlineCourses courses(view_, parsed_, *far_);
            courses.Finish();
            table_ = courses.Courses();
        }
        NewHome();
        WriteAll(path, c.spoil(GoodBytes(), kCourseCacheVersion));
        EXPECT_FALSE(LoadCoursesThroughCache(parsed_, view_, CacheFolder().string())) << c.name;
        OutlineCourses courses(view_, parsed_, *far_);
        courses.Finish();
        EXPECT_TRUE(courses.Computed()) << c.name;
        WriteCourseCache(parsed_, courses, CacheFolder().string());
        FinishCacheWrites();
        const auto written = ReadCourseCacheBytes(ReadAll(path), stamp_, view_, parsed_->items.size());
        ASSERT_TRUE(written) << c.name;
        ExpectSameCourses(*written->table, *courses.Courses());
    }
}

TEST_F(CourseCacheTest, CoursesOfAnotherStampOrWithoutACacheFolderAreNotWritten) {
    NewHome();
    OutlineCourses courses(view_, parsed_, *far_);
    courses.Finish();
    WriteCourseCache(parsed_, courses, "");
    // The outline file changed since its points were read.
    NewStamp();
    WriteCourseCache(parsed_, courses, CacheFolder().string());
    FinishCacheWrites();
    EXPECT_EQ(testing::FolderListing(folder_.Path()), std::vector<std::string>{"REGION2.dat"});
}

TEST(UserCacheFolder, FollowsTheBaseDirectoryRule) {
    EXPECT_EQ(UserCacheFolder("/x/cache", "/home/u"), "/x/cache/corvex");
    EXPECT_EQ(UserCacheFolder(nullptr, "/home/u"), "/home/u/.cache/corvex");
    EXPECT_EQ(UserCacheFolder("relative", "/home/u"), "/home/u/.cache/corvex");
    EXPECT_EQ(UserCacheFolder("", nullptr), "");
}

}  // namespace
}  // namespace corvex
