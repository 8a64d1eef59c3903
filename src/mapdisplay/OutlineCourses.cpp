#include "mapdisplay/OutlineCourses.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include "computations/QuickGreatCircle.h"
#include "datafiles/OutlineFile.h"
#include "foundation/HelperThreads.h"
#include "foundation/NewestCache.h"
#include "foundation/Session.h"

namespace corvex {

namespace {

// Km per radian of arc, as the great-circle routine counts distances.
const double kKmPerRadian = static_cast<double>(kDegPerRad) * 111.44;

// Enough points to a stretch of work that taking one costs nothing beside
// computing it, and few enough that the stretch a drawing waits for is soon
// done.
constexpr size_t kStretch = 2048;

// The stretches of 0..count, `work(from, to)` each.
template <typename Work>
class Stretches final : public SharedWork {
public:
    Stretches(size_t count, const Work& work) : count_(count), work_(work) {}
    bool DoNextPiece() override {
        const size_t from = next_.fetch_add(kStretch);
        if (from >= count_) return false;
        work_(from, std::min(count_, from + kStretch));
        return true;
    }

private:
    size_t count_;
    const Work& work_;
    std::atomic<size_t> next_{0};
};

// Runs `work(from, to)` over 0..count in stretches shared out among the
// cores: hundreds of thousands of points, each needing trigonometry.
template <typename Work>
void ShareOut(size_t count, const Work& work) {
    Stretches<Work> stretches(count, work);
    if (count > kStretch) ShareWithHelpers(stretches);
    while (stretches.DoNextPiece()) {
    }
    TakeBackFromHelpers(stretches);
}

std::shared_ptr<const OutlinePointTerms> ComputePointTerms(const OutlinePoints& points) {
    auto terms = std::make_shared<OutlinePointTerms>();
    const auto& items = points.items;
    terms->ends.resize(items.size());
    terms->unit.resize(items.size() * 3);
    ShareOut(items.size(), [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            if (items[i].Separator) continue;
            const float lonEast = NormaliseLongitude(items[i].Lon);
            const double lat = items[i].Lat / static_cast<double>(kDegPerRad);
            const double lon = lonEast / static_cast<double>(kDegPerRad);
            // The latitude's sine and cosine serve both terms, computed
            // once: they are as CourseEndB would compute them, of the same
            // angle, and most of a point's cost.
            const double sinLat = std::sin(lat), cosLat = std::cos(lat);
            terms->ends[i] = CourseEndB(items[i].Lat, lonEast, sinLat, cosLat);
            terms->unit[3 * i] = static_cast<float>(cosLat * std::cos(lon));
            terms->unit[3 * i + 1] = static_cast<float>(cosLat * std::sin(lon));
            terms->unit[3 * i + 2] = static_cast<float>(sinLat);
        }
    });
    return terms;
}

}  // namespace

namespace {

NewestCache<std::shared_ptr<const OutlinePoints>, std::shared_ptr<const OutlinePointTerms>>& KeptTerms() {
    constexpr size_t kKept = 4;
    static NewestCache<std::shared_ptr<const OutlinePoints>, std::shared_ptr<const OutlinePointTerms>> cache(kKept);
    return cache;
}

}  // namespace

void KeepPointTerms(const std::shared_ptr<const OutlinePoints>& points,
                    std::shared_ptr<const OutlinePointTerms> terms) {
    if (points && terms && points->complete) KeptTerms().Put(points, std::move(terms));
}

std::shared_ptr<const OutlinePointTerms> PointTermsOf(const std::shared_ptr<const OutlinePoints>& points) {
    // Terms another thread is computing (for the start-up window's reading
    // ahead) are waited for rather than computed a second time.
    return KeptTerms().FindOrMake(
        points, [&] { return ComputePointTerms(*points); },
        [&](const std::shared_ptr<const OutlinePointTerms>&) { return points->complete; });
}

FarPoints::FarPoints(const MapView& view, const std::optional<UnitArea>& shown, float jump, float clampLimit)
    : made_{view, shown, jump, clampLimit} {
    if (!shown || !(view.ScaleFactor > 0)) return;
    // Holding coordinates within the limit keeps a point beyond an area
    // beyond it only while the area lies within the limit.
    if (clampLimit > 0 && (shown->Left - jump < -clampLimit || shown->Right + jump > clampLimit ||
                           shown->Top - jump < -clampLimit || shown->Bottom + jump > clampLimit)) {
        return;
    }
    const double unitsPerKm = static_cast<double>(view.ScaleFactor) / 75.0;
    // Rounding in the routine's single precision is far below this.
    constexpr double kSlackKm = 2.0;
    auto boundsAround = [&](double margin) {
        Bounds b;
        b.eastMin = (shown->Left - margin - view.CentreX) / unitsPerKm - kSlackKm;
        b.eastMax = (shown->Right + margin - view.CentreX) / unitsPerKm + kSlackKm;
        b.northMin = (view.CentreY - shown->Bottom - margin) / unitsPerKm - kSlackKm;
        b.northMax = (view.CentreY - shown->Top + margin) / unitsPerKm + kSlackKm;
        return b;
    };
    shown_ = boundsAround(0);
    withinJump_ = boundsAround(jump);
    const Bounds& j = withinJump_;
    const double farthestKm = std::sqrt(std::max(j.eastMin * j.eastMin, j.eastMax * j.eastMax) +
                                        std::max(j.northMin * j.northMin, j.northMax * j.northMax));
    const double farthestArc = farthestKm / kKmPerRadian;
    upMin_ = farthestArc < 3.14159 ? std::cos(farthestArc) : -2;

    const double lat = view.CentreLat / static_cast<double>(kDegPerRad);
    const double lonEast = -view.CentreLonWest / static_cast<double>(kDegPerRad);
    const double sinLat = std::sin(lat), cosLat = std::cos(lat);
    const double sinLon = std::sin(lonEast), cosLon = std::cos(lonEast);
    up_[0] = cosLat * cosLon, up_[1] = cosLat * sinLon, up_[2] = sinLat;
    east_[0] = -sinLon, east_[1] = cosLon, east_[2] = 0;
    north_[0] = -sinLat * cosLon, north_[1] = -sinLat * sinLon, north_[2] = cosLat;
    active_ = true;
}

unsigned FarPoints::Bounds::SidesOf(double east, double north) const {
    return (east > eastMax ? kEast : 0u) | (east < eastMin ? kWest : 0u) | (north > northMax ? kNorth : 0u) |
           (north < northMin ? kSouth : 0u);
}

// Inline: it is the loop of PassOverStretch.
[[gnu::always_inline]] inline unsigned FarPoints::UnitSides(const float* unit) const {
    const double x = unit[0], y = unit[1], z = unit[2];
    const double up = up_[0] * x + up_[1] * y + up_[2] * z;
    // On the plane a point lies at its arc times the sine components, never
    // closer in than the components themselves.
    const double east = kKmPerRadian * (east_[0] * x + east_[1] * y);
    const double north = kKmPerRadian * (north_[0] * x + north_[1] * y + north_[2] * z);
    const bool far = (up < upMin_) | (withinJump_.SidesOf(east, north) != 0);
    return (far ? unsigned{kFar} : 0u) | shown_.SidesOf(east, north);
}

unsigned FarPoints::PointSides(const OutlinePoints& points, const OutlinePointTerms& terms, size_t i) const {
    if (i >= points.items.size() || points.items[i].Separator) return kEverySide;
    return UnitSides(&terms.unit[3 * i]);
}

namespace {

// The chunks of `points` lying wholly from `from` up to `to` (OutlineChunks).
void MakeChunks(const OutlinePoints& points, const OutlinePointTerms& terms, size_t from, size_t to,
                OutlineChunks& making) {
    constexpr size_t kChunk = OutlineChunks::kPoints;
    const auto& items = points.items;
    const float* unit = terms.unit.data();
    for (size_t chunk = (from + kChunk - 1) / kChunk; chunk * kChunk < to; ++chunk) {
        const size_t begin = chunk * kChunk, end = std::min(items.size(), begin + kChunk);
        if (end > to) break;
        size_t centre = begin;
        while (centre < end && items[centre].Separator) ++centre;
        if (centre == end) continue;
        double farthest = 0;
        for (size_t i = centre; i < end; ++i) {
            if (items[i].Separator) continue;
            const double dx = double{unit[3 * i]} - unit[3 * centre],
                         dy = double{unit[3 * i + 1]} - unit[3 * centre + 1],
                         dz = double{unit[3 * i + 2]} - unit[3 * centre + 2];
            farthest = std::max(farthest, dx * dx + dy * dy + dz * dz);
        }
        // A margin far beyond the rounding of the sums.
        making.chunks[chunk] = {static_cast<std::int64_t>(centre), std::sqrt(farthest) + 1e-9};
    }
}

}  // namespace

bool FarPoints::PassOver(const OutlinePoints& points, const OutlinePointTerms& terms, size_t i) const {
    if (!active_) return false;
    const unsigned before = i == 0 ? kEverySide : PointSides(points, terms, i - 1);
    return PassOverBetween(before, PointSides(points, terms, i), PointSides(points, terms, i + 1));
}

unsigned FarPoints::ChunkSides(const float* unit, double chord) const {
    const double x = unit[0], y = unit[1], z = unit[2];
    const double up = up_[0] * x + up_[1] * y + up_[2] * z;
    const double east = kKmPerRadian * (east_[0] * x + east_[1] * y);
    const double north = kKmPerRadian * (north_[0] * x + north_[1] * y + north_[2] * z);
    // Each of the three is a unit vector: a point within `chord` of this
    // one has each component within `chord` of this one's.
    const double reach = kKmPerRadian * chord;
    const Bounds& j = withinJump_;
    if (up + chord < upMin_ || east - reach > j.eastMax || east + reach < j.eastMin || north - reach > j.northMax ||
        north + reach < j.northMin) {
        return kFar;
    }
    if (up - chord >= upMin_ && east + reach <= shown_.eastMax && east - reach >= shown_.eastMin &&
        north + reach <= shown_.northMax && north - reach >= shown_.northMin) {
        return 0;
    }
    // All beyond one side of the area, within a jump.
    if (east - reach > shown_.eastMax) return kEast;
    if (east + reach < shown_.eastMin) return kWest;
    if (north - reach > shown_.northMax) return kNorth;
    if (north + reach < shown_.northMin) return kSouth;
    return kEverySide;
}

void FarPoints::PassOverStretch(const OutlinePoints& points, const OutlinePointTerms& terms, size_t from, size_t to,
                                std::uint8_t* passOver, const OutlineChunks* chunks, OutlineChunks* making) const {
    if (!active_) {
        std::fill(passOver, passOver + (to - from), std::uint8_t{0});
        return;
    }
    // The sides of the points from - 1 up to to + 1 first, in a loop
    // without branches, then the separators and the ends of the file.
    const auto& items = points.items;
    const size_t first = from == 0 ? 0 : from - 1;
    const size_t last = std::min(items.size(), to + 1);
    thread_local std::vector<std::uint8_t> sides;  // sides[i + 1 - from] for point i
    sides.assign(to - from + 2, kEverySide);
    // The chunks found at once: their points between the two ends are
    // passed over (or not) whatever their neighbours and separators.
    struct Decided {
        size_t begin, end;
        std::uint8_t passOver;
    };
    thread_local std::vector<Decided> decided;
    decided.clear();
    const float* unit = terms.unit.data();
    constexpr size_t kChunk = OutlineChunks::kPoints;
    for (size_t i = first; i < last;) {
        const size_t chunk = i / kChunk, end = std::min(items.size(), (chunk + 1) * kChunk);
        // Most of a map's chunks lie wholly beyond the shown area or inside
        // it: their points' sides are known without them, but for the two
        // ends, which their neighbours need.
        const unsigned chunkSides =
            chunks && i == chunk * kChunk && end <= last && chunks->chunks[chunk].centre >= 0
                ? ChunkSides(&unit[3 * chunks->chunks[chunk].centre], chunks->chunks[chunk].chord)
                : unsigned{kEverySide};
        if (chunkSides == kEverySide) {
            for (; i < std::min(end, last); ++i) {
                sides[i + 1 - from] = static_cast<std::uint8_t>(UnitSides(&unit[3 * i]));
            }
            continue;
        }
        // Beyond the area, each point between the ends is passed over, as
        // far or beyond the side its neighbours lie beyond too.
        if (chunkSides != 0) {
            sides[i + 1 - from] = static_cast<std::uint8_t>(UnitSides(&unit[3 * i]));
            sides[end - from] = static_cast<std::uint8_t>(UnitSides(&unit[3 * (end - 1)]));
        } else {
            sides[i + 1 - from] = sides[end - from] = 0;
        }
        if (end - i > 2) decided.push_back({i + 1, end - 1, chunkSides != 0 ? std::uint8_t{1} : std::uint8_t{0}});
        i = end;
    }
    if (making) MakeChunks(points, terms, from, to, *making);
    // The separators and what each point's sides and its neighbours' give,
    // but within the chunks found at once.
    size_t i = first;
    for (const Decided& d : decided) {
        for (; i < d.begin; ++i) {
            if (items[i].Separator) sides[i + 1 - from] = kEverySide;
        }
        i = d.end;
    }
    for (; i < last; ++i) {
        if (items[i].Separator) sides[i + 1 - from] = kEverySide;
    }
    size_t j = 0;
    for (const Decided& d : decided) {
        for (; j + from < std::max(d.begin, from); ++j) {
            passOver[j] = PassOverBetween(sides[j], sides[j + 1], sides[j + 2]) ? 1 : 0;
        }
        const size_t end = std::min(d.end, to);
        if (j + from < end) {
            std::fill(passOver + j, passOver + (end - from), d.passOver);
            j = end - from;
        }
    }
    for (; j < to - from; ++j) {
        passOver[j] = PassOverBetween(sides[j], sides[j + 1], sides[j + 2]) ? 1 : 0;
    }
}

bool FarPoints::Bounds::Inside(const Bounds& wider) const {
    return eastMin >= wider.eastMin && eastMax <= wider.eastMax && northMin >= wider.northMin &&
           northMax <= wider.northMax;
}

bool FarPoints::Within(const FarPoints& wider) const {
    if (!wider.active_) return true;
    if (!active_) return false;
    return shown_.Inside(wider.shown_) && withinJump_.Inside(wider.withinJump_) && upMin_ >= wider.upMin_;
}

namespace {

NewestCache<std::shared_ptr<const OutlinePointTerms>, std::shared_ptr<const OutlineChunks>>& KeptChunks() {
    constexpr size_t kKept = 4;  // as the terms
    static NewestCache<std::shared_ptr<const OutlinePointTerms>, std::shared_ptr<const OutlineChunks>> cache(kKept);
    return cache;
}

struct CoursesKey {
    std::shared_ptr<const OutlinePoints> points;
    float centreLat, centreLon;
    bool operator==(const CoursesKey&) const = default;
};
struct KeptCourses {
    FarPoints computedFor;  // every point it does not pass over has its course
    std::shared_ptr<const OutlineCourses::Table> table;
};
constexpr size_t kKept = 6;  // both outlines around a few centres
NewestCache<CoursesKey, KeptCourses> kept(kKept);

}  // namespace

OutlineCourses::OutlineCourses(const MapView& view, std::shared_ptr<const OutlinePoints> points, const FarPoints& far)
    : view_(view), points_(std::move(points)), far_(far) {
    const size_t count = points_->items.size();
    std::shared_ptr<const Table> earlier;
    if (auto found = kept.Find({points_, view.CentreLat, view.CentreLonWest})) {
        if (far.Within(found->computedFor)) {
            table_ = found->table;
        } else {
            earlier = found->table;
        }
    }
    if (far.Any() || !table_) terms_ = PointTermsOf(points_);
    if (far.Any()) {
        // The chunks are made by the first drawing that passes points
        // over, as it goes, and kept for the next ones.
        if (auto found = KeptChunks().Find(terms_)) {
            chunks_ = *found;
        } else {
            makingChunks_ = std::make_shared<OutlineChunks>();
            makingChunks_->chunks.resize((count + OutlineChunks::kPoints - 1) / OutlineChunks::kPoints);
        }
    }
    if (!table_) {
        auto table = earlier ? std::make_shared<Table>(*earlier) : std::make_shared<Table>();
        table->courses.resize(count);
        table->known.resize(count, 0);
        filling_ = table.get();
        computed_ = true;
        table_ = std::move(table);
        centre_ = CourseEndA(view.CentreLat, view.CentreLonWest);
    }
    uses_.resize(count);
    places_.resize(count);
    stretches_ = (count + kStretch - 1) / kStretch;
    stretchState_ = std::make_unique<std::atomic<std::uint8_t>[]>(stretches_);
    // Without courses to compute or points to pass over, what is left is
    // too little to share.
    if (filling_ || far.Any()) ShareWithHelpers(*this);
}

void OutlineCourses::Finish() {
    while (DoNextPiece()) {
    }
    TakeBackFromHelpers(*this);
    if (makingChunks_ && points_->complete) KeptChunks().Put(terms_, std::move(makingChunks_));
    makingChunks_.reset();
    if (!filling_) return;
    filling_ = nullptr;
    // The courses computed here include those of an earlier entry they widen,
    // which they take the place of.
    if (points_->complete) kept.Put({points_, view_.CentreLat, view_.CentreLonWest}, {far_, table_});
}

void KeepCourses(const std::shared_ptr<const OutlinePoints>& points, const FarPoints& computedFor,
                 std::shared_ptr<const OutlineCourses::Table> table) {
    if (!points || !table || !points->complete) return;
    const MapView& view = computedFor.MadeFrom().view;
    kept.Put({points, view.CentreLat, view.CentreLonWest}, {computedFor, std::move(table)});
}

bool OutlineCourses::DoNextPiece() {
    const size_t stretch = nextStretch_.fetch_add(1);
    if (stretch >= stretches_) return false;
    stretchState_[stretch].store(1);
    const auto& items = points_->items;
    const size_t from = stretch * kStretch;
    const size_t to = std::min(items.size(), from + kStretch);
    std::uint8_t* uses = &uses_[from];
    if (far_.Any()) {
        far_.PassOverStretch(*points_, *terms_, from, to, uses, chunks_.get(), makingChunks_.get());
    } else {
        std::fill(uses, uses + (to - from), std::uint8_t{0});
    }
    // Each placed point's place; those still without a course are placed
    // once their courses are computed, a few at a time.
    auto place = [&](size_t i, const CourseTerms& course) {
        const MapPoint p = PlaceOutlineCourse(view_, course);
        places_[i] = {p.X, p.Y};
    };
    const CourseTerms* table = table_->courses.data();
    thread_local std::vector<size_t> missing;
    missing.clear();
    for (size_t i = from; i < to; ++i) {
        std::uint8_t& use = uses[i - from];
        if (items[i].Separator) {
            use = kSeparator;
        } else if (use != 0) {
            use = kPassedOver;
        } else {
            use = kPlaced;
            if (filling_ && !filling_->known[i]) {
                missing.push_back(i);
            } else {
                place(i, table[i]);
            }
        }
    }
    if (!missing.empty()) {
        thread_local std::vector<corvex::Course> courses;
        thread_local std::vector<SineCosine> bearings;
        courses.resize(missing.size());
        bearings.resize(missing.size());
        QuickGreatCircles(centre_, terms_->ends.data(), missing.data(), missing.size(), courses.data(),
                          bearings.data());
        for (size_t n = 0; n < missing.size(); ++n) {
            // Quick sines and cosines, which PlaceOutlineCourse places as
            // the C library's.
            const CourseTerms course{courses[n].Bearing, courses[n].Distance, bearings[n].Sin, bearings[n].Cos};
            filling_->courses[missing[n]] = course;
            filling_->known[missing[n]] = 1;
            place(missing[n], course);
        }
    }
    stretchState_[stretch].store(2, std::memory_order_release);
    stretchState_[stretch].notify_all();
    return true;
}

void OutlineCourses::WaitFor(size_t i) {
    const size_t stretch = i / kStretch;
    if (stretch >= stretches_) return;
    // Rather than wait, compute the stretches nobody has taken yet.
    for (std::uint8_t state; (state = stretchState_[stretch].load(std::memory_order_acquire)) != 2;) {
        if (!DoNextPiece()) stretchState_[stretch].wait(state, std::memory_order_acquire);
    }
    size_t ready = readyBelow_ / kStretch;
    while (ready < stretches_ && stretchState_[ready].load(std::memory_order_acquire) == 2) ++ready;
    readyBelow_ = ready * kStretch;
}

}  // namespace corvex
