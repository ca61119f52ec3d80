/*
 * Implements the open-file dialog and its test seam. GetOpenFileName first records the filter it
 * was given, then returns the oldest answer queued by setNextFileName if there is one. Only when
 * the queue is empty does it show Qt's dialog, with the filter converted by QtFileFilter.
 */
#include "ui/toolkit/FileDialogs.h"

#include <QFileDialog>
#include <QStringList>

namespace lumicord {

std::deque<QString> CFileDialog::s_nextFileNames;
QString CFileDialog::s_lastFilter;

QString QtFileFilter(const QString& pairedFilter) {
    const QStringList parts = pairedFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Takes the pieces two at a time and skips a last piece that has no partner. For example,
    // "Images|*.png|" splits into three pieces and only the first pair is used.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const QString& patterns = parts[i + 1];
        if (description.isEmpty() && patterns.isEmpty())
            break; // the closing "||"
        // Removes a bracketed list at the end of the description, so "Images (*.png)|*.png;*.jpg"
        // becomes "Images (*.png *.jpg)".
        const qsizetype bracket = description.lastIndexOf(QLatin1Char('('));
        if (bracket >= 0 && description.endsWith(QLatin1Char(')')))
            description.truncate(bracket);
        filters << QStringLiteral("%1 (%2)").arg(
            description.trimmed(), QString(patterns).replace(QLatin1Char(';'), QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

QString CFileDialog::GetOpenFileName(QWidget* parent, const QString& pairedFilter) {
    s_lastFilter = pairedFilter;
    // Queued answers are used one per call, in the order they were queued.
    if (!s_nextFileNames.empty()) {
        const QString answer = s_nextFileNames.front();
        s_nextFileNames.pop_front();
        return answer;
    }
    return QFileDialog::getOpenFileName(parent, QString(), QString(), QtFileFilter(pairedFilter));
}

void CFileDialog::setNextFileName(const QString& fileName) {
    s_nextFileNames.push_back(fileName);
}

const QString& CFileDialog::LastFilter() {
    return s_lastFilter;
}

} // namespace lumicord
