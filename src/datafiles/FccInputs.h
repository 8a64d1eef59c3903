#pragma once
// Where the FCC's tables are read from: a folder of .dat files, a folder of
// the per-table zips as downloaded, or one zip (the whole LMS dump, or the
// CDBS all-cdbs-files.zip, whose tables may be zips of their own). A table
// is streamed out of its archive, never unpacked to disk.

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "datafiles/FccTables.h"

namespace corvex {

// One table as found under one of the paths given.
struct FccTableFile {
    const FccTable* table = nullptr;
    FccSource source = FccSource::Cdbs;
    std::string fileName;      // "gis_am_towers.dat"
    std::string path;          // the .dat file, or the zip that holds the table
    int64_t entry = -1;        // the table's entry in that zip; -1 for a .dat file
    std::string entryName;     // that entry's name in the zip
    bool innerZip = false;     // the entry is the table's own zip, which holds the .dat
    std::string Name() const;  // how messages name it: "/dl/dump.zip: gis_am_towers.dat"
};

// Finds each of `tables` under `paths`: each table in the first path that
// has it, under that path's own names (gis_ names where the path holds any,
// else CDBS names). Throws FccTableError naming what is missing or cannot be
// read.
std::vector<FccTableFile> FindFccTables(const std::vector<std::string>& paths,
                                        const std::vector<const FccTable*>& tables);

// A table opened for reading.
struct FccOpenTable {
    std::unique_ptr<ByteSource> bytes;
    std::string name;          // as messages name it
    uint64_t size = 0;         // its bytes in all
    std::time_t modified = 0;  // its time of change, as the file or the zip entry gives it
};

// How an inner zip is reached: one of up to `inMemoryLimit` bytes is read
// into memory, a larger one is copied into a temporary file made from
// `scratchPattern` (a mkstemp pattern, beside the data folder) and removed
// from the folder as soon as it is made.
struct FccZipScratch {
    uint64_t inMemoryLimit = 32u << 20;
    std::string scratchPattern;
};

// Opens `file` for reading; throws FccTableError naming the archive and the
// table when it cannot.
FccOpenTable OpenFccTable(const FccTableFile& file, const FccZipScratch& scratch);

}  // namespace corvex
