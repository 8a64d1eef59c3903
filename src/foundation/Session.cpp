/*
 * Resets the hours mode and copies two shared constants into a session, leaving its other fields
 * alone.
 */
#include "foundation/Session.h"

#include "foundation/BuildInfo.h"

namespace corvex {

void SetStartupConstants(Session& session) {
    session.HoursMode = 0;
    session.DegPerRad = kDegPerRad;
    session.VersionText = kVersionText;
}

}  // namespace corvex
