#pragma once
// The folder an installed program keeps its user's files in, and how that
// folder gets its first data: the bundled files are copied in.

#include <optional>
#include <string>
#include <vector>

namespace corvex {

// The folder an installed program works in: `xdgDataHome`/corvex, or
// `home`/.local/share/corvex when `xdgDataHome` is unset, empty or relative
// (the freedesktop.org base directory rule ignores a relative one). Empty
// when neither gives an absolute folder.
std::string UserDataFolder(const char* xdgDataHome, const char* home);

// The folder the program keeps what it can make again in (the parsed
// outlines): `xdgCacheHome`/corvex, or `home`/.cache/corvex, by the same
// rule. Empty when neither gives an absolute folder.
std::string UserCacheFolder(const char* xdgCacheHome, const char* home);

// What CopyBundledData did.
struct BundledDataCopy {
    std::vector<std::string> copied;  // the names of the files copied in
    std::string problem;              // the first failure, naming the file and the reason; empty when none
};

// Creates `folder` (and the folders above it) when missing and copies the
// bundled data of `bundledFolder` in, never over a file that is there (in
// any letter case): the outlines and the city list each when missing; the
// station set (channel files, the demo marker, StationsCall.DAT) only while
// `folder` has no channel file, so that imported station data is never mixed
// with demo files. Each copy is written to a fresh file beside its target,
// synced and then linked to the target's name, so that no half-copied file
// is ever left under that name.
BundledDataCopy CopyBundledData(const std::string& bundledFolder, const std::string& folder);

// The folder the program or corvex-cli starts to work in.
struct DataFolderEntry {
    std::string folder;    // the folder (absolute); empty for the one it was started in
    bool entered = false;  // the working directory is now `folder`
    std::string problem;   // what went wrong ("cannot ..."), for the user; empty when nothing did
};

// Tells the user's folder from XDG_DATA_HOME and HOME (without HOME, the
// account's home), moves back what an interrupted import left beside it,
// copies the bundled data in (CopyBundledData) and makes it the working
// directory. A copy that fails is a problem, but the folder is entered.
DataFolderEntry EnterUserDataFolder(const std::string& bundledFolder);

// The one choice of where the program and corvex-cli work: `dataOption`
// (their --data DIR) as it is, when given; otherwise, in the installed
// build, the user's folder (EnterUserDataFolder); otherwise the folder they
// were started in.
DataFolderEntry EnterDataFolder(const std::optional<std::string>& dataOption, bool installedBuild,
                                const std::string& bundledFolder);

}  // namespace corvex
