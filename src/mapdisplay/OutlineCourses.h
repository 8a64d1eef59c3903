#pragma once
// The great-circle courses of an outline file's points from a view's centre,
// the costly part of projecting an outline. They are kept for the next maps
// around the same centre, so that a zoom costs a multiplication a point.
//
// A map on an image shows only part of the plane, and a new home then needs
// only the courses of the points that can show: `FarPoints` tells the points
// that lie so far beyond the shown area that no outline line to or from them
// can reach it (every line joins points at most a jump apart).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "mapdisplay/Projection.h"
#include "mapdisplay/Surface.h"

namespace corvex {

struct OutlinePoints;

// Each point's end of its courses and its place on the unit sphere; they
// depend on the file alone.
struct OutlinePointTerms {
    std::vector<CourseEnd> ends;
    std::vector<float> unit;  // x, y, z of each point, x towards 0 E, z north
};

// Which points of a file cannot show on a view. Built without an area (a
// surface that records every operation), no point is far.
class FarPoints {
public:
    // `shown`: the user units of the surface in which a line can set a
    // visible pixel; `jump`: the longest line of the outline in x and in y
    // (a longer step starts a new polyline); `clampLimit`: the outline's
    // coordinates are held within +-clampLimit (0: not held).
    FarPoints(const MapView& view, const std::optional<UnitArea>& shown, float jump, float clampLimit);

    bool Any() const { return active_; }
    // A point at `unit` (three floats, as OutlinePointTerms holds them) that
    // lies beyond the shown area by more than a jump in x or in y.
    bool IsFar(const float* unit) const;
    // Whether every point that is not far here is not far by `wider` either
    // (both around the same centre).
    bool Within(const FarPoints& wider) const;

private:
    bool active_ = false;
    double east_[3] = {}, north_[3] = {}, up_[3] = {};  // the centre's frame
    // Bounds in km from the centre, already short by a safety margin.
    double eastMin_ = 0, eastMax_ = 0, northMin_ = 0, northMax_ = 0;
    double upMin_ = -2;  // cosine of the arc to the farthest corner
};

// The courses of a file's points from a view's centre, as a drawing reaches
// them. Kept courses come at once; new ones are computed on the other cores
// in the order of the file while the drawing goes on, so that drawing and
// computing overlap. Complete courses are kept for the last few files and
// centres, and widened when a view needs more points than were computed.
class OutlineCourses {
public:
    OutlineCourses(const MapView& view, std::shared_ptr<const OutlinePoints> points, const FarPoints& far);
    // Finishes the computation and keeps its courses.
    ~OutlineCourses();
    OutlineCourses(const OutlineCourses&) = delete;
    OutlineCourses& operator=(const OutlineCourses&) = delete;

    // The course of point `i`, which is neither a separator nor far.
    const CourseTerms& Course(size_t i) {
        if (i >= readyBelow_) WaitFor(i);
        return table_->courses[i];
    }
    // Whether point `i` has its course (every point but separators and far
    // points has).
    bool Known(size_t i) {
        if (i >= readyBelow_) WaitFor(i);
        return table_->known[i] != 0;
    }

    struct Table {
        std::vector<CourseTerms> courses;
        std::vector<std::uint8_t> known;
    };

private:
    void WaitFor(size_t i);
    // Computes the next stretch nobody has taken; false when none is left.
    bool ComputeNextStretch();

    MapView view_;
    std::shared_ptr<const OutlinePoints> points_;
    FarPoints far_;
    std::shared_ptr<const OutlinePointTerms> terms_;
    std::shared_ptr<const Table> table_;  // complete, or being filled
    Table* filling_ = nullptr;            // table_ while it is being filled
    CourseEnd centre_;
    size_t stretches_ = 0;
    std::unique_ptr<std::atomic<std::uint8_t>[]> stretchState_;  // 0 waiting, 1 taken, 2 done
    std::atomic<size_t> nextStretch_{0};
    std::vector<std::thread> helpers_;
    size_t readyBelow_ = 0;  // every course below it is there
};

// The terms of a file's points, kept for the last few files.
std::shared_ptr<const OutlinePointTerms> PointTermsOf(const std::shared_ptr<const OutlinePoints>& points);

}  // namespace corvex
