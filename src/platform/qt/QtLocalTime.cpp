/*
 * Reads the clock once and splits that one value into date and time, so the two parts cannot
 * straddle midnight.
 */
#include "platform/qt/QtLocalTime.h"

#include <QDateTime>
#include <QLocale>

#include "platform/qt/QtText.h"

namespace corvex {

std::string LocaleDateTimeText() {
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    return ToFileText(locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                      locale.toString(now.time(), QLocale::LongFormat));
}

}  // namespace corvex
