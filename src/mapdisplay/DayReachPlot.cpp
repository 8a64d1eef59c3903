#include "mapdisplay/DayReachPlot.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

#include "datafiles/FileLookup.h"
#include "foundation/NewestCache.h"
#include "foundation/Session.h"
#include "mapdisplay/ComputedChannel.h"
#include "mapdisplay/Projection.h"

namespace corvex {

namespace {

// How many candidates are computed and drawn together: a busy channel's day
// records fit in one batch.
constexpr std::size_t kReachBatch = 256;

std::mutex& SourceMutex() {
    static std::mutex mutex;
    return mutex;
}
ReachCurveSource& Source() {
    static ReachCurveSource source;
    return source;
}
ReachCurveSource CurrentSource() {
    std::lock_guard<std::mutex> lock(SourceMutex());
    return Source();
}

// A surface that passes every line drawn on it to `target` as dashes.
// DrawClosedCurve draws on it, so that a dashed curve is the pattern
// curve's lines cut up.
class DashedLines : public Surface {
public:
    explicit DashedLines(Surface& target) : target_(target) {
        const std::optional<UnitArea> shown = target.ShownArea();
        area_ = shown ? *shown : target.PictureArea();
    }

    void Line(double x1, double y1, double x2, double y2, Colour colour) override {
        const double dx = x2 - x1, dy = y2 - y1;
        const double length = std::hypot(dx, dy);
        if (!(length > 0)) return;  // the curve's first point: the first dash starts there
        constexpr double kPeriod = kReachDash + kReachGap;
        // The part of the line inside the picture, as distances along it.
        double from = 0, to = length;
        if (Clip(x1, dx, area_.Left, area_.Right, length, from, to) &&
            Clip(y1, dy, area_.Top, area_.Bottom, length, from, to)) {
            // Dash k covers k kPeriod - phase_ up to kReachDash beyond that.
            for (double k = std::floor((from + phase_ - kReachDash) / kPeriod) + 1;; ++k) {
                const double start = k * kPeriod - phase_;
                if (start >= to) break;
                const double a = std::max(start, from), b = std::min(start + kReachDash, to);
                if (b > a) {
                    target_.Line(x1 + dx * a / length, y1 + dy * a / length, x1 + dx * b / length, y1 + dy * b / length,
                                 colour);
                }
            }
        }
        phase_ = std::fmod(phase_ + length, kPeriod);
    }

    void Clear() override { target_.Clear(); }
    void LineTo(double x, double y, Colour colour) override { target_.LineTo(x, y, colour); }
    void Box(double x1, double y1, double x2, double y2, Colour colour, bool filled) override {
        target_.Box(x1, y1, x2, y2, colour, filled);
    }
    void Circle(double x, double y, double radius, Colour colour) override { target_.Circle(x, y, radius, colour); }
    void Point(double x, double y, Colour colour) override { target_.Point(x, y, colour); }
    void Print(const std::string& text) override { target_.Print(text); }
    std::optional<UnitArea> ShownArea() const override { return target_.ShownArea(); }
    UnitArea PictureArea() const override { return target_.PictureArea(); }
    void SetLineWidth(int width) override { target_.SetLineWidth(width); }
    void SetFontSize(double points) override { target_.SetFontSize(points); }
    void SetTextColour(Colour colour) override { target_.SetTextColour(colour); }

private:
    // Narrows [from, to], distances along a line of `length` starting at
    // `start` and moving `delta` on one axis, to the part between `low` and
    // `high` on that axis; false when nothing is left.
    static bool Clip(double start, double delta, double low, double high, double length, double& from, double& to) {
        if (delta == 0) return start >= low && start <= high && from < to;
        double enter = (low - start) / delta * length, leave = (high - start) / delta * length;
        if (enter > leave) std::swap(enter, leave);
        from = std::max(from, enter);
        to = std::min(to, leave);
        return from < to;
    }

    Surface& target_;
    UnitArea area_;
    double phase_ = 0;  // how far into a dash and its gap the next line starts
};

using ProjectedCurves = std::shared_ptr<const std::vector<std::vector<CurvePoint>>>;

struct ReachKey {
    std::string stamp;
    float frequency = 0;
    float conductivity = 0, level = 0;
    float homeLat = 0, homeLon = 0, scale = 0;
    std::vector<std::size_t> records;  // the batch's places in the file
    bool operator==(const ReachKey&) const = default;
};

NewestCache<ReachKey, ProjectedCurves>& KeptCurves() {
    constexpr std::size_t kKept = 8;  // a few views of a channel, or a few batches of a large one
    static NewestCache<ReachKey, ProjectedCurves> kept(kKept);
    return kept;
}

}  // namespace

void SetReachCurveSource(ReachCurveSource source) {
    std::lock_guard<std::mutex> lock(SourceMutex());
    Source() = std::move(source);
}

bool HasDayReach(const std::string& hoursCode) { return hoursCode == "D" || hoursCode == "U"; }

void DrawDashedClosedCurve(Surface& surface, std::span<const CurvePoint> points, Colour colour) {
    if (points.empty()) return;
    DashedLines dashed(surface);
    const int step = static_cast<int>(360 / points.size());
    DrawClosedCurve(
        dashed, step, [&](int a) { return points[static_cast<std::size_t>(a / step)]; },
        [&](CurvePoint) { return colour; });
}

DayReachPlot::DayReachPlot(const Session& session, Surface& surface, float frequency, bool currentChannel)
    : session_(session), surface_(surface), frequency_(frequency), source_(CurrentSource()) {
    // The settings file holds only levels and grounds above 0; a session
    // set otherwise draws no reach rather than a wrong one.
    wanted_ = currentChannel && session.DayReachOn == 1 && session.ReachLevel > 0 && session.GroundConductivity > 0 &&
              std::isfinite(session.ReachLevel) && std::isfinite(session.GroundConductivity) &&
              static_cast<bool>(source_);
    if (!wanted_) return;
    // Only a channel file that is kept has curves worth keeping.
    const auto path = FindFileIgnoringCase(ChannelFileName(frequency));
    std::error_code error;
    if (path && std::filesystem::file_size(*path, error) <= kLargestKeptChannelBytes && !error) {
        stamp_ = FileStamp(*path);
    }
}

void DayReachPlot::Add(ReachCandidate candidate) {
    batch_.push_back(std::move(candidate));
    if (batch_.size() == kReachBatch) DrawBatch();
}

void DayReachPlot::Finish() {
    if (!batch_.empty()) DrawBatch();
}

void DayReachPlot::DrawBatch() {
    ReachKey key{stamp_,           frequency_,       session_.GroundConductivity, session_.ReachLevel,
                 session_.HomeLat, session_.HomeLon, session_.ScaleFactor,        {}};
    for (const ReachCandidate& c : batch_) key.records.push_back(c.index);
    std::optional<ProjectedCurves> curves;
    if (!stamp_.empty()) curves = KeptCurves().Find(key);
    if (!curves) {
        std::vector<StationRecord> records;
        records.reserve(batch_.size());
        for (const ReachCandidate& c : batch_) records.push_back(c.record);
        const auto earth = source_(frequency_, session_.GroundConductivity, session_.ReachLevel, records);
        const MapView view = HomeView(session_);
        auto projected = std::make_shared<std::vector<std::vector<CurvePoint>>>(batch_.size());
        for (std::size_t i = 0; i < batch_.size() && i < earth.size(); ++i) {
            for (const EarthPoint& p : earth[i]) {
                const MapPoint m =
                    ProjectSite(view, static_cast<float>(p.Latitude), static_cast<float>(p.LongitudeWest));
                (*projected)[i].push_back({m.X, m.Y});
            }
        }
        curves = projected;
        if (!stamp_.empty()) KeptCurves().Put(std::move(key), projected);
    }
    surface_.SetLineWidth(1);
    for (std::size_t i = 0; i < batch_.size(); ++i) DrawDashedClosedCurve(surface_, (**curves)[i], batch_[i].colour);
    batch_.clear();
}

}  // namespace corvex
