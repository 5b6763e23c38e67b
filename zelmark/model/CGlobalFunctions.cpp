/*
 * Answers the system class with a constant and probes Qt's installed font families, handing each
 * match to a callback that ends the scan by returning 0.
 */
#include "zelmark/model/CGlobalFunctions.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace zelmark {

int CGlobalFunctions::get_windows_version_class() { return 3; }

int CGlobalFunctions::font_probe_callback(const std::string&, void*) { return 0; }

int CGlobalFunctions::enum_font_families(const std::string& family, FontEnumProc proc, void* data) {
    const QString wanted = QString::fromUtf8(family.data(), qsizetype(family.size()));
    // With font_probe_callback, a result still at 1 means that no family matched.
    int result = 1;
    for (const QString& f : QFontDatabase::families()) {
        if (f.compare(wanted, Qt::CaseInsensitive) != 0) continue;
        result = proc(f.toStdString(), data);
        if (result == 0) break;
    }
    return result;
}

} // namespace zelmark
