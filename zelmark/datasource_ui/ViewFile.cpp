/*
 * Checks that a path leads to a plain text file and only then hands it to the desktop.
 * view_text_file runs its checks in order and stops at the first that fails, leaving the reason in
 * `why`; view_failure_text turns that reason into the message. The opening itself goes through the
 * replaceable function that desktop_file_opener holds.
 */
#include "zelmark/datasource_ui/ViewFile.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

#include "platform/text/Text.h"
#include "zelfeed/translation/CLanguage.h"

namespace zelmark {

namespace {

std::string tr(const char* text) { return zelfeed::CLanguage::TranslateTab_s(text); }

// The types a text database is kept in, by the file's name. Everything else (scripts, programs,
// pages and launchers that merely are text) is not shown.
bool is_text_name_type(const QMimeType& type) {
    static const QStringList kinds{QStringLiteral("text/plain"), QStringLiteral("text/csv"),
                                   QStringLiteral("text/tab-separated-values")};
    return kinds.contains(type.name());
}

// What the contents are: plain text (any BOM) or nothing at all.
bool is_text_content_type(const QMimeType& type) {
    return type.name() == QLatin1String("text/plain") || type.name() == QLatin1String("application/x-zerosize");
}

// Returns false in every case, so a check can set the reason and leave in one statement; a null
// `why` drops the reason.
bool refuse(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return false;
}

} // namespace

bool view_text_file(const std::string& path, std::string* why) {
    if (path.empty()) return refuse(why, tr("no file is chosen"));
    const QFileInfo info(QString::fromStdString(path));
    if (!info.exists()) return refuse(why, tr("the file does not exist"));
    // Symbolic links are resolved here, and the later checks and the opening use the resolved
    // path. A link "notes.txt" to "run.sh" is thus judged as "run.sh".
    const QString canonical = info.canonicalFilePath();
    const QFileInfo target(canonical);
    if (!target.isFile()) return refuse(why, tr("it is not a file"));
    if (target.isExecutable()) return refuse(why, tr("it is a program"));
    const QMimeDatabase types;
    const QMimeType by_name = types.mimeTypeForFile(target, QMimeDatabase::MatchExtension);
    if (!is_text_name_type(by_name))
        return refuse(why, platform::text::fill_s(tr("it is not a text file (%s)"), by_name.name().toStdString()));
    // The name is ignored this time: a shell script saved as "list.csv" passes the name check but
    // is refused here if its contents are recognised as a script. An empty file passes.
    const QMimeType by_content = types.mimeTypeForFile(target, QMimeDatabase::MatchContent);
    if (!is_text_content_type(by_content))
        return refuse(
            why, platform::text::fill_s(tr("its contents are not plain text (%s)"), by_content.name().toStdString()));
    if (!desktop_file_opener()(canonical.toStdString()))
        return refuse(why, tr("the desktop has no program to show it"));
    return true;
}

std::string view_failure_text(const std::string& path, const std::string& why) {
    return tr("Fail to open the file!") + "\n" + path + ": " + why;
}

// The reference is to one function shared by the whole program, so assigning to it changes every
// later opening until it is set back.
std::function<bool(const std::string&)>& desktop_file_opener() {
    static std::function<bool(const std::string&)> open = [](const std::string& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    };
    return open;
}

} // namespace zelmark
