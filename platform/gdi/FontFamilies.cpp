#include "platform/gdi/FontFamilies.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QString>
#include <QStringList>
#include <algorithm>

#include "platform/gdi/GdiDefs.h"
#include "platform/gdi/QtFont.h"

namespace platform {

namespace {

int charset_of(QFontDatabase::WritingSystem ws) {
    switch (ws) {
    case QFontDatabase::Latin: return ANSI_CHARSET;
    case QFontDatabase::Greek: return 161;
    case QFontDatabase::Cyrillic: return 204;
    case QFontDatabase::Hebrew: return 177;
    case QFontDatabase::Arabic: return 178;
    case QFontDatabase::Thai: return 222;
    case QFontDatabase::Vietnamese: return 163;
    case QFontDatabase::SimplifiedChinese: return GB2312_CHARSET;
    case QFontDatabase::TraditionalChinese: return CHINESEBIG5_CHARSET;
    case QFontDatabase::Japanese: return SHIFTJIS_CHARSET;
    case QFontDatabase::Korean: return HANGUL_CHARSET;
    case QFontDatabase::Symbol: return SYMBOL_CHARSET;
    default: return -1;
    }
}

std::vector<FontFamily> read_families() {
    std::vector<FontFamily> out;
    for (const QString& name : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(name)) continue;
        FontFamily f;
        f.name = name.toStdString();
        f.outline = QFontDatabase::isSmoothlyScalable(name);
        for (const QString& st : QFontDatabase::styles(name)) f.styles.push_back(st.toStdString());
        for (QFontDatabase::WritingSystem ws : QFontDatabase::writingSystems(name)) {
            const int cs = charset_of(ws);
            if (cs >= 0 && std::find(f.charsets.begin(), f.charsets.end(), cs) == f.charsets.end())
                f.charsets.push_back(cs);
        }
        if (f.charsets.empty()) f.charsets.push_back(ANSI_CHARSET);
        if (!f.outline)
            for (int size : QFontDatabase::pointSizes(name)) f.point_sizes.push_back(size);
        out.push_back(std::move(f));
    }
    std::sort(out.begin(), out.end(), [](const FontFamily& a, const FontFamily& b) { return a.name < b.name; });
    return out;
}

} // namespace

const std::vector<FontFamily>& installed_font_families() {
    static const std::vector<FontFamily> families = read_families();
    return families;
}

std::string charset_script_name(int charset) {
    switch (charset) {
    case ANSI_CHARSET: return "Western";
    case SYMBOL_CHARSET: return "Symbol";
    case SHIFTJIS_CHARSET: return "Japanese";
    case HANGUL_CHARSET: return "Hangul";
    case GB2312_CHARSET: return "CHINESE_GB2312";
    case CHINESEBIG5_CHARSET: return "CHINESE_BIG5";
    case 161: return "Greek";
    case 163: return "Vietnamese";
    case 177: return "Hebrew";
    case 178: return "Arabic";
    case 204: return "Cyrillic";
    case 222: return "Thai";
    default: return "Western";
    }
}

std::string drawn_family(const LOGFONT& font) {
    return QFontInfo(gdi_detail::resolve_font(font).font).family().toStdString();
}

} // namespace platform
