/*
 * Builds a device's status tool tip: one translated operation name and its status text per line,
 * joined with line breaks.
 */
#include "ui/pages/DeviceStatusTip.h"

#include <QStringList>

#include "records/OperateStatus.h"
#include "ui/toolkit/QtText.h"

namespace lumicord {

QString DeviceStatusTip(int paraStatus, int logoStatus, int antiTheftStatus) {
    // The order of this table is the order of the tip's lines; each name is translated only when
    // the tip is built.
    const std::pair<const char*, int> lines[] = {
        {"Configuration", paraStatus},
        {"Logo", logoStatus},
        {"Anti-Theft Protection", antiTheftStatus},
    };
    QStringList tip;
    for (const auto& [operation, code] : lines)
        tip << TranslateQText(QString::fromLatin1(operation)) + QStringLiteral(": ") +
                   ToQString(OperateStatusText(code));
    return tip.join(QLatin1Char('\n'));
}

} // namespace lumicord
