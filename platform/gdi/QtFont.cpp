#include "platform/gdi/QtFont.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QStringList>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace platform::gdi_detail {

namespace {

constexpr int kDefaultPixelSize = 16;
// Family used for faces that the font database does not know when the text is Chinese,
// Japanese or Korean.
const char* const kCjkFallback = "WenQuanYi Micro Hei";

bool is_cjk_charset(BYTE cs) {
    return cs == SHIFTJIS_CHARSET || cs == HANGUL_CHARSET || cs == GB2312_CHARSET || cs == CHINESEBIG5_CHARSET;
}

// Installed faces drawn for faces of the labels that Linux does not have: the printer-style
// sans faces and the Chinese faces. The stored face name stays as it is; only drawing substitutes.
QStringList substitutes(const QString& face) {
    static const QStringList sans = {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    static const QStringList chinese = {QString::fromLatin1(kCjkFallback)};
    if (face.startsWith(QStringLiteral("Zadorev Chinese"), Qt::CaseInsensitive)) return chinese;
    if (face.startsWith(QStringLiteral("Zadorev"), Qt::CaseInsensitive)) return sans;
    static const QStringList chinese_faces = {
        QString::fromUtf8("宋体"), QString::fromUtf8("新宋体"), QString::fromUtf8("黑体"),
        QString::fromUtf8("楷体"), QString::fromUtf8("仿宋"),   QString::fromUtf8("微软雅黑"),
        QStringLiteral("SimSun"),  QStringLiteral("NSimSun"),   QStringLiteral("SimHei"),
        QStringLiteral("KaiTi"),   QStringLiteral("FangSong"),  QStringLiteral("Microsoft YaHei"),
        QStringLiteral("songti")};
    for (const QString& c : chinese_faces)
        if (face.compare(c, Qt::CaseInsensitive) == 0) return chinese;
    return {};
}

QFont base_font(const LOGFONT& lf) {
    QFont f;
    QString face = QString::fromUtf8(lf.lfFaceName, int(strnlen(lf.lfFaceName, LF_FACESIZE)));
    QStringList families;
    if (!face.isEmpty()) families << face << substitutes(face);
    if (is_cjk_charset(lf.lfCharSet)) families << QString::fromLatin1(kCjkFallback);
    if ((lf.lfPitchAndFamily & 0xF0) == FF_SWISS) f.setStyleHint(QFont::SansSerif);
    if (!families.isEmpty()) f.setFamilies(families);
    int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::min<int>(lf.lfWeight, 1000);
    f.setWeight(QFont::Weight(weight));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    f.setKerning(false);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferOutline));
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

ResolvedFont resolve(const LOGFONT& lf) {
    ResolvedFont r;
    r.font = base_font(lf);
    int px = kDefaultPixelSize;
    if (lf.lfHeight < 0) {
        px = -lf.lfHeight;
    } else if (lf.lfHeight > 0) {
        // Cell height: find the em size whose ascent + descent is the asked height.
        QFont probe = r.font;
        probe.setPixelSize(1000);
        QFontMetricsF fm(probe);
        double cell = fm.ascent() + fm.descent();
        px = cell > 0 ? int(std::lround(lf.lfHeight * 1000.0 / cell)) : lf.lfHeight;
    }
    r.font.setPixelSize(std::max(px, 1));
    if (lf.lfWidth > 0) {
        QFontMetricsF fm(r.font);
        double natural = fm.averageCharWidth();
        if (natural > 0) r.xscale = lf.lfWidth / natural;
    }
    return r;
}

} // namespace

std::map<std::string, ResolvedFont>& font_cache() {
    static std::map<std::string, ResolvedFont> cache;
    return cache;
}

void reserve_text_cache(std::size_t units) {
    // About 16 MiB of spans and advances over all the fonts.
    constexpr std::size_t kBudget = std::size_t(1) << 20;
    static std::size_t kept = 0;
    if (kept + units > kBudget) {
        for (auto& [key, font] : font_cache()) {
            font.advances.clear();
            for (auto& stamps : font.stamps) stamps.clear();
        }
        kept = 0;
    }
    kept += units;
}

const ResolvedFont& resolve_font(const LOGFONT& device_font) {
    std::map<std::string, ResolvedFont>& cache = font_cache();
    // The fonts asked for last, which are most often asked for again (a context's own font and
    // the one selected to measure and draw a text), newest first.
    struct Recent {
        LOGFONT key;
        const ResolvedFont* font = nullptr;
    };
    static Recent recent[4];
    LOGFONT key_font = device_font;
    key_font.lfEscapement = 0;
    key_font.lfOrientation = 0;
    for (Recent& r : recent)
        if (r.font && std::memcmp(&key_font, &r.key, sizeof key_font) == 0) {
            const ResolvedFont* found = r.font;
            if (&r != recent) std::swap(r, recent[0]);
            return *found;
        }
    std::string key(reinterpret_cast<const char*>(&key_font), sizeof key_font);
    auto it = cache.find(key);
    if (it == cache.end()) {
        if (cache.size() > 512) {
            cache.clear();
            for (Recent& r : recent) r.font = nullptr;
        }
        it = cache.emplace(key, resolve(device_font)).first;
    }
    for (int i = 3; i > 0; --i) recent[i] = recent[i - 1];
    recent[0] = {key_font, &it->second};
    return it->second;
}

} // namespace platform::gdi_detail
