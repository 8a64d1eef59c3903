#pragma once
// The tower data window's table: each tower of the selected station as the
// channel file gives it.

#include <cstdint>

#include "datafiles/ChannelFile.h"

namespace corvex {

struct Session;
struct SelectedStation;
class Surface;

// The headings and one row per tower, placed in twips of a screen
// `screenWide` x `screenHigh` twips. Numbers in the printed form, the switch
// as its text.
void DrawTowerTable(Surface& surface, const StationRecord& station, int16_t towerCount, double screenWide,
                    double screenHigh);

// The window's load: the selected record read again (no computation) and its
// table drawn. A read error draws nothing and says nothing; when no record
// matches any more, only the headings are drawn.
void LoadTowerTable(const Session& session, const SelectedStation& selected, Surface& surface, double screenWide,
                    double screenHigh);

}  // namespace corvex
