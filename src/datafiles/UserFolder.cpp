/*
 * Settles which folder the program works in, fills it with bundled data where needed and makes it
 * the working directory. EnterDataFolder picks the case; for an installed build
 * EnterUserDataFolder names the folder, has an interrupted import moved back, copies in what is
 * missing and only then changes directory. The low-level copying works with file descriptors and
 * passes failures up as a reason text, where empty means success. The Enter functions report
 * through DataFolderEntry, whose entered flag and problem text are independent.
 */
#include "datafiles/UserFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "datafiles/DataFolder.h"
#include "datafiles/FccImport.h"
#include "datafiles/FileLookup.h"
#include "datafiles/Lists.h"
#include "datafiles/OutlineFile.h"
#include "foundation/Text.h"

namespace corvex {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderName = "corvex";

// The files each copied whenever the folder lacks them.
const char* const kAlwaysCopied[] = {kRegionOutlineFile, kStateBordersFile, kCityListFile};

// Names are compared without regard to letter case, as in the other lookups here, so a bundled
// file is recognised however it is spelled.
bool IsStationSetFile(const std::string& name) {
    const std::string upper = UpperCase(name);
    return IsChannelFileName(name) || upper == UpperCase(kDemoMarkerFile) || upper == UpperCase(kCallListFile);
}

bool IsAlwaysCopied(const std::string& name) {
    for (const char* file : kAlwaysCopied) {
        if (UpperCase(name) == UpperCase(file)) return true;
    }
    return false;
}

std::string Reason(int error) { return std::strerror(error); }

// The usual permissions of a new file: read-write less the process's umask.
mode_t NewFileMode() {
    // umask can only be read by setting it, so the old mask is put back at once. A mask of 022
    // gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Copies the bytes of `from` into the open file `to`; empty, or the reason.
std::string CopyBytes(int from, int to) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(from, buffer, sizeof buffer);
        if (got == 0) return {};
        if (got < 0) {
            // A signal may interrupt a read or write before any byte has moved; that is no
            // failure, and the call is simply made again.
            if (errno == EINTR) continue;
            return Reason(errno);
        }
        // write may take fewer bytes than it was given, so the rest is offered again until the
        // whole block is out.
        for (ssize_t done = 0; done < got;) {
            const ssize_t n = write(to, buffer + done, static_cast<size_t>(got - done));
            if (n < 0) {
                if (errno == EINTR) continue;
                return Reason(errno);
            }
            done += n;
        }
    }
}

// `source` as the new file `target`: written to a fresh file beside it,
// synced, then linked to `target`'s name, which fails rather than replace a
// file that appeared there meanwhile. Empty, or the reason.
std::string CopyAsNewFile(const fs::path& source, const fs::path& target) {
    const int from = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return Reason(errno);
    // The fresh file must lie in the target's own folder because a hard link cannot cross file
    // systems. REGION2.dat gives ".REGION2.dat.copy-XXXXXX", where mkostemp replaces the six X's
    // in place with a unique ending.
    std::string fresh = (target.parent_path() / ("." + target.filename().string() + ".copy-XXXXXX")).string();
    const int to = mkostemp(fresh.data(), O_CLOEXEC);
    if (to < 0) {
        // Saved first, since close may change errno.
        const int error = errno;
        close(from);
        return Reason(error);
    }
    std::string reason = CopyBytes(from, to);
    close(from);
    // mkostemp creates the file for its owner alone, so it needs the usual permissions before it
    // gets its final name.
    if (reason.empty() && fchmod(to, NewFileMode()) != 0) reason = Reason(errno);
    // The bytes must be on the disk before the name exists, or a crash could leave the target's
    // name on an incomplete file.
    if (reason.empty() && fsync(to) != 0) reason = Reason(errno);
    // The file is closed whatever happened before, but a close error is reported only if no
    // earlier reason stands.
    if (close(to) != 0 && reason.empty()) reason = Reason(errno);
    // A target that has appeared meanwhile (EEXIST) counts as success, and that file is kept.
    if (reason.empty() && link(fresh.c_str(), target.c_str()) != 0 && errno != EEXIST) reason = Reason(errno);
    // Runs after success and failure alike. After a successful link the data lives on under the
    // target's name, and only the temporary name goes.
    unlink(fresh.c_str());
    return reason;
}

}  // namespace

std::string UserDataFolder(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && fs::path(xdgDataHome).is_absolute()) return (fs::path(xdgDataHome) / kFolderName).string();
    if (home && fs::path(home).is_absolute()) return (fs::path(home) / ".local" / "share" / kFolderName).string();
    return {};
}

std::string UserCacheFolder(const char* xdgCacheHome, const char* home) {
    if (xdgCacheHome && fs::path(xdgCacheHome).is_absolute()) return (fs::path(xdgCacheHome) / kFolderName).string();
    if (home && fs::path(home).is_absolute()) return (fs::path(home) / ".cache" / kFolderName).string();
    return {};
}

BundledDataCopy CopyBundledData(const std::string& bundledFolder, const std::string& folder) {
    BundledDataCopy result;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        result.problem = "cannot create the folder " + folder + ": " + error.message();
        return result;
    }
    // Decided once, before anything is copied. Asked inside the loop, the answer would change with
    // the first channel file copied, and the rest of the station set would be left out.
    const bool takesStationSet = !FolderHasChannelFiles(folder);
    fs::directory_iterator it(bundledFolder, error);
    if (error) {
        result.problem = "cannot read the bundled data in " + bundledFolder + ": " + error.message();
        return result;
    }
    // A failed increment turns the iterator into the end iterator, so the loop stops and the error
    // is reported after it. An entry whose type cannot be told is passed over, and the next
    // increment overwrites that error.
    for (fs::directory_iterator end; it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!it->is_regular_file(error)) continue;
        if (!IsAlwaysCopied(name) && !(takesStationSet && IsStationSetFile(name))) continue;
        // A "states.dat" already in the folder keeps STATES.dat from being copied beside it.
        if (FindFileIgnoringCase(name, folder)) continue;
        const std::string reason = CopyAsNewFile(it->path(), fs::path(folder) / name);
        if (!reason.empty()) {
            result.problem = "cannot copy " + it->path().string() + " into " + folder + ": " + reason;
            // The first failure ends the copying; files copied before it stay and remain listed in
            // the result.
            return result;
        }
        result.copied.push_back(name);
    }
    if (error) result.problem = "cannot read the bundled data in " + bundledFolder + ": " + error.message();
    return result;
}

DataFolderEntry EnterUserDataFolder(const std::string& bundledFolder) {
    DataFolderEntry entry;
    const char* home = std::getenv("HOME");
    // An empty HOME is treated like a missing one, and the account database is asked instead. With
    // no account entry either, XDG_DATA_HOME alone can still name the folder.
    if (!home || !*home) {
        const passwd* account = getpwuid(getuid());
        if (account) home = account->pw_dir;
    }
    entry.folder = UserDataFolder(std::getenv("XDG_DATA_HOME"), home);
    if (entry.folder.empty()) {
        entry.problem = "cannot tell the folder for its files: neither XDG_DATA_HOME nor HOME names one";
        return entry;
    }
    std::ostringstream recovered;
    try {
        // Must come before the copying: while the user's channel files are still set aside, the
        // folder could seem to have none and be given the demo station set. If the recovery
        // throws, nothing is copied and the folder is not entered.
        RecoverInterruptedImport(entry.folder, recovered);
    } catch (const fs::filesystem_error& e) {
        entry.problem = "cannot move back the files an interrupted import left at " + entry.folder +
                        ".import-old: " + e.code().message();
        return entry;
    }
    const BundledDataCopy copy = CopyBundledData(bundledFolder, entry.folder);
    // Tried even after a failed copy, as the folder may hold usable data from an earlier run. If
    // both fail, the copy's problem is told because it came first: a folder that could not be
    // created cannot be entered either.
    if (chdir(entry.folder.c_str()) != 0) {
        // Building the message may change errno, so it is saved beforehand.
        const int error = errno;
        entry.problem =
            copy.problem.empty() ? "cannot use the folder " + entry.folder + ": " + Reason(error) : copy.problem;
        return entry;
    }
    entry.entered = true;
    entry.problem = copy.problem;
    return entry;
}

DataFolderEntry EnterDataFolder(const std::optional<std::string>& dataOption, bool installedBuild,
                                const std::string& bundledFolder) {
    if (dataOption) {
        DataFolderEntry entry;
        std::error_code error;
        // A relative option is resolved against the present working directory, so this must happen
        // before chdir changes it. Started in /a, "b/../c" is reported as /a/c.
        entry.folder = fs::absolute(*dataOption, error).lexically_normal().string();
        // chdir gets the option as it was given, because dropping ".." from the text alone can
        // lead elsewhere when a link is in the path. Nothing is created, recovered or copied for a
        // folder given this way.
        if (!error && chdir(dataOption->c_str()) != 0) error = std::error_code(errno, std::generic_category());
        if (error) {
            entry.problem = "cannot use the data folder " + *dataOption + ": " + error.message();
            return entry;
        }
        entry.entered = true;
        return entry;
    }
    if (installedBuild) return EnterUserDataFolder(bundledFolder);
    // The working directory stays as it is, which counts as entered; the empty folder text tells
    // the caller so.
    return DataFolderEntry{.folder = {}, .entered = true, .problem = {}};
}

}  // namespace corvex
