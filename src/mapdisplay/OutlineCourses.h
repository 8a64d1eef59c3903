#pragma once
// The great-circle courses of an outline file's points from a view's centre,
// the costly part of projecting an outline. They are kept for the next maps
// around the same centre, so that a zoom costs a multiplication a point.
//
// A map on an image shows only part of the plane, and a new home then needs
// only the courses of the points whose lines can show: `FarPoints` tells
// which the drawing may pass over.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/HelperThreads.h"
#include "foundation/UnsetVector.h"
#include "mapdisplay/Projection.h"
#include "surface/Surface.h"

namespace corvex {

struct OutlinePoints;

// Each point's end of its courses and its place on the unit sphere; they
// depend on the file alone.
struct OutlinePointTerms {
    std::vector<CourseEnd> ends;
    std::vector<float> unit;  // x, y, z of each point, x towards 0 E, z north
};

// A file's points in chunks of kPoints, each with its first point that is
// not a separator and the chord, on the unit sphere, from that point to the
// farthest such point of the chunk: a chunk wholly beyond the shown area or
// wholly inside it is known as such without its points. They depend on the
// file alone.
struct OutlineChunks {
    static constexpr size_t kPoints = 64;
    struct Chunk {
        std::int64_t centre = -1;  // -1: not known (or separators alone)
        double chord = 0;
    };
    std::vector<Chunk> chunks;  // chunk k from point k * kPoints
};

// Which points of a file a drawing on an image may pass over, exactly: no
// line to, at or from them can show. That is a point beyond the shown area
// by more than a jump in x or in y (a longer step starts a new polyline,
// and a shorter line from it stays beyond the area), and a point beyond the
// area on the same side as both its neighbours (its lines lie wholly on that
// side). The line after a passed-over point starts anew, which changes
// nothing visible either. Built without an area (a surface that records
// every operation), no point is passed over.
class FarPoints {
public:
    // `shown`: the user units of the surface in which a line can set a
    // visible pixel; `jump`: the longest line of the outline in x and in y;
    // `clampLimit`: the outline's coordinates are held within +-clampLimit
    // (0: not held).
    FarPoints(const MapView& view, const std::optional<UnitArea>& shown, float jump, float clampLimit);
    // What it is made from, to make the same again (from a cache file).
    struct Made {
        MapView view;
        std::optional<UnitArea> shown;
        float jump = 0;
        float clampLimit = 0;
    };
    explicit FarPoints(const Made& made) : FarPoints(made.view, made.shown, made.jump, made.clampLimit) {}
    const Made& MadeFrom() const { return made_; }

    bool Any() const { return active_; }
    // Whether point `i` of the file, not a separator, may be passed over.
    bool PassOver(const OutlinePoints& points, const OutlinePointTerms& terms, size_t i) const;
    // The same for the points `from` up to `to` at once, 1 in
    // `passOver[i - from]` for each point passed over (anything for a
    // separator): each point's sides are found once instead of three times.
    // With `chunks` of the file, a chunk wholly beyond the area or inside it
    // is found at once; `making` gets the chunks lying wholly in the stretch.
    void PassOverStretch(const OutlinePoints& points, const OutlinePointTerms& terms, size_t from, size_t to,
                         std::uint8_t* passOver, const OutlineChunks* chunks = nullptr,
                         OutlineChunks* making = nullptr) const;
    // Whether every point not passed over here is not passed over by
    // `wider` either (both around the same centre).
    bool Within(const FarPoints& wider) const;

private:
    // Bounds in km from the centre, each already widened by a safety margin.
    struct Bounds {
        double eastMin = 0, eastMax = 0, northMin = 0, northMax = 0;
        bool Inside(const Bounds& wider) const;
        // The sides (Side) beyond which a point `east` and `north` km from the centre lies.
        unsigned SidesOf(double east, double north) const;
    };
    enum Side : unsigned { kEast = 1, kWest = 2, kNorth = 4, kSouth = 8, kEverySide = 15, kFar = 16 };
    // The sides of the shown area beyond which point `i` lies, with kFar when
    // it lies beyond it by more than a jump; every side for a separator or
    // past the ends of the file, which no line crosses.
    unsigned PointSides(const OutlinePoints& points, const OutlinePointTerms& terms, size_t i) const;
    // The same for the point at `unit` (three floats, as OutlinePointTerms
    // holds them), not a separator.
    unsigned UnitSides(const float* unit) const;
    // Where the points within `chord` of the point at `unit` lie: all
    // beyond the area by more than a jump (kFar), all inside it (0), all
    // beyond one of its sides (that side), or any of these (kEverySide).
    unsigned ChunkSides(const float* unit, double chord) const;
    // Whether a point of sides `own` between neighbours of sides `before`
    // and `after` (all as PointSides gives them) may be passed over.
    static bool PassOverBetween(unsigned before, unsigned own, unsigned after) {
        return (own & kFar) != 0 || (before & own & after & kEverySide) != 0;
    }

    Made made_;
    bool active_ = false;
    double east_[3] = {}, north_[3] = {}, up_[3] = {};  // the centre's frame
    Bounds shown_, withinJump_;
    double upMin_ = -2;  // cosine of the arc to the farthest corner within a jump
};

// The courses of a file's points from a view's centre, as a drawing reaches
// them. Kept courses come at once; new ones are computed by the helper
// threads (HelperThreads.h) in the order of the file from construction on,
// while the drawing goes on, so that drawing and computing overlap.
// Complete courses are kept for the last few files and centres, and widened
// when a view needs more points than were computed. Which points the drawing
// passes over, and the places of the others, are found the same way, in
// stretches shared out among the cores, for kept courses too.
class OutlineCourses final : private SharedWork {
public:
    OutlineCourses(const MapView& view, std::shared_ptr<const OutlinePoints> points, const FarPoints& far);
    ~OutlineCourses() { Finish(); }
    OutlineCourses(const OutlineCourses&) = delete;
    OutlineCourses& operator=(const OutlineCourses&) = delete;

    // What the drawing does with each item of the file.
    enum Use : std::uint8_t { kPassedOver, kPlaced, kSeparator };
    Use UseOf(size_t i) {
        if (i >= readyBelow_) WaitFor(i);
        return static_cast<Use>(uses_[i]);
    }
    // The course of point `i`, which is placed (UseOf).
    const CourseTerms& Course(size_t i) {
        if (i >= readyBelow_) WaitFor(i);
        return table_->courses[i];
    }
    // Whether point `i` has its course (every point but separators and
    // those passed over has).
    bool Known(size_t i) {
        if (i >= readyBelow_) WaitFor(i);
        return table_->known[i] != 0;
    }
    // Whether point `i`, not a separator, is to be drawn: false for one
    // the drawing passes over.
    bool MayShow(size_t i) { return UseOf(i) == kPlaced; }
    // Where point `i`, which is placed, lies on the view: the X and Y of
    // PlaceOutlineCourse of its course, found with the course, so that the
    // drawing reads 8 bytes a point instead of 24.
    struct Place {
        float X, Y;
    };
    Place PlaceOf(size_t i) {
        if (i >= readyBelow_) WaitFor(i);
        return places_[i];
    }

    struct Table {
        UnsetVector<CourseTerms> courses;  // set where known
        std::vector<std::uint8_t> known;
    };

    // Finishes the computation and keeps its courses.
    void Finish();
    // Whether the courses were computed here rather than kept; once
    // finished, they and what they were computed for.
    bool Computed() const { return computed_; }
    const std::shared_ptr<const Table>& Courses() const { return table_; }
    const FarPoints& ComputedFor() const { return far_; }

private:
    void WaitFor(size_t i);
    // Does the next stretch nobody has taken; false when none is left.
    bool DoNextPiece() override;

    MapView view_;
    std::shared_ptr<const OutlinePoints> points_;
    FarPoints far_;
    std::shared_ptr<const OutlinePointTerms> terms_;
    // The file's chunks, kept from an earlier drawing or else made here.
    std::shared_ptr<const OutlineChunks> chunks_;
    std::shared_ptr<OutlineChunks> makingChunks_;
    std::shared_ptr<const Table> table_;  // complete, or being filled
    Table* filling_ = nullptr;            // table_ while it is being filled
    bool computed_ = false;
    std::vector<std::uint8_t> uses_;  // a Use for each item
    UnsetVector<Place> places_;       // set for each item placed
    CourseEnd centre_;
    size_t stretches_ = 0;
    std::unique_ptr<std::atomic<std::uint8_t>[]> stretchState_;  // 0 waiting, 1 taken, 2 done
    std::atomic<size_t> nextStretch_{0};
    size_t readyBelow_ = 0;  // every use and course below it is there
};

// Keeps `table`, complete for every point `computedFor` does not pass over
// (read from elsewhere: a cache of an earlier computation), as the courses
// of `points` around the centre of `computedFor`.
void KeepCourses(const std::shared_ptr<const OutlinePoints>& points, const FarPoints& computedFor,
                 std::shared_ptr<const OutlineCourses::Table> table);

// The terms of a file's points, kept for the last few files.
std::shared_ptr<const OutlinePointTerms> PointTermsOf(const std::shared_ptr<const OutlinePoints>& points);
// Keeps `terms`, read from elsewhere (a cache of an earlier computation), as
// those of `points`.
void KeepPointTerms(const std::shared_ptr<const OutlinePoints>& points, std::shared_ptr<const OutlinePointTerms> terms);

}  // namespace corvex
