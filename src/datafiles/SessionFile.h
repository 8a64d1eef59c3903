#pragma once
// The last-session file Corvo.CFG in the working directory: read once at
// start-up, written once when the main window closes, each time together
// with the settings file beside it (datafiles/SettingsFile.h).

#include <string>

namespace corvex {

struct Session;
class Platform;

inline constexpr const char* kSessionFileName = "Corvo.CFG";

// Fills the settings from the file with its corrections; falls back to the
// factory settings, without a message, when it cannot be read. Without any
// file (a first run) the factory settings with aspect 1.
void ReadSessionFile(Session& session);

// The factory settings, which an unreadable file falls back to: 620 kHz
// around Plano, TX, pattern size 0.5, scale 200, aspect 0.75 (when not set)
// and the default colours (where zero).
void ApplyFactorySettings(Session& session);

// Corrects a few settings in the session and writes the whole file anew
// through WriteWholeFile: the old file is replaced only once the new one is
// on the disk, and a Corvo.CFG that is a link has the file it points to
// written. On failure the beep sounds and a message is shown. Returns
// whether it was written.
bool WriteSessionFile(Session& session, Platform& platform);

// The file's text as WriteSessionFile writes it (after its corrections).
std::string SessionFileText(Session& session, const std::string& dateTimeText);

}  // namespace corvex
