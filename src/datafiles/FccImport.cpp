#include "datafiles/FccImport.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>  // SYS_renameat2, where the C library has no renameat2
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>  // renameat2, on glibc 2.28 and later
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "datafiles/ChannelFile.h"
#include "datafiles/DataFolder.h"
#include "datafiles/FccInputs.h"
#include "datafiles/FccProgress.h"
#include "datafiles/FccTables.h"
#include "datafiles/LineReader.h"
#include "datafiles/Lists.h"
#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "foundation/Text.h"

namespace corvex {

namespace fs = std::filesystem;

namespace {

class ImportFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The caller's hooks stopped the import.
class ImportCancelled : public std::runtime_error {
public:
    ImportCancelled() : std::runtime_error("the import was cancelled; nothing was changed") {}
};

// Records of one station whose coordinates differ by less than this, both
// ways, are at one site (day and night arrays may have their own reference points).
constexpr double kSameSite = 0.01;
// Beyond this a tower or power value is no measurement but a damaged field.
constexpr double kLargestValue = 1e6;
// Links are followed this many times at most, as the system does.
constexpr int kMostLinks = 40;

struct CountryName {
    const char* code;
    const char* name;
};

// The FCC's own two-letter codes, which are not the ISO ones.
constexpr CountryName kCountries[] = {
    {"US", "USA"},
    {"CA", "CANADA"},
    {"MX", "MEXICO"},
    {"CU", "CUBA"},
    {"BF", "BAHAMAS"},
    {"BD", "BERMUDA"},
    {"DR", "DOMINICAN REPUBLIC"},
    {"HA", "HAITI"},
    {"JM", "JAMAICA"},
    {"HO", "HONDURAS"},
    {"NU", "NICARAGUA"},
    {"CS", "COSTA RICA"},
    {"PM", "PANAMA"},
    {"TD", "TRINIDAD AND TOBAGO"},
    {"VE", "VENEZUELA"},
    {"CO", "COLOMBIA"},
    {"BR", "BRAZIL"},
    {"AR", "ARGENTINA"},
    {"UY", "URUGUAY"},
    {"CI", "CHILE"},
    {"PE", "PERU"},
    {"EC", "ECUADOR"},
    {"BH", "BELIZE"},
    {"GT", "GUATEMALA"},
    {"ES", "EL SALVADOR"},
    {"TK", "TURKS AND CAICOS ISLANDS"},
    {"CJ", "CAYMAN ISLANDS"},
    {"VI", "BRITISH VIRGIN ISLANDS"},
    {"AV", "ANGUILLA"},
    {"AC", "ANTIGUA AND BARBUDA"},
    {"SC", "ST KITTS AND NEVIS"},
    {"ST", "ST LUCIA"},
    {"VC", "ST VINCENT"},
    {"GJ", "GRENADA"},
    {"BB", "BARBADOS"},
    {"DO", "DOMINICA"},
    {"MB", "MARTINIQUE"},
    {"GP", "GUADELOUPE"},
    {"MH", "MONTSERRAT"},
    {"NA", "NETHERLANDS ANTILLES"},
    {"NS", "SURINAME"},
    {"GY", "GUYANA"},
    {"FG", "FRENCH GUIANA"},
    {"PA", "PARAGUAY"},
    {"BL", "BOLIVIA"},
    {"SB", "ST PIERRE AND MIQUELON"},
    {"GL", "GREENLAND"},
    {"FA", "FALKLAND ISLANDS"},
};

// Why an antenna system that was read is not imported.
enum Skip { kNotCurrent, kNotLicensed, kOtherHours, kOutsideBand, kNotJoined, kSkipReasons };
constexpr const char* kSkipText[kSkipReasons] = {
    "not current",
    "not licensed",
    "with an hours code other than U, D, N, C or R",
    "outside 530-1700 kHz",
    "without their application or facility row",
};

// Why a selected record cannot be drawn; the first that applies counts.
enum LeftOut { kNoCoordinates, kNoTowers, kMissingTowers, kTooManyTowers, kNoFieldRatio, kNoPower, kLeftOutReasons };
constexpr const char* kLeftOutText[kLeftOutReasons] = {
    "no coordinates",      "no towers",           "fewer tower rows than its tower count",
    "more than 12 towers", "every field ratio 0", "no power",
};

struct AntennaSystem {
    int64_t applicationId = 0;
    char hours = 0;
    bool licensed = false;                      // am_dom_status L; otherwise it is blank
    std::optional<double> latitude, longitude;  // + north, + west
    std::optional<double> power;
    int towerCount = 0;  // as the system states it
    bool directional = false;
};

struct Application {
    int64_t facilityId = 0;
    std::string city, state, callSign;
    std::optional<double> frequency;
};

struct Facility {
    std::string city, state, callSign, country;
    std::optional<double> frequency;
};

struct Tower {
    double number = 0;
    bool fromPrevious = false;  // spacing and bearing measured from the previous tower
    double fieldRatio = 0, height = 0, phase = 0, spacing = 0, bearing = 0;
};

// One record of a channel file.
struct Station {
    int frequency = 0;
    int64_t antSysId = 0, facilityId = 0, applicationId = 0;
    std::string callSign, city, state, country;
    char hours = 0;
    double latitude = 0, longitude = 0, power = 0;
    std::vector<Tower> towers;
    bool unnamedCountry = false;  // written as the FCC's code
};

// Selected, waiting for its towers.
struct Candidate {
    AntennaSystem system;
    Station station;
};

// What the tower switch column held that a reference switch cannot hold.
struct SwitchCheck {
    long otherValues = 0;
    std::string firstOther;
    long firstTowerFromPrevious = 0;
    std::string firstTowerExample;
};

struct Counts {
    long systemsRead = 0;
    std::array<long, kSkipReasons> skipped{};
    std::array<long, kLeftOutReasons> leftOut{};
    long duplicates = 0;
    long unnamedCountries = 0;
};

const FccTable* const kTables[] = {&kFccAntennaSystems, &kFccTowers, &kFccApplications, &kFccFacilities};
static_assert(std::size(kTables) == kFccImportTables);

char HoursCode(const std::string& code) {
    if (code == "U" || code == "D" || code == "N" || code == "C") return code[0];
    if (code == "R") return 'C';  // Canadian restricted hours are critical hours
    return 0;
}

// Decimal degrees from the degree, minute and second fields, negative for
// the direction letter `negative` (S or E); nothing when the degrees are
// missing or a part is out of range.
std::optional<double> Degrees(std::string_view degrees, std::string_view minutes, std::string_view seconds,
                              std::string_view direction, char negative, double limit) {
    auto d = FccNumber(degrees);
    if (!d) return std::nullopt;
    const double m = FccNumber(minutes).value_or(0);
    const double s = FccNumber(seconds).value_or(0);
    if (*d < 0 || m < 0 || m >= 60 || s < 0 || s >= 60) return std::nullopt;
    const double value = *d + m / 60 + s / 3600;
    if (value > limit) return std::nullopt;
    return FccCode(direction) == std::string(1, negative) ? -value : value;
}

// A tower or power value, nothing when blank or damaged.
std::optional<double> Measure(std::string_view field) {
    auto value = FccNumber(field);
    if (value && std::fabs(*value) > kLargestValue) return std::nullopt;
    return value;
}

// A whole frequency in kHz; 0 when there is none.
int WholeFrequency(const std::optional<double>& frequency) {
    if (!frequency || !(*frequency > 0 && *frequency < 1e5)) return 0;
    const double whole = std::round(*frequency);
    return std::fabs(*frequency - whole) < 1e-3 ? static_cast<int>(whole) : 0;
}

struct TableRead {
    std::string name;      // where it was read, as messages name it
    std::string fileName;  // "gis_am_towers.dat"
    FccSource source = FccSource::Cdbs;
    long records = 0;
    std::time_t modified = 0;  // as its file or zip entry gives it
};

class Importer {
public:
    Importer(const std::vector<FccTableFile>& tables, const FccZipScratch& scratch, FccProgress& progress,
             const FccImportOptions& options)
        : tables_(tables), scratch_(scratch), progress_(progress), options_(options) {}

    void ReadAll() {
        ReadAntennaSystems(tables_[0]);
        ReadApplications(tables_[2]);
        ReadFacilities(tables_[3]);
        Select();
        ReadTowers(tables_[1]);
    }

    std::vector<Station> DrawableStations();
    const Counts& GetCounts() const { return counts_; }
    const SwitchCheck& GetSwitchCheck() const { return switchCheck_; }
    const std::string& SwitchLabel() const { return switchLabel_; }
    const std::vector<TableRead>& TablesRead() const { return tablesRead_; }

private:
    // The reader of `file`, its progress line begun.
    FccTableReader Open(const FccTableFile& file) {
        FccOpenTable open = OpenFccTable(file, scratch_);
        tablesRead_.push_back(TableRead{open.name, file.fileName, file.source, 0, open.modified});
        FccTableReader reader(std::move(open.bytes), open.name, *file.table, file.source);
        progress_.Begin(open.name, file.fileName, open.size);
        const int index = static_cast<int>(tablesRead_.size()) - 1;
        reader.OnRead([this, &file, index, total = open.size](uint64_t bytes) {
            progress_.Update(bytes);
            if (options_.onRead) options_.onRead(file.fileName, index, bytes, total);
            if (options_.cancelled && options_.cancelled()) throw ImportCancelled();
        });
        return reader;
    }
    void Done(const FccTableReader& reader, const FccTableFile& file, long unreadable) {
        // A table without records is a cut download, never a database without stations.
        if (reader.Records() == 0) {
            throw ImportFailure(reader.Path() + (file.source == FccSource::Lms ? " holds its header line but no records"
                                                                               : " is empty: it holds no records"));
        }
        tablesRead_.back().records = reader.Records();
        std::string result = std::to_string(reader.Records()) + " records";
        if (unreadable > 0) result += " (" + std::to_string(unreadable) + " without a readable id, not used)";
        progress_.End(result);
    }

    void ReadAntennaSystems(const FccTableFile& file);
    void ReadApplications(const FccTableFile& file);
    void ReadFacilities(const FccTableFile& file);
    void Select();
    void ReadTowers(const FccTableFile& file);
    std::optional<LeftOut> Complete(Candidate& candidate);

    const std::vector<FccTableFile>& tables_;
    const FccZipScratch& scratch_;
    FccProgress& progress_;
    const FccImportOptions& options_;
    std::unordered_map<int64_t, AntennaSystem> systems_;
    std::unordered_map<int64_t, Application> applications_;
    std::unordered_map<int64_t, Facility> facilities_;
    std::unordered_map<int64_t, Candidate> candidates_;
    std::unordered_map<int64_t, std::vector<Tower>> towers_;
    Counts counts_;
    SwitchCheck switchCheck_;
    std::string switchLabel_;
    std::vector<TableRead> tablesRead_;
};

void Importer::ReadAntennaSystems(const FccTableFile& file) {
    FccTableReader reader = Open(file);
    const int antSysId = reader.Column("ant_sys_id"), applicationId = reader.Column("application_id");
    const int hours = reader.Column("hours_operation"), recordType = reader.Column("eng_record_type");
    const int status = reader.Column("am_dom_status"), power = reader.Column("power");
    const int towerCount = reader.Column("tower_count"), directional = reader.Column("ant_dir_ind");
    const int latDeg = reader.Column("lat_deg"), latMin = reader.Column("lat_min"), latSec = reader.Column("lat_sec"),
              latDir = reader.Column("lat_dir");
    const int lonDeg = reader.Column("lon_deg"), lonMin = reader.Column("lon_min"), lonSec = reader.Column("lon_sec"),
              lonDir = reader.Column("lon_dir");
    long unreadable = 0;
    while (reader.Next()) {
        auto id = FccId(reader.Field(antSysId));
        auto application = FccId(reader.Field(applicationId));
        if (!id || !application) {
            ++unreadable;
            continue;
        }
        ++counts_.systemsRead;
        if (FccCode(reader.Field(recordType)) != "C") {
            ++counts_.skipped[kNotCurrent];
            continue;
        }
        const std::string domesticStatus = FccCode(reader.Field(status));
        if (domesticStatus != "L" && !domesticStatus.empty()) {
            ++counts_.skipped[kNotLicensed];
            continue;
        }
        AntennaSystem system;
        system.hours = HoursCode(FccCode(reader.Field(hours)));
        if (system.hours == 0) {
            ++counts_.skipped[kOtherHours];
            continue;
        }
        system.applicationId = *application;
        system.licensed = domesticStatus == "L";
        system.latitude =
            Degrees(reader.Field(latDeg), reader.Field(latMin), reader.Field(latSec), reader.Field(latDir), 'S', 90);
        system.longitude =
            Degrees(reader.Field(lonDeg), reader.Field(lonMin), reader.Field(lonSec), reader.Field(lonDir), 'E', 180);
        system.power = Measure(reader.Field(power));
        const double count = FccNumber(reader.Field(towerCount)).value_or(0);
        system.towerCount = count > 0 && count < 1000 ? static_cast<int>(count) : 0;
        system.directional = FccCode(reader.Field(directional)) == "Y" || system.towerCount > 1;
        systems_.emplace(*id, system);
    }
    Done(reader, file, unreadable);
}

void Importer::ReadApplications(const FccTableFile& file) {
    std::unordered_map<int64_t, bool> wanted;
    for (const auto& [id, system] : systems_) wanted[system.applicationId] = true;
    FccTableReader reader = Open(file);
    const int applicationId = reader.Column("application_id"), facilityId = reader.Column("facility_id");
    const int city = reader.Column("comm_city"), state = reader.Column("comm_state");
    const int frequency = reader.Column("fac_frequency"), callSign = reader.Column("fac_callsign");
    long unreadable = 0;
    while (reader.Next()) {
        auto id = FccId(reader.Field(applicationId));
        if (!id) {
            ++unreadable;
            continue;
        }
        if (!wanted.count(*id)) continue;
        auto facility = FccId(reader.Field(facilityId));
        if (!facility) {
            ++unreadable;
            continue;
        }
        applications_[*id] =
            Application{*facility, FccText(reader.Field(city)), FccText(reader.Field(state)),
                        UpperCase(FccText(reader.Field(callSign))), FccNumber(reader.Field(frequency))};
    }
    Done(reader, file, unreadable);
}

void Importer::ReadFacilities(const FccTableFile& file) {
    std::unordered_map<int64_t, bool> wanted;
    for (const auto& [id, application] : applications_) wanted[application.facilityId] = true;
    FccTableReader reader = Open(file);
    const int facilityId = reader.Column("facility_id"), callSign = reader.Column("fac_callsign");
    const int city = reader.Column("comm_city"), state = reader.Column("comm_state");
    const int country = reader.Column("fac_country"), frequency = reader.Column("fac_frequency");
    long unreadable = 0;
    while (reader.Next()) {
        auto id = FccId(reader.Field(facilityId));
        if (!id) {
            ++unreadable;
            continue;
        }
        if (!wanted.count(*id)) continue;
        facilities_[*id] = Facility{FccText(reader.Field(city)), FccText(reader.Field(state)),
                                    UpperCase(FccText(reader.Field(callSign))),
                                    UpperCase(FccText(reader.Field(country))), FccNumber(reader.Field(frequency))};
    }
    Done(reader, file, unreadable);
}

void Importer::Select() {
    for (const auto& [antSysId, system] : systems_) {
        auto application = applications_.find(system.applicationId);
        auto facility =
            application == applications_.end() ? facilities_.end() : facilities_.find(application->second.facilityId);
        if (facility == facilities_.end()) {
            ++counts_.skipped[kNotJoined];
            continue;
        }
        const Application& a = application->second;
        const Facility& f = facility->second;
        // No country is the FCC's own: a US station.
        const bool domestic = f.country.empty() || f.country == "US";
        if (!system.licensed && domestic) {
            ++counts_.skipped[kNotLicensed];
            continue;
        }
        // The frequency the parameters were filed for, else the facility's.
        int frequency = WholeFrequency(a.frequency);
        if (frequency == 0) frequency = WholeFrequency(f.frequency);
        if (frequency < kLowestFrequency || frequency > kHighestFrequency) {
            ++counts_.skipped[kOutsideBand];
            continue;
        }
        Station s;
        s.frequency = frequency;
        s.antSysId = antSysId;
        s.facilityId = a.facilityId;
        s.applicationId = system.applicationId;
        s.callSign = f.callSign.empty() ? a.callSign : f.callSign;
        s.city = a.city.empty() ? f.city : a.city;
        s.state = a.state.empty() ? f.state : a.state;
        s.country = FccCountryName(f.country);
        s.unnamedCountry = s.country == f.country;
        s.hours = system.hours;
        candidates_[antSysId] = Candidate{system, std::move(s)};
    }
    systems_.clear();
    applications_.clear();
    facilities_.clear();
}

void Importer::ReadTowers(const FccTableFile& file) {
    FccTableReader reader = Open(file);
    const int antSysId = reader.Column("ant_sys_id"), number = reader.Column("tower_num");
    const int ratio = reader.Column("field_ratio"), height = reader.Column("elec_hgt_deg");
    const int phase = reader.Column("phasing_deg"), spacing = reader.Column("spacing_deg");
    const int bearing = reader.Column("orientation_deg"), referenceSwitch = reader.Column("tower_ref_switch");
    switchLabel_ = file.fileName + " " + reader.ColumnLabel("tower_ref_switch");
    long unreadable = 0;
    while (reader.Next()) {
        auto id = FccId(reader.Field(antSysId));
        if (!id) {
            ++unreadable;
            continue;
        }
        // Every row tests where the switch column is, selected or not.
        const std::string switchValue = FccCode(reader.Field(referenceSwitch));
        const auto towerNumber = FccNumber(reader.Field(number));
        const bool valid = switchValue.empty() || switchValue == "0" || switchValue == "1";
        if (!valid && switchCheck_.otherValues++ == 0) {
            switchCheck_.firstOther = "\"" + FccText(switchValue) + "\" (ant_sys_id " + std::to_string(*id) + ")";
        }
        if (switchValue == "1" && towerNumber == 1.0 && switchCheck_.firstTowerFromPrevious++ == 0) {
            switchCheck_.firstTowerExample = "ant_sys_id " + std::to_string(*id);
        }
        if (!candidates_.count(*id)) continue;
        Tower tower;
        tower.number = towerNumber.value_or(1e9);  // unnumbered towers go last
        tower.fromPrevious = switchValue == "1";
        tower.fieldRatio = Measure(reader.Field(ratio)).value_or(0);
        tower.height = Measure(reader.Field(height)).value_or(0);
        tower.phase = Measure(reader.Field(phase)).value_or(0);
        tower.spacing = Measure(reader.Field(spacing)).value_or(0);
        tower.bearing = Measure(reader.Field(bearing)).value_or(0);
        towers_[*id].push_back(tower);
    }
    Done(reader, file, unreadable);
}

// Gives the candidate its towers; the reason when it cannot be drawn.
std::optional<LeftOut> Importer::Complete(Candidate& candidate) {
    const AntennaSystem& system = candidate.system;
    Station& station = candidate.station;
    if (!system.latitude || !system.longitude || (*system.latitude == 0 && *system.longitude == 0)) {
        return kNoCoordinates;
    }
    station.latitude = *system.latitude;
    station.longitude = *system.longitude;
    auto found = towers_.find(station.antSysId);
    std::vector<Tower> towers;
    if (found != towers_.end()) towers = std::move(found->second);
    if (towers.empty()) {
        if (system.directional) return kNoTowers;
        // A non-directional system often has no tower row: one tower at the reference point.
        towers.push_back(Tower{});
    }
    if (static_cast<int>(towers.size()) < system.towerCount) return kMissingTowers;
    if (towers.size() > static_cast<size_t>(kMaxTowers)) return kTooManyTowers;
    std::stable_sort(towers.begin(), towers.end(), [](const Tower& a, const Tower& b) { return a.number < b.number; });
    // The first tower has no previous one: it is placed from the reference point either way.
    towers.front().fromPrevious = false;
    // One tower's field ratio only scales it; without one it radiates all the same.
    if (towers.size() == 1 && !(towers[0].fieldRatio > 0)) towers[0].fieldRatio = 1;
    if (std::none_of(towers.begin(), towers.end(), [](const Tower& t) { return t.fieldRatio > 0; })) {
        return kNoFieldRatio;
    }
    if (!system.power || !(*system.power > 0)) return kNoPower;
    station.power = *system.power;
    station.towers = std::move(towers);
    return std::nullopt;
}

bool SameSite(const Station& a, const Station& b) {
    return std::fabs(a.latitude - b.latitude) < kSameSite && std::fabs(a.longitude - b.longitude) < kSameSite;
}

std::vector<Station> Importer::DrawableStations() {
    std::vector<Station> drawable;
    for (auto& [id, candidate] : candidates_) {
        auto reason = Complete(candidate);
        if (reason) {
            ++counts_.leftOut[*reason];
        } else {
            drawable.push_back(std::move(candidate.station));
        }
    }
    candidates_.clear();
    towers_.clear();
    // Latest application first, so that it is the one kept of a station's
    // records for one hours code and site.
    std::sort(drawable.begin(), drawable.end(), [](const Station& a, const Station& b) {
        if (a.facilityId != b.facilityId) return a.facilityId < b.facilityId;
        if (a.hours != b.hours) return a.hours < b.hours;
        if (a.applicationId != b.applicationId) return a.applicationId > b.applicationId;
        return a.antSysId > b.antSysId;
    });
    std::vector<Station> kept;
    size_t groupStart = 0;
    for (auto& station : drawable) {
        if (kept.size() > groupStart &&
            (kept[groupStart].facilityId != station.facilityId || kept[groupStart].hours != station.hours)) {
            groupStart = kept.size();
        }
        bool duplicate = std::any_of(kept.begin() + static_cast<long>(groupStart), kept.end(),
                                     [&](const Station& k) { return SameSite(k, station); });
        if (duplicate) {
            ++counts_.duplicates;
        } else {
            if (station.unnamedCountry) ++counts_.unnamedCountries;
            kept.push_back(std::move(station));
        }
    }
    return kept;
}

// ---- Writing ----

constexpr const char* kLineEnd = "\r\n";

// A record field; no field of a record line may be empty.
const std::string& Filled(const std::string& text) {
    static const std::string kUnknown = "-";
    return text.empty() ? kUnknown : text;
}

std::string Coordinate(double degrees) { return PlainNumber(static_cast<float>(std::round(degrees * 1e4) / 1e4)); }
std::string Value(double value) { return PlainNumber(static_cast<float>(std::round(value * 1e6) / 1e6)); }

// `text` cut to at most `most` bytes, without a blank at its end.
std::string CutText(const std::string& text, size_t most) {
    if (text.size() <= most) return text;
    return TrimBlanks(text.substr(0, most));
}

// The record line of `s`, with its line end. The readers cut a line at
// their limit and would take the rest of the record for records of its
// own, so the text fields share what room the numbers leave below it.
std::string RecordLine(const Station& s) {
    const std::string head = std::to_string(s.antSysId) + ",";
    std::ostringstream tail;
    tail << ',' << s.hours << ',' << Coordinate(s.latitude) << ',' << Coordinate(s.longitude) << ',' << Value(s.power)
         << ',' << s.facilityId << ',' << s.applicationId << ',' << s.towers.size() << kLineEnd;
    const std::string texts[] = {Filled(s.callSign), Filled(s.city), Filled(s.state), Filled(s.country)};
    constexpr size_t kTexts = std::size(texts);
    const size_t room = LineReader::kMaxLineLength - 1 - head.size() - tail.str().size() - (kTexts - 1);
    std::string line = head;
    for (size_t i = 0; i < kTexts; ++i) line += (i > 0 ? "," : "") + CutText(texts[i], room / kTexts);
    return line + tail.str();
}

void WriteStation(std::ostream& file, const Station& s) {
    file << RecordLine(s);
    for (const Tower& t : s.towers) {
        file << (t.fromPrevious ? '1' : '0') << ',' << Value(t.fieldRatio) << ',' << Value(t.height) << ','
             << Value(t.phase) << ',' << Value(t.spacing) << ',' << Value(t.bearing) << kLineEnd;
    }
}

void Close(std::ofstream& file, const fs::path& path) {
    file.close();
    if (!file) throw ImportFailure("cannot write " + path.string());
}

int HoursOrder(char hours) { return hours == 'D' ? 0 : hours == 'N' ? 1 : hours == 'C' ? 2 : 3; }

// The records of each channel file by frequency, in the order they are written.
using Channels = std::map<int, std::vector<const Station*>>;

Channels SortedChannels(const std::vector<Station>& stations) {
    Channels channels;
    for (const Station& s : stations) channels[s.frequency].push_back(&s);
    for (auto& [frequency, list] : channels) {
        std::sort(list.begin(), list.end(), [](const Station* a, const Station* b) {
            if (a->callSign != b->callSign) return a->callSign < b->callSign;
            if (a->hours != b->hours) return HoursOrder(a->hours) < HoursOrder(b->hours);
            return a->antSysId < b->antSysId;
        });
    }
    return channels;
}

void WriteChannels(const Channels& channels, const fs::path& folder) {
    for (const auto& [frequency, list] : channels) {
        const fs::path path = folder / ChannelFileName(static_cast<float>(frequency));
        std::ofstream file(path, std::ios::binary);
        for (const Station* s : list) WriteStation(file, *s);
        Close(file, path);
    }
}

struct CallList {
    std::vector<std::string> lines;  // without their line ends
    size_t leftOut = 0;              // beyond what the program reads
};

// One line per call sign and site, in fixed columns, in call-sign order and
// no more than the program reads.
CallList MakeCallList(const std::vector<Station>& stations) {
    std::vector<const Station*> sorted;
    sorted.reserve(stations.size());
    for (const Station& s : stations) sorted.push_back(&s);
    std::sort(sorted.begin(), sorted.end(), [](const Station* a, const Station* b) {
        if (a->callSign != b->callSign) return a->callSign < b->callSign;
        if (a->latitude != b->latitude) return a->latitude < b->latitude;
        return a->longitude < b->longitude;
    });
    CallList list;
    size_t callStart = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        const Station& s = *sorted[i];
        if (s.callSign != sorted[callStart]->callSign) callStart = i;
        bool listed = false;
        for (size_t k = callStart; k < i && !listed; ++k) listed = SameSite(*sorted[k], s);
        if (listed) continue;
        if (list.lines.size() == static_cast<size_t>(kMaxCallEntries)) {
            ++list.leftOut;
            continue;
        }
        const std::string place = s.state.empty() ? s.city : s.city + " " + s.state;
        char line[128];
        std::snprintf(line, sizeof line, "%-8.8s%6s%-25.25s%14s%9.4f %9.4f", Filled(s.callSign).c_str(), "",
                      place.c_str(), "", s.latitude, s.longitude);
        list.lines.emplace_back(line);
    }
    return list;
}

void WriteCallList(const CallList& list, const fs::path& folder) {
    const fs::path path = folder / kCallListFile;
    std::ofstream file(path, std::ios::binary);
    for (const std::string& line : list.lines) file << line << kLineEnd;
    Close(file, path);
}

// ---- The out folder ----

// The out folder as an absolute path without a trailing separator; a link
// to a folder stands for that folder.
fs::path OutFolder(const std::string& outDir) {
    fs::path out = fs::absolute(outDir).lexically_normal();
    if (!out.has_filename()) out = out.parent_path();
    if (out == out.root_path() || out.empty()) throw ImportFailure("cannot use " + outDir + " as the out folder");
    std::error_code error;
    // A link stands for its folder, also while an interrupted import has left that folder aside.
    for (int hop = 0; hop < kMostLinks && fs::is_symlink(out, error); ++hop) {
        out = fs::weakly_canonical(out.parent_path() / fs::read_symlink(out));
    }
    const auto status = fs::status(out, error);
    if (fs::exists(status) && !fs::is_directory(status)) throw ImportFailure(outDir + " is no folder");
    if (!fs::is_directory(out.parent_path(), error)) {
        throw ImportFailure("the folder " + out.parent_path().string() + " does not exist");
    }
    return out;
}

// A new folder next to `folder` under a name not taken: "<folder>.<tag>", "<folder>.<tag>-2", ...
fs::path NewSibling(const fs::path& folder, const std::string& tag) {
    for (int i = 1; i < 1000; ++i) {
        fs::path candidate = folder;
        candidate += "." + tag + (i > 1 ? "-" + std::to_string(i) : "");
        std::error_code error;
        if (fs::create_directory(candidate, error)) return candidate;
        if (error) throw ImportFailure("cannot create " + candidate.string() + ": " + error.message());
    }
    throw ImportFailure("no free name next to " + folder.string());
}

// Where the previous contents of `out` wait while the new ones are renamed
// into its place, on a file system that cannot exchange two folders.
fs::path SetAsidePath(const fs::path& out) {
    fs::path old = out;
    old += ".import-old";
    return old;
}

bool IsImportProduct(const std::string& name) {
    const std::string upper = UpperCase(name);
    if (upper == "STATIONSCALL.DAT" || upper == UpperCase(kDemoMarkerFile) || upper == UpperCase(kDataSourceFile)) {
        return true;
    }
    const size_t digits = upper.find_first_not_of("0123456789");
    return digits > 0 && digits != std::string::npos && upper.substr(digits) == "X.DAT";
}

// A copy of `from` at `to`; files are linked where the file system allows,
// so that even a large folder goes along quickly.
void CopyEntry(const fs::directory_entry& from, const fs::path& to) {
    if (from.is_symlink()) {
        fs::copy_symlink(from.path(), to);
    } else if (from.is_directory()) {
        fs::create_directory(to, from.path());
        for (const auto& entry : fs::directory_iterator(from.path())) CopyEntry(entry, to / entry.path().filename());
    } else {
        std::error_code error;
        fs::create_hard_link(from.path(), to, error);
        if (error) fs::copy_file(from.path(), to);
    }
}

// Everything in the old folder the import does not write goes along into the new one.
void CarryOver(const fs::path& old, const fs::path& staging) {
    fs::permissions(staging, fs::status(old).permissions());
    for (const auto& entry : fs::directory_iterator(old)) {
        const std::string name = entry.path().filename().string();
        if (!IsImportProduct(name)) CopyEntry(entry, staging / name);
    }
}

// Where an entry lies: its device and, where the system tells, its mount. A
// file system mounted inside a folder differs from it in one of them, a
// second mount of the same disk (a bind mount) in the mount alone.
struct Place {
    unsigned major = 0, minor = 0;
    uint64_t mount = 0;  // 0 where the system does not tell
    bool operator==(const Place&) const = default;
};

// Whether the entry `name` of the open folder `parent` is a folder, and
// where it lies; a link is not followed. False with errno when it cannot be seen.
bool Inspect(int parent, const char* name, int flags, bool& isFolder, Place& place) {
    struct statx status {};
    if (statx(parent, name, flags | AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_MNT_ID, &status) != 0) return false;
    isFolder = S_ISDIR(status.stx_mode);
    place = {status.stx_dev_major, status.stx_dev_minor, (status.stx_mask & STATX_MNT_ID) ? status.stx_mnt_id : 0};
    return true;
}

struct Removal {
    Place home;                    // where the folder being removed lies
    std::vector<fs::path> mounts;  // file systems mounted inside it, left in place
};

// Removes the entry `name` of the open folder `parent` (at `path`), and all
// below it that lies where the removal started. Links go as links. A
// mounted file system stays, and so do the folders above it; false then or
// on any failure.
bool RemoveEntry(int parent, const char* name, const fs::path& path, Removal& removal) {
    bool isFolder = false;
    Place place;
    if (!Inspect(parent, name, 0, isFolder, place)) return false;
    if (!isFolder) return unlinkat(parent, name, 0) == 0;
    if (place != removal.home) {
        removal.mounts.push_back(path);
        return false;
    }
    const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    // Seen again as opened: a mount or link may have taken the folder's place meanwhile.
    if (!Inspect(fd, "", AT_EMPTY_PATH, isFolder, place) || place != removal.home) {
        close(fd);
        return false;
    }
    DIR* folder = fdopendir(fd);
    if (folder == nullptr) {
        close(fd);
        return false;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(folder)) {
        const std::string entryName = entry->d_name;
        if (entryName != "." && entryName != "..") names.push_back(entryName);
    }
    bool all = true;
    for (const std::string& entryName : names) {
        all = RemoveEntry(dirfd(folder), entryName.c_str(), path / entryName, removal) && all;
    }
    closedir(folder);
    return all && unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

// Removes one of the import's folders beside the data folder (the staging
// folder, or the previous contents set aside), never crossing into a file
// system mounted inside it nor following a link out of it. Says in
// `progress` which mounted folders stay; false when anything stays.
bool RemoveImportFolder(const fs::path& folder, std::ostream& progress) {
    Removal removal;
    bool isFolder = false;
    if (!Inspect(AT_FDCWD, folder.c_str(), 0, isFolder, removal.home)) return errno == ENOENT;
    const bool removed = RemoveEntry(AT_FDCWD, folder.c_str(), folder, removal);
    for (const fs::path& mount : removal.mounts) {
        progress << "left in place, as another file system is mounted there: " << mount.string() << "\n";
    }
    return removed;
}

// Exchanges the folders at `a` and `b` in one step; false, with errno,
// where the system or the file system cannot.
bool Exchange(const fs::path& a, const fs::path& b) {
#ifdef RENAME_EXCHANGE
    return renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
#else
    constexpr unsigned kRenameExchange = 1U << 1;  // <linux/fs.h>
    return syscall(SYS_renameat2, AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), kRenameExchange) == 0;
#endif
}

// Puts the finished `staging` folder in the place of `out`, so that there is
// a data folder at `out` at every moment: the two are exchanged, and the
// previous contents, then at `staging`, are removed there. Where the file
// system cannot exchange, `out` is renamed to the set-aside path and
// `staging` into its place.
void SwapIn(const fs::path& staging, const fs::path& out, std::ostream& progress) {
    std::error_code error;
    if (!fs::exists(out, error)) {
        fs::rename(staging, out);
        return;
    }
    fs::path old = staging;
    if (!Exchange(staging, out)) {
        old = SetAsidePath(out);
        // With `out` there, a folder at the set-aside path is one whose removal was stopped.
        if (!RemoveImportFolder(old, progress)) {
            throw ImportFailure("cannot set the previous contents aside: " + old.string() + " is in the way");
        }
        fs::rename(out, old);
        try {
            fs::rename(staging, out);
        } catch (...) {
            fs::rename(old, out, error);
            throw;
        }
    }
    if (!RemoveImportFolder(old, progress)) {
        progress << "the previous contents could not all be removed; they are in " << old.string() << "\n";
    }
}

// The stations (facilities) of each country, the most first: "USA 4, CANADA 1".
std::string StationsByCountry(const std::vector<Station>& stations) {
    std::map<std::string, std::set<int64_t>> facilities;
    for (const Station& s : stations) facilities[s.country].insert(s.facilityId);
    std::vector<std::pair<std::string, size_t>> counts;
    counts.reserve(facilities.size());
    for (const auto& [country, ids] : facilities) counts.emplace_back(country, ids.size());
    std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string text;
    for (const auto& [country, count] : counts)
        text += (text.empty() ? "" : ", ") + country + " " + std::to_string(count);
    return text;
}

// What was read, selected, left out and written: the summary the import
// prints and DATA-SOURCE.txt holds.
std::string Summary(const Importer& importer, const std::vector<Station>& stations, size_t channels,
                    size_t callLinesLeftOut) {
    std::ostringstream progress;
    const Counts& c = importer.GetCounts();
    long selected = c.systemsRead;
    for (long n : c.skipped) selected -= n;
    progress << "antenna systems: " << c.systemsRead << " read, " << selected << " selected\n";
    progress << "not selected:";
    for (int i = 0; i < kSkipReasons; ++i) progress << (i ? ", " : " ") << c.skipped[i] << " " << kSkipText[i];
    progress << "\n";
    for (int i = 0; i < kLeftOutReasons; ++i) {
        progress << "left out, " << kLeftOutText[i] << ": " << c.leftOut[i] << "\n";
    }
    progress << "duplicates dropped (same facility, hours and site; the latest application kept): " << c.duplicates
             << "\n";
    if (c.unnamedCountries > 0) {
        progress << "country codes without a name, written as the code: " << c.unnamedCountries << " records\n";
    }
    std::vector<int64_t> facilities;
    facilities.reserve(stations.size());
    for (const Station& s : stations) facilities.push_back(s.facilityId);
    std::sort(facilities.begin(), facilities.end());
    const auto distinct = std::unique(facilities.begin(), facilities.end()) - facilities.begin();
    progress << "stations: " << distinct << " (" << StationsByCountry(stations) << ")\n";
    progress << "records: " << stations.size() << "\n";
    progress << "channels: " << channels << "\n";
    if (callLinesLeftOut > 0) {
        progress << kCallListFile << ": " << callLinesLeftOut << " lines left out, as the program reads at most "
                 << kMaxCallEntries << "; it holds the first " << kMaxCallEntries << " in call-sign order\n";
    }
    const SwitchCheck& check = importer.GetSwitchCheck();
    if (check.otherValues > 0) {
        progress << "check: " << importer.SwitchLabel() << " holds values other than blank, 0 or 1 in "
                 << check.otherValues << " rows (first " << check.firstOther
                 << "), so it may not be the tower reference switch; those towers were written as placed from"
                    " the reference point\n";
    }
    if (check.firstTowerFromPrevious > 0) {
        progress << "check: " << importer.SwitchLabel() << " holds 1 on tower 1 in " << check.firstTowerFromPrevious
                 << " rows (first " << check.firstTowerExample << "), so it may not be the tower reference switch\n";
    }
    return progress.str();
}

std::string LocalTime(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

const char* SourceName(FccSource source) { return source == FccSource::Lms ? "LMS" : "CDBS"; }

// DATA-SOURCE.txt: where the channel files came from, when, and what they hold.
std::string DataSourceText(const Importer& importer, const std::string& summary) {
    const std::vector<TableRead>& tables = importer.TablesRead();
    const FccSource main = tables.front().source;  // the antenna systems'
    std::string source = main == FccSource::Lms ? "LMS (its gis_ copies of the CDBS tables)" : "CDBS";
    std::string others;
    std::time_t newest = 0;
    for (const TableRead& t : tables) {
        if (t.source != main) others += (others.empty() ? "" : ", ") + t.fileName;
        newest = std::max(newest, t.modified);
    }
    if (!others.empty())
        source += std::string(", with ") + others + " from " +
                  SourceName(main == FccSource::Lms ? FccSource::Cdbs : FccSource::Lms);
    std::ostringstream text;
    text << "Station data made by corvex-cli import from the FCC's bulk AM tables.\n"
         << "source: " << source << "\n"
         << "FCC data of: " << LocalTime(newest) << " (the newest of the tables read)\n"
         << "imported: " << LocalTime(std::time(nullptr)) << "\n"
         << "tables read:\n";
    for (const TableRead& t : tables) {
        text << "  " << t.name << ", of " << LocalTime(t.modified) << ", " << t.records << " records\n";
    }
    text << summary;
    // Windows line ends, as the program's other data files have.
    std::string lines;
    for (char c : text.str()) lines += c == '\n' ? std::string(kLineEnd) : std::string(1, c);
    return lines;
}

void WriteDataSource(const std::string& text, const fs::path& folder) {
    const fs::path path = folder / kDataSourceFile;
    std::ofstream file(path, std::ios::binary);
    file << text;
    Close(file, path);
}

// The paths imported from, as the progress and the messages name them.
std::string FromText(const std::vector<std::string>& from) {
    std::string text;
    for (const std::string& path : from) text += (text.empty() ? "" : " and ") + path;
    return text;
}

}  // namespace

std::string FccCountryName(const std::string& code) {
    std::string upper = UpperCase(TrimBlanks(code));
    if (upper.empty()) return "USA";
    for (const auto& country : kCountries) {
        if (upper == country.code) return country.name;
    }
    return upper;
}

void RecoverInterruptedImport(const std::string& outDir, std::ostream& progress) {
    std::error_code error;
    const fs::path out = outDir;
    const fs::path old = SetAsidePath(out);
    if (fs::exists(fs::symlink_status(out, error)) || !fs::is_directory(fs::symlink_status(old, error))) return;
    fs::rename(old, out);
    progress << "moved " << old.string() << ", left by an interrupted import, back to " << out.string() << "\n";
}

FccImportResult ImportFccData(const std::string& fromDir, const std::string& outDir, std::ostream& progress) {
    FccImportOptions options;
    options.from = {fromDir};
    options.out = outDir;
    return ImportFccData(options, progress);
}

FccImportResult ImportFccData(const FccImportOptions& options, std::ostream& progress) {
    FccImportResult result;
    fs::path staging;
    FccProgress tableProgress(progress, options.progress);
    const std::string fromText = FromText(options.from);
    try {
        const fs::path out = OutFolder(options.out);
        if (!options.dryRun) RecoverInterruptedImport(out.string(), progress);
        const std::vector<FccTableFile> tables =
            FindFccTables(options.from, std::vector<const FccTable*>(std::begin(kTables), std::end(kTables)));
        tableProgress.Note(
            std::string(tables[0].source == FccSource::Lms ? "LMS copies of the CDBS tables" : "CDBS tables") + " in " +
            fromText);
        FccZipScratch scratch;
        scratch.inMemoryLimit = options.zipInMemoryLimit;
        scratch.scratchPattern = out.string() + ".import-zip-XXXXXX";
        Importer importer(tables, scratch, tableProgress, options);
        importer.ReadAll();
        const std::vector<Station> stations = importer.DrawableStations();
        if (stations.empty()) {
            throw ImportFailure("the tables in " + fromText + " yield no station that can be drawn (" +
                                std::to_string(importer.GetCounts().systemsRead) + " antenna systems read)");
        }
        const Channels channels = SortedChannels(stations);
        const CallList callList = MakeCallList(stations);
        const std::string summary = Summary(importer, stations, channels.size(), callList.leftOut);
        if (options.dryRun) {
            progress << summary << "dry run, nothing written; the import would write " << channels.size()
                     << " channel files (" << ChannelFileName(static_cast<float>(channels.begin()->first)) << " to "
                     << ChannelFileName(static_cast<float>(channels.rbegin()->first)) << "), " << kCallListFile << " ("
                     << callList.lines.size() << " lines) and " << kDataSourceFile << " into " << out.string();
            std::error_code error;
            if (fs::is_directory(out, error)) {
                progress << ", in place of the channel files and " << kCallListFile << " there\n";
            } else {
                progress << ", a new folder\n";
            }
            result.ok = true;
            return result;
        }
        if (options.cancelled && options.cancelled()) throw ImportCancelled();
        staging = NewSibling(out, "import-new");
        WriteChannels(channels, staging);
        WriteCallList(callList, staging);
        WriteDataSource(DataSourceText(importer, summary), staging);
        std::error_code error;
        if (fs::is_directory(out, error)) CarryOver(out, staging);
        if ((options.cancelled && options.cancelled()) || (options.mayReplace && !options.mayReplace())) {
            throw ImportCancelled();
        }
        SwapIn(staging, out, progress);
        staging.clear();
        progress << summary << "written to " << out.string() << "\n";
        result.ok = true;
    } catch (const ImportCancelled& e) {
        result.error = e.what();
        result.cancelled = true;
    } catch (const FccTableError& e) {
        result.error = e.what();
    } catch (const ImportFailure& e) {
        result.error = e.what();
    } catch (const fs::filesystem_error& e) {
        result.error = e.what();
    } catch (const std::bad_alloc&) {
        result.error = "out of memory while importing from " + fromText;
    }
    // A table that failed leaves its line open.
    if (!result.ok) tableProgress.Fail();
    if (!staging.empty()) RemoveImportFolder(staging, progress);
    return result;
}

}  // namespace corvex
