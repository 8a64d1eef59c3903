/*
 * Locates each wanted table among the given folders and zips, then opens it as a byte stream
 * whatever it is wrapped in. FindFccTables settles for each path whether it is LMS or CDBS, and
 * records for each table a path, an entry index and whether that entry is itself a zip.
 * OpenFccTable takes such a record, opens the archives afresh and returns the stream with its size
 * and time. The index is carried from one step to the other, so an archive must stay unchanged
 * between them. Failures are thrown as FccTableError with text meant for the user.
 */
#include "datafiles/FccInputs.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>

#include "datafiles/FileLookup.h"
#include "foundation/Text.h"

namespace corvex {

namespace {

// Added to the missing-table message only when the first path is LMS and the table is the tower
// one. It works as advice because every path is searched under its own source, so a CDBS tower
// table can complete an LMS dump.
constexpr const char* kTowerHint =
    "; the LMS dump may come without its tower table: give the CDBS am_towers.zip"
    " (https://transition.fcc.gov/Bureaus/MB/Databases/cdbs/am_towers.zip) as a further --from";

// The archives are only read, so zip_discard fits: it drops the handle without trying to write
// anything back. It also releases the source the archive was opened from, and with it the
// temporary file of a large inner zip.
struct ZipCloser {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipCloser>;

struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipEntry = std::unique_ptr<zip_file_t, ZipFileCloser>;

// The text returned by zip_error_strerror belongs to the error object, so it is copied into a
// string before zip_error_fini releases it.
std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::string CannotReadArchive(const std::string& name, const std::string& why) {
    return name + " cannot be read as a zip archive; it may be damaged or cut short (" + why + ")";
}

// A failed zip_open gives no archive to ask for the reason, which is why the reason comes back
// through the code.
ZipArchive OpenZip(const std::string& path) {
    int code = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (zip == nullptr) throw FccTableError(CannotReadArchive(path, ZipErrorText(code)));
    return ZipArchive(zip);
}

// The last part of an entry's name: archives may keep their tables in a folder.
std::string BaseName(const char* entryName) {
    std::string name = entryName;
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The entry of `zip` whose base name is `name` ignoring letter case; -1 when none is.
int64_t FindEntry(zip_t* zip, const std::string& name) {
    // Both sides are upper-cased and folders are ignored, so "LMS/GIS_AM_TOWERS.DAT" matches
    // "gis_am_towers.dat". When several entries match, the first in archive order wins.
    const std::string wanted = UpperCase(name);
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* entryName = zip_get_name(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (entryName != nullptr && UpperCase(BaseName(entryName)) == wanted) return i;
    }
    return -1;
}

// Cuts the last four characters without looking at them, so the name must end in a three-letter
// extension: "gis_am_towers.dat" keeps its first 13 characters and becomes "gis_am_towers.zip".
std::string ZipName(const std::string& datName) { return datName.substr(0, datName.size() - 4) + ".zip"; }

bool HasZipExtension(const std::string& path) {
    return path.size() >= 4 && UpperCase(path.substr(path.size() - 4)) == ".ZIP";
}

// One of the paths given: a folder, or a zip with its entries read once.
class InputPath {
public:
    // Whatever is not a folder is opened as a zip, whatever its extension; the extension only
    // chooses the wording of the error for a path that does not exist. The archive stays open as
    // long as this object, so later searches don't reopen it.
    explicit InputPath(const std::string& path) : path_(path) {
        struct stat status {};
        if (stat(path.c_str(), &status) != 0) {
            throw FccTableError((HasZipExtension(path) ? "" : "the folder ") + path + " does not exist");
        }
        isFolder_ = S_ISDIR(status.st_mode);
        if (!isFolder_) zip_ = OpenZip(path);
    }

    // The table `table` under this path's names for `source`; nothing when it is not here.
    std::optional<FccTableFile> Find(const FccTable& table, FccSource source) const {
        FccTableFile file;
        file.table = &table;
        file.source = source;
        file.fileName = FccFileName(table, source);
        const std::string zipName = ZipName(file.fileName);
        if (isFolder_) {
            // A plain .dat wins over a zip of the same table in the same folder. The entry index
            // is then left alone, and a negative one is what marks a plain file later on.
            if (auto dat = FindFileIgnoringCase(file.fileName, path_)) {
                file.path = *dat;
                return file;
            }
            auto zipped = FindFileIgnoringCase(zipName, path_);
            if (!zipped) return std::nullopt;
            // A per-table zip as downloaded: it holds the .dat.
            ZipArchive zip = OpenZip(*zipped);
            file.path = *zipped;
            file.entry = FindEntry(zip.get(), file.fileName);
            // A zip named after the table but lacking it is an error, not a miss, so the search
            // does not quietly go on to the next path.
            if (file.entry < 0) throw FccTableError(*zipped + " holds no " + file.fileName);
            file.entryName = zip_get_name(zip.get(), static_cast<zip_uint64_t>(file.entry), ZIP_FL_ENC_RAW);
            return file;
        }
        file.path = path_;
        file.entry = FindEntry(zip_.get(), file.fileName);
        // The table itself is looked for first, and only then its per-table zip. The index then
        // points at that inner zip, not at the table, and innerZip tells OpenFccTable to go one
        // level deeper.
        if (file.entry < 0) {
            file.entry = FindEntry(zip_.get(), zipName);
            file.innerZip = file.entry >= 0;
        }
        if (file.entry < 0) return std::nullopt;
        file.entryName = zip_get_name(zip_.get(), static_cast<zip_uint64_t>(file.entry), ZIP_FL_ENC_RAW);
        return file;
    }

    // One table is enough. In a folder this may open per-table zips, so a damaged one throws here
    // already.
    bool HasAny(const std::vector<const FccTable*>& tables, FccSource source) const {
        for (const FccTable* table : tables) {
            if (Find(*table, source)) return true;
        }
        return false;
    }

    const std::string& Path() const { return path_; }
    bool IsFolder() const { return isFolder_; }

private:
    std::string path_;
    bool isFolder_ = false;
    ZipArchive zip_;
};

// The bytes of one zip entry, streamed; the archives it needs are kept open
// as long as it is read.
class ZipEntrySource : public ByteSource {
public:
    ZipEntrySource(std::vector<ZipArchive> archives, ZipEntry entry, std::unique_ptr<std::vector<char>> memory,
                   std::string name)
        : memory_(std::move(memory)),
          archives_(std::move(archives)),
          entry_(std::move(entry)),
          name_(std::move(name)) {}
    // Teardown runs from the inside out: the entry, the inner archive, the outer one, and last the
    // memory buffer, which is destroyed after this body because it is the first member. An inner
    // archive still reads from that buffer, so the member order matters.
    ~ZipEntrySource() override {
        entry_.reset();
        while (!archives_.empty()) archives_.pop_back();  // the inner one first
    }
    ZipEntrySource(const ZipEntrySource&) = delete;
    ZipEntrySource& operator=(const ZipEntrySource&) = delete;

    // Returns 0 at the end of the entry, which is what ends the loop in CopyEntry.
    size_t Read(char* buffer, size_t size) override {
        const zip_int64_t n = zip_fread(entry_.get(), buffer, size);
        if (n < 0) {
            throw FccTableError(name_ + " cannot be read; the archive may be damaged or cut short (" +
                                zip_error_strerror(zip_file_get_error(entry_.get())) + ")");
        }
        return static_cast<size_t>(n);
    }

private:
    std::unique_ptr<std::vector<char>> memory_;  // an inner zip read into memory; outlives its archive
    std::vector<ZipArchive> archives_;           // the outer archive, then an inner one
    ZipEntry entry_;
    std::string name_;
};

struct EntryInfo {
    uint64_t size = 0;
    std::time_t modified = 0;
};

EntryInfo StatEntry(zip_t* zip, int64_t entry, const std::string& name) {
    zip_stat_t status;
    zip_stat_init(&status);
    // The size is required, since it decides how an inner zip is opened and is reported for the
    // table. The time is optional and becomes 0 when the archive has none.
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(entry), 0, &status) != 0 || !(status.valid & ZIP_STAT_SIZE)) {
        throw FccTableError(name + " cannot be read (" + zip_error_strerror(zip_get_error(zip)) + ")");
    }
    return {status.size, (status.valid & ZIP_STAT_MTIME) ? status.mtime : 0};
}

ZipEntry OpenEntry(zip_t* zip, int64_t entry, const std::string& name) {
    zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(entry), 0);
    if (file == nullptr) {
        throw FccTableError(name + " cannot be read (" + zip_error_strerror(zip_get_error(zip)) + ")");
    }
    return ZipEntry(file);
}

// Copies the whole entry into `write`, a chunk at a time.
template <typename Write>
void CopyEntry(zip_t* zip, int64_t entry, const std::string& name, Write write) {
    // The source gets no archives because the caller keeps `zip` open; only the entry is closed
    // when the copy ends or throws.
    ZipEntrySource source({}, OpenEntry(zip, entry, name), nullptr, name);
    std::vector<char> chunk(1 << 16);
    while (const size_t n = source.Read(chunk.data(), chunk.size())) write(chunk.data(), n);
}

// Opens the inner zip `entry` of `outer`: from memory when it is small, else
// through a temporary file that has no name from the moment it is made.
ZipArchive OpenInnerZip(zip_t* outer, int64_t entry, const std::string& name, const FccZipScratch& scratch,
                        std::unique_ptr<std::vector<char>>& memory) {
    const EntryInfo info = StatEntry(outer, entry, name);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = nullptr;
    // The limit is inclusive: with 33554432 bytes, an inner zip of exactly that size is read into
    // memory and one a byte larger goes through the file.
    if (info.size <= scratch.inMemoryLimit) {
        memory = std::make_unique<std::vector<char>>();
        memory->reserve(info.size);
        CopyEntry(outer, entry, name,
                  [&](const char* data, size_t n) { memory->insert(memory->end(), data, data + n); });
        // The 0 tells libzip not to free the buffer, which stays with `memory`. The source is made
        // only after the copy is complete, because growing the vector could move its bytes.
        source = zip_source_buffer_create(memory->data(), memory->size(), 0, &error);
    } else {
        // mkstemp writes the chosen name over the pattern, so it works on a copy.
        std::string path = scratch.scratchPattern;
        const int fd = mkstemp(path.data());
        if (fd < 0) {
            throw FccTableError("cannot make a temporary file " + path + " for " + name + ": " +
                                std::generic_category().message(errno));
        }
        // The open descriptor keeps the data reachable without a name, and the system reclaims the
        // space once it is closed, even if the program dies.
        unlink(path.c_str());
        std::FILE* file = fdopen(fd, "w+b");
        if (file == nullptr) {
            // The descriptor is still ours when fdopen fails; after it succeeds, fclose closes
            // both.
            close(fd);
            throw FccTableError("cannot use a temporary file for " + name);
        }
        try {
            CopyEntry(outer, entry, name, [&](const char* data, size_t n) {
                if (std::fwrite(data, 1, n, file) != n) {
                    throw FccTableError("cannot write a temporary file for " + name + " beside the data folder");
                }
            });
        } catch (...) {
            std::fclose(file);
            throw;
        }
        // fwrite may only have filled a buffer, so a full disk can first show up in this flush.
        if (std::fflush(file) != 0 || std::fseek(file, 0, SEEK_SET) != 0) {
            std::fclose(file);
            throw FccTableError("cannot write a temporary file for " + name + " beside the data folder");
        }
        source = zip_source_filep_create(file, 0, -1, &error);  // owns the file from here on
        // Ownership did not pass on failure, so the file is closed here; the error itself is
        // reported by the check below, shared with the memory case.
        if (source == nullptr) std::fclose(file);
    }
    if (source == nullptr) {
        const std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw FccTableError(CannotReadArchive(name, why));
    }
    // On success the archive owns the source. On failure it does not, so the source is freed by
    // hand, which also closes a temporary file.
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (zip == nullptr) {
        zip_source_free(source);
        const std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw FccTableError(CannotReadArchive(name, why));
    }
    zip_error_fini(&error);
    return ZipArchive(zip);
}

}  // namespace

// A table inside an inner zip reads like "lms.zip: gis_am_towers.zip: gis_am_towers.dat", from the
// outermost file inwards.
std::string FccTableFile::Name() const {
    if (entry < 0) return path;
    if (innerZip) return path + ": " + entryName + ": " + fileName;
    return path + ": " + entryName;
}

// Works in two passes: the first opens every path and fixes its source, the second takes each
// table from the first path that has it. The result has one record per table, in the order of
// `tables`; a path with no table at all, or a table found nowhere, throws.
std::vector<FccTableFile> FindFccTables(const std::vector<std::string>& paths,
                                        const std::vector<const FccTable*>& tables) {
    if (paths.empty()) throw FccTableError("no folder or zip to import from");
    std::vector<InputPath> inputs;
    std::vector<FccSource> sources;
    for (const std::string& path : paths) {
        inputs.emplace_back(path);
        const InputPath& input = inputs.back();
        // LMS is tried first, so a path holding both kinds of names counts as LMS and its CDBS
        // tables are not used.
        if (input.HasAny(tables, FccSource::Lms)) {
            sources.push_back(FccSource::Lms);
        } else if (input.HasAny(tables, FccSource::Cdbs)) {
            sources.push_back(FccSource::Cdbs);
        } else {
            throw FccTableError("no FCC tables in " + path +
                                ": it should hold am_ant_sys.dat, am_towers.dat, application.dat and facility.dat"
                                " (CDBS), or the same names with gis_ in front (LMS), or their zips");
        }
    }
    std::vector<FccTableFile> found;
    for (const FccTable* table : tables) {
        std::optional<FccTableFile> file;
        for (size_t i = 0; i < inputs.size() && !file; ++i) file = inputs[i].Find(*table, sources[i]);
        if (file) {
            found.push_back(*file);
            continue;
        }
        // The missing table is named after the first path's source, even when later paths are of
        // the other kind.
        const std::string name = FccFileName(*table, sources[0]);
        std::string message;
        if (inputs.size() > 1) {
            message = name + " is in none of";
            for (const InputPath& input : inputs) message += " " + input.Path();
        } else if (inputs[0].IsFolder()) {
            message = inputs[0].Path() + (inputs[0].Path().ends_with('/') ? "" : "/") + name + " is missing";
        } else {
            message = inputs[0].Path() + " holds no " + name;
        }
        // Tables are told apart by address, so `tables` must point at the shared kFccTowers
        // object, not at a copy, for the hint to appear.
        if (sources[0] == FccSource::Lms && table == &kFccTowers) {
            message += kTowerHint;
        } else if (sources[0] == FccSource::Lms) {
            message += " (it holds gis_ tables, so it is read as an LMS set, which needs all four)";
        }
        throw FccTableError(message);
    }
    return found;
}

FccOpenTable OpenFccTable(const FccTableFile& file, const FccZipScratch& scratch) {
    FccOpenTable open;
    open.name = file.Name();
    if (file.entry < 0) {
        struct stat status {};
        if (stat(file.path.c_str(), &status) != 0) throw FccTableError("cannot open " + file.path);
        open.bytes = OpenFileSource(file.path);
        open.size = static_cast<uint64_t>(status.st_size);
        open.modified = status.st_mtime;
        return open;
    }
    std::unique_ptr<std::vector<char>> memory;  // outlives the inner archive read from it
    std::vector<ZipArchive> archives;
    archives.push_back(OpenZip(file.path));
    int64_t entry = file.entry;
    if (file.innerZip) {
        const std::string innerName = file.path + ": " + file.entryName;
        archives.push_back(OpenInnerZip(archives.front().get(), file.entry, innerName, scratch, memory));
        // The recorded index belongs to the outer archive, so the table's own index is looked up
        // again inside the inner one.
        entry = FindEntry(archives.back().get(), file.fileName);
        if (entry < 0) throw FccTableError(innerName + " holds no " + file.fileName);
    }
    zip_t* zip = archives.back().get();
    const EntryInfo info = StatEntry(zip, entry, open.name);
    open.size = info.size;
    open.modified = info.modified;
    ZipEntry opened = OpenEntry(zip, entry, open.name);
    // Moving the vector hands over the handles without moving the archives themselves, so the
    // entry opened just before stays valid. The buffer is held by pointer for the same reason: its
    // bytes keep their address.
    open.bytes = std::make_unique<ZipEntrySource>(std::move(archives), std::move(opened), std::move(memory), open.name);
    return open;
}

}  // namespace corvex
