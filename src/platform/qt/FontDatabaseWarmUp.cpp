#include "platform/qt/FontDatabaseWarmUp.h"

#include <QFontDatabase>
#include <QString>
#include <system_error>

#include "platform/qt/QtText.h"

namespace corvex {

FontDatabaseWarmUp::FontDatabaseWarmUp() {
    try {
        // Qt's font database is shared by every thread and guarded by its own
        // lock: asking it for the controls' face reads the configuration and
        // every installed font's description, as the first text would.
        thread_ = std::thread([] { QFontDatabase::hasFamily(QString::fromLatin1(kControlFamily)); });
    } catch (const std::system_error&) {
        // Without a thread the first text reads it, as it always did.
    }
}

FontDatabaseWarmUp::~FontDatabaseWarmUp() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace corvex
