#pragma once
// The great-circle courses of an outline file's points from a view's centre,
// the costly part of projecting an outline. They are kept for the next maps
// around the same centre, so that a zoom costs a multiplication a point.
//
// A map on an image shows only part of the plane, and a new home then needs
// only the courses of the points that can show: `FarPoints` tells the points
// that lie so far beyond the shown area that no outline line to or from them
// can reach it (every line joins points at most a jump apart).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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

// The courses of the points from `view`'s centre: every point that is not
// far has its course in `courses` (`known` is 1 for it); a separator's
// entry means nothing. Kept for the last few files and centres, and widened
// when a view needs more points than were computed.
struct OutlineCourses {
    std::vector<CourseTerms> courses;
    std::vector<std::uint8_t> known;
};
std::shared_ptr<const OutlineCourses> CoursesFrom(const MapView& view, const std::shared_ptr<const OutlinePoints>& points,
                                                  const FarPoints& far);

// The terms of a file's points, kept for the last few files.
std::shared_ptr<const OutlinePointTerms> PointTermsOf(const std::shared_ptr<const OutlinePoints>& points);

}  // namespace corvex
