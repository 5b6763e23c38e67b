#include "zelmark/datasource_ui/ViewFile.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

namespace zelmark {

bool view_text_file(const std::string& path) {
    if (path.empty()) return false;
    const QFileInfo info(QString::fromStdString(path));
    if (!info.exists() || !info.isFile()) return false;
    const QString canonical = info.canonicalFilePath();
    const QFileInfo target(canonical);
    if (!target.isFile() || target.isExecutable()) return false;
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(target);
    if (!mime.inherits(QStringLiteral("text/plain"))) return false;
    // Text types that a desktop may run rather than show.
    for (const char* runnable :
         {"application/x-desktop", "application/x-shellscript", "application/x-executable", "text/x-python",
          "application/x-perl", "application/x-ms-dos-executable", "application/x-msdownload", "text/x-script"}) {
        if (mime.inherits(QString::fromLatin1(runnable))) return false;
    }
    return desktop_file_opener()(canonical.toStdString());
}

std::function<bool(const std::string&)>& desktop_file_opener() {
    static std::function<bool(const std::string&)> open = [](const std::string& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    };
    return open;
}

} // namespace zelmark
