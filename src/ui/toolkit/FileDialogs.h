// The open-file dialog the pages show, with a test seam: a queued answer is returned at once
// instead of showing the dialog (the way the note box's setNextAnswer works).
#pragma once

#include <QString>
#include <deque>

class QWidget;

namespace lumicord {

// Turns a filter written as "Description|*.a;*.b|...||" into Qt's
// "Description (*.a *.b);;...": each description loses its own bracketed pattern list and
// gets the pattern list of its pair.
QString QtFileFilter(const QString& pairedFilter);

class CFileDialog {
public:
    // The system's open-file dialog over `parent` with `pairedFilter` (see QtFileFilter). The
    // chosen file's full path, or an empty text when the user cancels.
    static QString GetOpenFileName(QWidget* parent, const QString& pairedFilter);

    // Test seam: the next GetOpenFileName returns `fileName` at once (empty means Cancel).
    static void setNextFileName(const QString& fileName);
    // The filter the last GetOpenFileName was given.
    static const QString& LastFilter();

private:
    static std::deque<QString> s_nextFileNames;
    static QString s_lastFilter;
};

} // namespace lumicord
