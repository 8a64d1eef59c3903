#include "foundation/Session.h"

namespace corvex {

void SetStartupConstants(Session& session) {
    session.HoursMode = 0;
    session.DegPerRad = kDegPerRad;
    session.VersionText = "3.06";
}

}  // namespace corvex
