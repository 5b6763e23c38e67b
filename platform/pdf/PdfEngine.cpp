#include "platform/pdf/PdfEngine.h"

#include <fontconfig/fontconfig.h>

#include <QDateTime>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QRawFont>
#include <QTextItem>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "platform/pdf/PdfFont.h"
#include "platform/pdf/PdfOutput.h"
#include "platform/pdf/TextLayerFont.h"

namespace platform::pdf {

namespace {

// What QPdfWriter's engine offers: no Porter-Duff composition (a vector page has no destination
// pixels), no perspective.
QPaintEngine::PaintEngineFeatures features() {
    QPaintEngine::PaintEngineFeatures f = QPaintEngine::AllFeatures;
    f &= ~(QPaintEngine::PorterDuff | QPaintEngine::PerspectiveTransform | QPaintEngine::ObjectBoundingModeGradients |
           QPaintEngine::ConicalGradientFill);
    return f;
}

// A colour component of 0..255 as a PDF number and a space.
const std::string& component(int v) {
    static const auto table = [] {
        std::vector<std::string> t(256);
        for (int i = 0; i < 256; ++i) append_number(t[i], i / 255.0, 4);
        return t;
    }();
    return table[std::clamp(v, 0, 255)];
}

void append_color(std::string& s, const QColor& c) {
    const QColor rgb = c.spec() == QColor::Rgb ? c : c.toRgb();
    s += component(rgb.red());
    s += component(rgb.green());
    s += component(rgb.blue());
}

void append_matrix(std::string& s, const QTransform& m) {
    append_number(s, m.m11(), 6);
    append_number(s, m.m12(), 6);
    append_number(s, m.m21(), 6);
    append_number(s, m.m22(), 6);
    append_number(s, m.dx(), 4);
    append_number(s, m.dy(), 4);
}

void append_point(std::string& s, const QPointF& p) {
    append_number(s, p.x());
    append_number(s, p.y());
}

enum class PathUse { Clip, Fill, Stroke, FillAndStroke };

// The path's segments mapped by `m`, then the operator of `use` under the path's fill rule.
void append_path(std::string& s, const QPainterPath& path, const QTransform& m, PathUse use) {
    const int n = path.elementCount();
    if (n == 0) return;
    const bool map = !m.isIdentity();
    auto at = [&](int i) {
        const QPainterPath::Element& e = path.elementAt(i);
        return map ? m.map(QPointF(e.x, e.y)) : QPointF(e.x, e.y);
    };
    int start = -1;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (start >= 0 && path.elementAt(start).x == path.elementAt(i - 1).x &&
                path.elementAt(start).y == path.elementAt(i - 1).y)
                s += "h\n";
            append_point(s, at(i));
            s += "m\n";
            start = i;
            break;
        case QPainterPath::LineToElement:
            append_point(s, at(i));
            s += "l\n";
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 >= n) return;
            append_point(s, at(i));
            append_point(s, at(i + 1));
            append_point(s, at(i + 2));
            s += "c\n";
            i += 2;
            break;
        default: break;
        }
    }
    if (start >= 0 && path.elementAt(start).x == path.elementAt(n - 1).x &&
        path.elementAt(start).y == path.elementAt(n - 1).y)
        s += "h\n";
    const bool winding = path.fillRule() == Qt::WindingFill;
    switch (use) {
    case PathUse::Clip: s += winding ? "W n\n" : "W* n\n"; break;
    case PathUse::Fill: s += winding ? "f\n" : "f*\n"; break;
    case PathUse::Stroke: s += "S\n"; break;
    case PathUse::FillAndStroke: s += winding ? "B\n" : "B*\n"; break;
    }
}

// Moves to the next glyph's place and shows glyph `code` (two bytes).
void append_show(std::string& s, quint32 code) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    char shown[] = "Td <0000> Tj\n";
    for (int i = 0; i < 4; ++i) shown[7 - i] = kHex[(code >> (4 * i)) & 15];
    s.append(shown, sizeof shown - 1);
}

// A PDF text string: UTF-16BE with its byte-order mark, in hex.
std::string text_string(const QString& text) {
    std::string s = "<FEFF";
    char buf[8];
    for (QChar c : text) {
        std::snprintf(buf, sizeof buf, "%04X", c.unicode());
        s += buf;
    }
    s += '>';
    return s;
}

// The page's size in points: `paper` when given (upright), else the layout's page size in the
// whole points Qt and PPDs give papers (A4 is 595 x 842), a size of the user's own as well; turned
// with the layout.
QSizeF page_size_points(const QPageLayout& layout, const QSizeF& paper) {
    QSizeF size = paper;
    if (size.isEmpty()) size = layout.pageSize().sizePoints();
    if (size.isEmpty()) return layout.fullRectPoints().size();
    return layout.orientation() == QPageLayout::Landscape ? size.transposed() : size;
}

void add_once(std::vector<int>& used, int number) {
    if (std::find(used.begin(), used.end(), number) == used.end()) used.push_back(number);
}

bool is_black_and_white(const QImage& image) {
    const QList<QRgb> table = image.colorTable();
    if (table.size() != 2) return false;
    const auto bw = [](QRgb c) { return c == 0xFF000000u || c == 0xFFFFFFFFu; };
    return bw(table[0]) && bw(table[1]) && table[0] != table[1];
}

} // namespace

// A picture and the part of it drawn.
struct ImageKey {
    qint64 cache_key;
    int x, y, w, h;
    bool operator==(const ImageKey&) const = default;
};
struct ImageKeyHash {
    std::size_t operator()(const ImageKey& k) const {
        std::size_t h = std::hash<qint64>()(k.cache_key);
        for (int v : {k.x, k.y, k.w, k.h}) h = h * 1000003u ^ std::hash<int>()(v);
        return h;
    }
};

struct PdfEngine::Impl {
    explicit Impl(PdfEngine* engine) : q(engine) {}

    PdfEngine* q;
    QString file;
    int dpi = 1200;
    QString creator, title;
    QPageLayout layout{QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)};
    QSizeF paper_points; // empty: the layout's page size

    std::unique_ptr<PdfOutput> out;
    std::string error; // why the last file could not be written, once `out` is gone
    int catalog = 0, pages_root = 0, info = 0, opaque_state = 0;
    std::vector<int> pages;

    // The page being written.
    QSizeF page_points;
    QTransform page_matrix;
    int page_object = 0;
    std::vector<int> page_images, page_forms, page_patterns, page_states, page_fonts;

    // The painter's state as the content stream has it.
    QTransform matrix;
    QPen pen;
    QBrush brush;
    QPointF brush_origin;
    qreal opacity = 1;
    bool has_pen = false, has_brush = false, simple_pen = false, cosmetic_pen = false;
    bool needs_transform = false;
    bool clip_enabled = false, all_clipped = false;
    std::vector<QPainterPath> clips;

    // Shared objects, each written once.
    std::unordered_map<ImageKey, int, ImageKeyHash> images;
    std::unordered_map<std::string, int> textures; // small texture pictures by their pixels
    std::unordered_map<std::string, int> patterns;
    std::map<std::pair<int, int>, int> alphas;
    struct Face {
        std::unique_ptr<PdfFont> font;
        int number = 0; // 0: drawn as outlines, or as pictures (a colour face)
    };
    std::unordered_map<std::string, std::unique_ptr<Face>> faces;
    // A face at a size as a run shows it: the face's font, and what the font engine adds to a
    // face that lacks the weight or slant asked for.
    struct Shown {
        QRawFont raw;
        Face* face = nullptr;
        bool bold = false, italic = false;
    };
    std::vector<Shown> recent_faces;
    // A character drawn invisibly over glyphs drawn as outlines or pictures: its own glyph (or its
    // code in the text layer's font), at a place in the glyphs' width and scaled along the line to
    // its share of it.
    struct Hidden {
        qsizetype before; // drawn where the run's glyphs reach this one
        quint32 code;     // of the run's face, or of the text layer's font
        QPointF at;
        double scale;
        bool layer = false; // a code of the text layer's font
    };
    // A run of glyphs of one face as the text's layout gives it.
    struct Run {
        QRawFont raw;
        QList<quint32> glyphs;
        QList<QPointF> positions;
        std::vector<quint32> codes; // the code each glyph is shown by in its face
        Shown shown;
        bool right_to_left = false;
        std::vector<char> outlined;     // glyphs whose characters are drawn hidden
        std::vector<Hidden> hidden;     // in the order of `before`
        std::vector<std::size_t> chars; // the character (index) of each glyph, while mapping
        // The form of the glyphs drawn as outlines, written once for the drawings of a text kept
        // laid out; 0 until then.
        int form = 0;
    };
    // Where the glyphs of a text's runs start along the line, and where the line ends: a glyph's
    // part of the line ends where the next one starts, which its face's advance does not tell
    // (a joiner drawn in no width). Glyphs of no advance (points drawn over a letter) start none.
    class Edges {
    public:
        Edges(const std::vector<Run>& runs, double end) : runs_(runs), end_(end) {}
        // Where the glyph at `x` whose advance ends at `right` ends: at the first edge right of it
        // where that is nearer; a glyph at the line's end has no width.
        double end_of(double x, double right) {
            if (x >= end_) return x;
            if (xs_.empty()) {
                for (const Run& run : runs_) {
                    const QList<QPointF> advances = run.raw.advancesForGlyphIndexes(run.glyphs);
                    for (qsizetype k = 0; k < run.positions.size(); ++k)
                        if (advances.value(k).x() > 0) xs_.push_back(run.positions[k].x());
                }
                xs_.push_back(end_);
                std::sort(xs_.begin(), xs_.end());
            }
            const auto it = std::upper_bound(xs_.begin(), xs_.end(), x);
            return it == xs_.end() ? right : std::min(right, *it);
        }

    private:
        const std::vector<Run>& runs_;
        double end_;
        std::vector<double> xs_;
    };
    // The characters of glyphs that no embedded face shows, and the font's object once it is used.
    TextLayerFont layer;
    int layer_number = 0;
    // Colour glyphs drawn as pictures, by face, size, glyph and the place of the glyph's origin in
    // the picture.
    std::unordered_map<std::string, int> glyph_pictures;
    // An item's text as it is laid out: its font, characters, width (in 64ths) and direction.
    struct TextKey {
        QFont font;
        QString text;
        qint64 width;
        bool right_to_left;
        bool operator==(const TextKey&) const = default;
    };
    // By its characters and width alone: hashing a font is slower than telling two apart.
    struct TextKeyHash {
        std::size_t operator()(const TextKey& k) const {
            return qHash(k.text, std::size_t(k.width) * 2 + std::size_t(k.right_to_left));
        }
    };
    // A face fontconfig offers for a font, with its characters.
    struct Fallback {
        QString family;
        std::shared_ptr<FcCharSet> characters;
    };
    std::unordered_map<QString, std::vector<Fallback>> fallbacks; // by the font's key
    // The family an item's text was drawn in where its own layout is not the painter's, by font,
    // text and width; empty when none was found.
    std::unordered_map<QString, QString> painter_families;

    std::string& s() { return out->content(); }
    void written() { out->content_written(); }

    // Device pixels from the page's top left corner, which stays where it is on a page of any size.
    QTransform make_page_matrix() const {
        const double scale = 72.0 / dpi;
        QTransform m(scale, 0, 0, -scale, 0, page_points.height());
        if (layout.mode() != QPageLayout::FullPageMode) {
            const QRect r = layout.paintRectPixels(dpi);
            m.translate(r.left(), r.top());
        }
        return m;
    }

    void start_page() {
        page_points = page_size_points(layout, paper_points);
        page_matrix = make_page_matrix();
        page_object = out->reserve();
        const int content = out->reserve(), length = out->reserve();
        out->begin_content(content, length);
        append_matrix(s(), page_matrix);
        s() += "cm\nq q\n";
        setup(DirtyBrush | DirtyPen | DirtyClipPath);
    }

    void finish_page() {
        s() += "Q Q\n";
        out->end_content();
        const int content = page_object + 1;
        std::string d = "<< /Type /Page /Parent ";
        append_int(d, pages_root);
        d += "0 R /Contents ";
        append_int(d, content);
        d += "0 R /MediaBox [0 0 ";
        append_number(d, page_points.width());
        append_number(d, page_points.height());
        d += "] /Resources << /ProcSet [/PDF /Text /ImageB /ImageC]";
        auto add_names = [&](const char* prefix, const std::vector<int>& used) {
            for (int n : used) {
                d += " /";
                d += prefix;
                append_int(d, n);
                append_int(d, n);
                d += "0 R";
            }
        };
        auto names = [&](const char* dict, const char* prefix, const std::vector<int>& used,
                         const char* more_prefix = nullptr, const std::vector<int>& more = {}) {
            if (used.empty() && more.empty()) return;
            d += " /";
            d += dict;
            d += " <<";
            add_names(prefix, used);
            if (more_prefix) add_names(more_prefix, more);
            d += " >>";
        };
        names("ExtGState", "GS", page_states);
        names("XObject", "Im", page_images, "Fm", page_forms);
        names("Pattern", "P", page_patterns);
        names("Font", "F", page_fonts);
        d += " >> >>";
        out->put(page_object, d);
        pages.push_back(page_object);
        page_images.clear();
        page_forms.clear();
        page_patterns.clear();
        page_states.clear();
        page_fonts.clear();
    }

    // --- graphics state --------------------------------------------------------------------------

    // The state is nested as: page matrix, q (clip), q (transform, pen, brush). A new clip
    // rebuilds both levels; a new transform the inner one.
    void setup(QPaintEngine::DirtyFlags flags) {
        if (flags & DirtyClipPath) flags |= DirtyTransform | DirtyPen | DirtyBrush;
        if (flags & DirtyTransform) {
            s() += "Q\n";
            flags |= DirtyPen | DirtyBrush;
        }
        if (flags & DirtyClipPath) {
            s() += "Q q\n";
            all_clipped = false;
            if (clip_enabled) {
                for (const QPainterPath& c : clips)
                    if (c.isEmpty()) all_clipped = true;
                if (!all_clipped)
                    for (const QPainterPath& c : clips) append_path(s(), c, QTransform(), PathUse::Clip);
            }
        }
        if (flags & DirtyTransform) {
            s() += "q\n";
            needs_transform = false;
            if (!matrix.isIdentity()) {
                if (simple_pen && !cosmetic_pen) {
                    append_matrix(s(), matrix);
                    s() += "cm\n";
                } else {
                    needs_transform = true;
                }
            }
        }
        if (flags & DirtyBrush) set_fill(brush);
        if (simple_pen && (flags & DirtyPen)) set_stroke();
        written();
    }

    void set_stroke() {
        append_color(s(), pen.color());
        s() += "RG ";
        append_number(s(), pen.widthF());
        s() += "w ";
        switch (pen.capStyle()) {
        case Qt::RoundCap: s() += "1 J "; break;
        case Qt::SquareCap: s() += "2 J "; break;
        default: s() += "0 J "; break;
        }
        switch (pen.joinStyle()) {
        case Qt::MiterJoin:
        case Qt::SvgMiterJoin:
            append_number(s(), std::max<qreal>(1.0, pen.miterLimit()));
            s() += "M 0 j ";
            break;
        case Qt::RoundJoin: s() += "1 j "; break;
        default: s() += "2 j "; break;
        }
        // Dashes are in units of the pen's width (a width of 0 counting as 1).
        s() += '[';
        if (pen.style() != Qt::SolidLine) {
            const qreal w = pen.widthF() < 0.001 ? 1 : pen.widthF();
            for (qreal dash : pen.dashPattern()) append_number(s(), std::max<qreal>(dash * w, 0.0001));
            s() += "] ";
            append_number(s(), pen.dashOffset() * w);
        } else {
            s() += "] 0 ";
        }
        s() += "d\n";
    }

    // The transparency state of a brush's and a pen's alpha (0..255).
    int alpha_state(int fill_alpha, int stroke_alpha) {
        const auto key = std::make_pair(fill_alpha, stroke_alpha);
        auto it = alphas.find(key);
        if (it == alphas.end()) {
            const int n = out->reserve();
            std::string d = "<< /Type /ExtGState /ca ";
            append_number(d, fill_alpha / 255.0, 6);
            d += "/CA ";
            append_number(d, stroke_alpha / 255.0, 6);
            d += "/SMask /None >>";
            out->put(n, d);
            it = alphas.emplace(key, n).first;
        }
        return it->second;
    }

    void use_state(int n) {
        add_once(page_states, n);
        s() += "/GS";
        append_int(s(), n);
        s() += "gs\n";
    }

    // Sets the fill of what follows to `b`; the transparency state too, opaque unless the brush's
    // or the painter's opacity says otherwise.
    void set_fill(const QBrush& b) {
        const Qt::BrushStyle style = b.style();
        if (style == Qt::NoBrush) return;
        if (style == Qt::TexturePattern) {
            const int pattern = texture_pattern(b);
            if (pattern) {
                add_once(page_patterns, pattern);
                s() += "/Pattern cs /P";
                append_int(s(), pattern);
                s() += "scn\n";
            }
        } else {
            // Solid colours; any other brush fills with its colour.
            append_color(s(), b.color());
            s() += "rg\n";
        }
        const int fill_alpha = qRound(b.color().alpha() * opacity),
                  stroke_alpha = qRound(pen.color().alpha() * opacity);
        if (style != Qt::TexturePattern && (fill_alpha != 255 || stroke_alpha != 255 || opacity != 1.0))
            use_state(alpha_state(fill_alpha, stroke_alpha));
        else if (style == Qt::TexturePattern && opacity != 1.0)
            use_state(alpha_state(qRound(255 * opacity), stroke_alpha));
        else use_state(opaque_state);
    }

    int texture_pattern(const QBrush& b) {
        const QImage texture = b.textureImage();
        if (texture.isNull()) return 0;
        const int image = texture_image(texture);
        if (!image) return 0;
        QTransform m = b.transform() * matrix;
        m.translate(brush_origin.x(), brush_origin.y());
        m = m * page_matrix;
        std::string key;
        append_int(key, image);
        append_matrix(key, m);
        auto it = patterns.find(key);
        if (it != patterns.end()) return it->second;
        const int w = texture.width(), h = texture.height();
        std::string dict = " /Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 ";
        append_int(dict, w);
        append_int(dict, h);
        dict += "] /XStep ";
        append_int(dict, w);
        dict += "/YStep ";
        append_int(dict, h);
        dict += "/Matrix [";
        append_matrix(dict, m);
        dict += "] /Resources << /XObject << /Im";
        append_int(dict, image);
        append_int(dict, image);
        dict += "0 R >> >>";
        std::string content;
        append_matrix(content, QTransform(w, 0, 0, -h, 0, h));
        content += "cm /Im";
        append_int(content, image);
        content += "Do\n";
        const int n = out->reserve();
        out->put_stream(n, dict, content);
        patterns.emplace(std::move(key), n);
        return n;
    }

    // A small texture is looked up by its pixels: a brush made again for each shape is one picture.
    int texture_image(const QImage& texture) {
        if (texture.width() * texture.height() > 64 * 64) return image_object(texture, texture.rect());
        const QImage argb = texture.convertToFormat(QImage::Format_ARGB32);
        std::string key;
        append_int(key, argb.width());
        append_int(key, argb.height());
        for (int y = 0; y < argb.height(); ++y)
            key.append(reinterpret_cast<const char*>(argb.constScanLine(y)), argb.width() * 4);
        auto it = textures.find(key);
        if (it != textures.end()) return it->second;
        const int n = write_image(argb);
        textures.emplace(std::move(key), n);
        return n;
    }

    // --- pictures ----------------------------------------------------------------------------------

    int image_object(const QImage& image, const QRect& source) {
        const ImageKey key{image.cacheKey(), source.x(), source.y(), source.width(), source.height()};
        auto it = images.find(key);
        if (it != images.end()) return it->second;
        const int n = write_image(source == image.rect() ? image : image.copy(source));
        if (n) images.emplace(key, n);
        return n;
    }

    // Writes a picture losslessly: 1 bit when it is black and white, grey when every pixel is,
    // colour otherwise, its alpha channel as a soft mask. Its rows are compressed as they are
    // taken from it.
    int write_image(const QImage& source) {
        if (source.isNull()) return 0;
        const int w = source.width(), h = source.height();
        std::string dict = " /Type /XObject /Subtype /Image /Width ";
        append_int(dict, w);
        dict += "/Height ";
        append_int(dict, h);
        auto put = [&](const std::string& dictionary, Deflated& packed) {
            const int n = out->reserve();
            out->put_stream(n, dictionary, packed);
            return n;
        };
        if (source.depth() == 1 && is_black_and_white(source)) {
            const QImage mono =
                source.format() == QImage::Format_Mono ? source : source.convertToFormat(QImage::Format_Mono);
            const int bytes = (w + 7) / 8;
            Deflated data(std::size_t(bytes) * std::size_t(h));
            for (int y = 0; y < h; ++y)
                data.add({reinterpret_cast<const char*>(mono.constScanLine(y)), std::size_t(bytes)});
            dict += "/ColorSpace /DeviceGray /BitsPerComponent 1";
            // Bits name entries of the colour table; grey 0 is black.
            if (mono.colorTable()[0] == 0xFFFFFFFFu) dict += " /Decode [1 0]";
            return put(dict, data);
        }
        if (source.format() == QImage::Format_Grayscale8) {
            Deflated data(std::size_t(w) * std::size_t(h));
            for (int y = 0; y < h; ++y)
                data.add({reinterpret_cast<const char*>(source.constScanLine(y)), std::size_t(w)});
            dict += "/ColorSpace /DeviceGray /BitsPerComponent 8";
            return put(dict, data);
        }
        const QImage::Format f = source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        const QImage image = source.format() == f ? source : source.convertToFormat(f);
        bool grey = true, alpha = false;
        for (int y = 0; y < h && (grey || !alpha); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const QRgb c = row[x];
                if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c)) grey = false;
                if (f == QImage::Format_ARGB32 && qAlpha(c) != 255) alpha = true;
            }
        }
        std::string line;
        int mask = 0;
        if (alpha) {
            Deflated a(std::size_t(w) * std::size_t(h));
            line.resize(std::size_t(w));
            for (int y = 0; y < h; ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = 0; x < w; ++x) line[std::size_t(x)] = static_cast<char>(qAlpha(row[x]));
                a.add(line);
            }
            std::string md = " /Type /XObject /Subtype /Image /Width ";
            append_int(md, w);
            md += "/Height ";
            append_int(md, h);
            md += "/ColorSpace /DeviceGray /BitsPerComponent 8";
            mask = put(md, a);
        }
        line.resize(std::size_t(w) * (grey ? 1 : 3));
        Deflated data(line.size() * std::size_t(h));
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            char* to = line.data();
            for (int x = 0; x < w; ++x) {
                const QRgb c = row[x];
                *to++ = static_cast<char>(qRed(c));
                if (!grey) {
                    *to++ = static_cast<char>(qGreen(c));
                    *to++ = static_cast<char>(qBlue(c));
                }
            }
            data.add(line);
        }
        dict += grey ? "/ColorSpace /DeviceGray /BitsPerComponent 8" : "/ColorSpace /DeviceRGB /BitsPerComponent 8";
        if (mask) {
            dict += " /SMask ";
            append_int(dict, mask);
            dict += "0 R";
        }
        return put(dict, data);
    }

    // --- drawing -----------------------------------------------------------------------------------

    bool clipped_away() const { return clip_enabled && all_clipped; }

    void draw_path(const QPainterPath& path, bool fill) {
        const bool brush_on = fill && has_brush;
        if (clipped_away() || (!has_pen && !brush_on)) return;
        if (simple_pen) {
            append_path(s(), path, needs_transform ? matrix : QTransform(),
                        brush_on ? PathUse::FillAndStroke : PathUse::Stroke);
        } else {
            if (brush_on) append_path(s(), path, matrix, PathUse::Fill);
            if (has_pen) {
                s() += "q\n";
                set_fill(pen.brush());
                QPainterPathStroker stroker(pen);
                QPainterPath outline;
                if (cosmetic_pen) {
                    if (pen.widthF() == 0) stroker.setWidth(1);
                    outline = stroker.createStroke(matrix.map(path));
                } else {
                    outline = matrix.map(stroker.createStroke(path));
                }
                outline.setFillRule(Qt::WindingFill);
                append_path(s(), outline, QTransform(), PathUse::Fill);
                s() += "Q\n";
            }
        }
        written();
    }

    void draw_rects(const QRectF* rects, int count) {
        if (clipped_away() || (!has_pen && !has_brush) || count <= 0) return;
        if ((simple_pen && !needs_transform) || !has_pen) {
            const bool local = !has_pen && needs_transform;
            if (local) {
                s() += "q\n";
                append_matrix(s(), matrix);
                s() += "cm\n";
            }
            for (int i = 0; i < count; ++i) {
                char rect[4 * kNumberRoom + 3];
                char* end = put_number(rect, rects[i].x());
                end = put_number(end, rects[i].y());
                end = put_number(end, rects[i].width());
                end = put_number(end, rects[i].height());
                std::memcpy(end, "re\n", 3);
                s().append(rect, end + 3);
            }
            s() += has_pen ? (has_brush ? "B\n" : "S\n") : "f\n";
            if (local) s() += "Q\n";
            written();
            return;
        }
        QPainterPath p;
        for (int i = 0; i < count; ++i) p.addRect(rects[i]);
        draw_path(p, true);
    }

    void draw_image(const QRectF& r, const QImage& image, const QRectF& sr) {
        if (sr.isEmpty() || r.isEmpty() || image.isNull() || clipped_away()) return;
        const QRect source = sr.toRect();
        if (source.isEmpty()) return;
        const int object = image_object(image, source);
        if (!object) return;
        add_once(page_images, object);
        s() += "q\n";
        if (opacity != 1.0) use_state(alpha_state(qRound(255 * opacity), qRound(255 * opacity)));
        append_matrix(s(), QTransform(r.width(), 0, 0, -r.height(), r.x(), r.y() + r.height()) *
                               (needs_transform ? matrix : QTransform()));
        s() += "cm /Im";
        append_int(s(), object);
        s() += "Do\nQ\n";
        written();
    }

    const Shown& face_of(const QRawFont& raw) {
        for (const Shown& shown : recent_faces)
            if (shown.raw == raw) return shown;
        // A font engine without a face (the boxes drawn for a script that no installed face has)
        // has no names to ask for either (nor a style): its key is empty. A Type 1 face has its
        // names and style, no 'head'.
        const QByteArray head = raw.fontTable("head");
        std::string key;
        if (!head.isEmpty() || !raw.styleName().isEmpty()) {
            key = raw.familyName().toStdString();
            key += '\0';
            key += raw.styleName().toStdString();
            key += '\0';
            key += std::to_string(raw.weight()) + ' ' + std::to_string(int(raw.style())) + '\0';
            key += head.toStdString();
        }
        auto it = faces.find(key);
        if (it == faces.end()) {
            auto face = std::make_unique<Face>();
            face->font = std::make_unique<PdfFont>(raw);
            if (face->font->embeddable() && !face->font->colour()) face->number = out->reserve();
            it = faces.emplace(std::move(key), std::move(face)).first;
        }
        if (recent_faces.size() >= 32) recent_faces.erase(recent_faces.begin());
        Shown shown{raw, it->second.get()};
        synthesized(raw, &shown.bold, &shown.italic);
        recent_faces.push_back(shown);
        return recent_faces.back();
    }

    // Whether the font engine makes the face bolder or slanted than it is, as FreeType's engine
    // does for a weight of bold or more, or an italic style, that the face's own style lacks
    // (faces of fixed pitch are not made bolder).
    static void synthesized(const QRawFont& raw, bool* bold, bool* italic) {
        auto u16 = [](const QByteArray& t, int at) {
            return t.size() >= at + 2 ? (uchar(t[at]) << 8 | uchar(t[at + 1])) : -1;
        };
        const QByteArray os2 = raw.fontTable("OS/2"), head = raw.fontTable("head");
        const int selection = u16(os2, 62), mac = u16(head, 44);
        bool face_bold = selection >= 0 ? (selection & 0x20) != 0 : mac >= 0 && (mac & 1);
        bool face_italic = selection >= 0 ? (selection & 0x01) != 0 : mac >= 0 && (mac & 2);
        if (selection < 0 && mac < 0) {
            // A face without these tables (Type 1): its style, as FreeType takes it from the face's
            // weight ("Bold", "Black") and slant.
            const QString style = raw.styleName();
            face_bold = style.contains(QLatin1String("Bold")) || style.contains(QLatin1String("Black"));
            face_italic = style.contains(QLatin1String("Italic")) || style.contains(QLatin1String("Oblique"));
        }
        // 'post' is read only then: with glyph names it can be as large as the outlines.
        auto fixed_pitch = [&raw] {
            const QByteArray post = raw.fontTable("post");
            return post.size() >= 16 && (post[12] || post[13] || post[14] || post[15]);
        };
        *bold = raw.weight() >= QFont::Bold && !face_bold && !fixed_pitch();
        *italic = raw.style() != QFont::StyleNormal && !face_italic;
    }

    // The item's text laid out on one line as the painter laid it out, in `font`; null when it
    // makes no line.
    static std::unique_ptr<QTextLayout> lay_out(const QString& text, const QFont& font, bool right_to_left) {
        auto layout = std::make_unique<QTextLayout>(text, font);
        // The glyphs the line is laid out with are kept for its runs, not shaped again.
        layout->setCacheEnabled(true);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        option.setTextDirection(right_to_left ? Qt::RightToLeft : Qt::LeftToRight);
        layout->setTextOption(option);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        if (line.isValid()) line.setLineWidth(INT_MAX / 256);
        layout->endLayout();
        if (!line.isValid()) return nullptr;
        return layout;
    }

    // What tells a font from another: its key names its first family only.
    static QString font_key(const QFont& font) { return font.key() + QChar(0x1F) + font.families().join(QChar(0x1F)); }

    // The faces fontconfig offers for `font`, best first, as the font engine takes its fallbacks.
    const std::vector<Fallback>& fallbacks_of(const QFont& font) {
        const QString key = font_key(font);
        auto it = fallbacks.find(key);
        if (it != fallbacks.end()) return it->second;
        std::vector<Fallback> found;
        FcPattern* pattern = FcPatternCreate();
        QStringList families = font.families();
        if (families.isEmpty()) families.push_back(font.family());
        for (const QString& family : families)
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
        FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(font.weight()));
        FcPatternAddInteger(pattern, FC_SLANT, font.style() == QFont::StyleNormal ? FC_SLANT_ROMAN : FC_SLANT_ITALIC);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8* family = nullptr;
            FcCharSet* characters = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch ||
                FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &characters) != FcResultMatch)
                continue;
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(family));
            if (std::any_of(found.begin(), found.end(), [&](const Fallback& f) { return f.family == name; })) continue;
            found.push_back({name, std::shared_ptr<FcCharSet>(FcCharSetCopy(characters), FcCharSetDestroy)});
        }
        if (set) FcFontSetDestroy(set);
        FcPatternDestroy(pattern);
        if (fallbacks.size() >= 64) fallbacks.clear();
        return fallbacks.emplace(key, std::move(found)).first->second;
    }

    // Widths that differ by less than the font engine's unit are the same.
    static constexpr double kSameWidth = 1.0 / 64;

    // The item's text laid out in the face the painter drew it in, where its own layout is not as
    // wide as the painter's: the painter takes a fallback face by the script of the text around the
    // item (digits after a Hebrew word are drawn in the face of the Hebrew), which the item's text
    // alone does not give. The face is the first fontconfig offers for the item's font that has
    // every character of it and lays it out as wide as the painter did. Null when none does.
    std::unique_ptr<QTextLayout> painter_face(const QTextItem& item, const QString& text, bool right_to_left) {
        const QString key =
            font_key(item.font()) + QChar(0x1E) + QString::number(qRound(item.width() * 64)) + QChar(0x1E) + text;
        QFont font = item.font();
        font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
        if (const auto it = painter_families.find(key); it != painter_families.end()) {
            if (it->second.isEmpty()) return nullptr;
            font.setFamilies({it->second});
            return lay_out(text, font, right_to_left);
        }
        std::vector<char32_t> characters;
        for (const char32_t c : text.toUcs4())
            if (c != 0x200B && QChar::category(c) != QChar::Other_Control) characters.push_back(c);
        QString chosen;
        std::unique_ptr<QTextLayout> layout;
        int tried = 0;
        for (const Fallback& candidate : fallbacks_of(item.font())) {
            if (!std::all_of(characters.begin(), characters.end(),
                             [&](char32_t c) { return FcCharSetHasChar(candidate.characters.get(), c); }))
                continue;
            if (++tried > 16) break;
            font.setFamilies({candidate.family});
            auto made = lay_out(text, font, right_to_left);
            if (made && std::abs(made->lineAt(0).horizontalAdvance() - item.width()) < kSameWidth) {
                chosen = candidate.family;
                layout = std::move(made);
                break;
            }
        }
        if (painter_families.size() >= 4096) painter_families.clear();
        painter_families.emplace(key, chosen);
        return layout;
    }

    // The largest size in device pixels a colour glyph's picture is drawn at; a larger glyph's
    // picture is drawn at this size and scaled up (a colour face's bitmaps are far smaller).
    static constexpr double kLargestGlyphPicture = 2048;

    // The picture of a colour glyph, shown at `at` (the glyph's origin, in the painter's units)
    // as a rasteriser at the device's resolution draws it. When the painter's units are the
    // device's turned by quarter turns and scaled alike along both axes, the picture's dots are the
    // device's.
    void draw_glyph_picture(const QRawFont& raw, quint32 glyph, const QPointF& at) {
        const double device = std::sqrt(std::abs(matrix.determinant()));
        if (device <= 0 || raw.pixelSize() <= 0) return;
        const bool capped = raw.pixelSize() * device > kLargestGlyphPicture;
        const double scale = capped ? kLargestGlyphPicture / raw.pixelSize() : device;
        QRawFont sized = raw;
        sized.setPixelSize(raw.pixelSize() * scale);
        const QRectF box = sized.boundingRect(glyph);
        if (box.isEmpty()) return;
        // The picture's part of the page in the painter's units, a dot wider on each side.
        QRectF place(at + box.topLeft() / scale, box.size() / scale);
        const auto alike = [scale](double a, double b) { return qFuzzyIsNull(a) && qFuzzyCompare(std::abs(b), scale); };
        const bool on_grid = !capped && ((alike(matrix.m12(), matrix.m11()) && alike(matrix.m21(), matrix.m22())) ||
                                         (alike(matrix.m11(), matrix.m12()) && alike(matrix.m22(), matrix.m21())));
        if (on_grid) {
            const QRectF dots = matrix.mapRect(place);
            const QRect aligned(QPoint(int(std::floor(dots.left())) - 1, int(std::floor(dots.top())) - 1),
                                QPoint(int(std::ceil(dots.right())), int(std::ceil(dots.bottom()))));
            place = matrix.inverted().mapRect(QRectF(aligned));
        } else {
            place.adjust(-1 / scale, -1 / scale, 1 / scale, 1 / scale);
        }
        const QSize size(qRound(place.width() * scale), qRound(place.height() * scale));
        const QPointF origin = (at - place.topLeft()) * scale;
        // A face of colour layers may draw some in the pen's colour.
        std::string key = sized.familyName().toStdString() + '\0' + sized.styleName().toStdString() + '\0';
        for (const double v : {double(sized.weight()), double(sized.style()), sized.pixelSize(), double(glyph),
                               double(size.width()), double(size.height()), std::round(origin.x() * 64),
                               std::round(origin.y() * 64), double(pen.color().rgba())})
            append_number(key, v);
        int object = 0;
        if (const auto it = glyph_pictures.find(key); it != glyph_pictures.end()) {
            object = it->second;
        } else {
            QImage picture(size, QImage::Format_ARGB32_Premultiplied);
            if (picture.isNull()) return;
            picture.fill(Qt::transparent);
            QGlyphRun run;
            run.setRawFont(sized);
            run.setGlyphIndexes({glyph});
            run.setPositions({QPointF(0, 0)});
            QPainter painter(&picture);
            painter.setPen(pen.color());
            painter.drawGlyphRun(origin, run);
            painter.end();
            object = write_image(picture);
            if (glyph_pictures.size() >= 4096) glyph_pictures.clear();
            glyph_pictures.emplace(std::move(key), object);
        }
        if (!object) return;
        add_once(page_images, object);
        s() += "q\n";
        use_state(opacity == 1.0 ? opaque_state : alpha_state(qRound(255 * opacity), qRound(255 * opacity)));
        append_matrix(s(), QTransform(place.width(), 0, 0, -place.height(), place.x(), place.y() + place.height()));
        s() += "cm /Im";
        append_int(s(), object);
        s() += "Do\nQ\n";
    }

    // An item's text laid out again and its glyphs given their characters.
    struct Laid {
        std::vector<Run> runs;
        double ascent = 0;
    };
    // The items laid out in this document (their faces are the document's): those drawn again, the
    // hashes of those drawn, and the last one drawn once.
    std::unordered_map<TextKey, Laid, TextKeyHash> laid_texts;
    std::unordered_set<std::size_t> seen_texts;
    Laid drawn_once;

    // The item's text laid out again as the painter laid it out (the same glyphs at the same
    // places), in runs of one face each, their glyphs given their characters; no runs when it
    // makes no line.
    Laid lay_out_item(const QTextItem& item, const QString& text, bool right_to_left) {
        Laid laid;
        std::unique_ptr<QTextLayout> layout = lay_out(text, item.font(), right_to_left);
        if (!layout) return laid;
        if (std::abs(layout->lineAt(0).horizontalAdvance() - item.width()) >= kSameWidth)
            if (auto drawn = painter_face(item, text, right_to_left)) layout = std::move(drawn);
        laid.ascent = layout->lineAt(0).ascent();
        // The line's runs of one face and direction joined, in the order they start.
        std::vector<QGlyphRun::GlyphRunFlags> flags;
        for (const QGlyphRun& glyph_run : layout->lineAt(0).glyphRuns()) {
            const QRawFont raw = glyph_run.rawFont();
            QList<quint32> glyphs = glyph_run.glyphIndexes();
            QList<QPointF> positions = glyph_run.positions();
            if (!raw.isValid() || glyphs.isEmpty() || positions.size() != glyphs.size()) continue;
            std::size_t i = 0;
            while (i < laid.runs.size() && (flags[i] != glyph_run.flags() || laid.runs[i].raw != raw)) ++i;
            if (i < laid.runs.size()) {
                laid.runs[i].glyphs += glyphs;
                laid.runs[i].positions += positions;
                continue;
            }
            Run run;
            run.raw = raw;
            run.glyphs = std::move(glyphs);
            run.positions = std::move(positions);
            run.right_to_left = glyph_run.isRightToLeft();
            laid.runs.push_back(std::move(run));
            flags.push_back(glyph_run.flags());
        }
        for (Run& run : laid.runs) {
            run.shown = face_of(run.raw);
            run.outlined.assign(std::size_t(run.glyphs.size()), run.shown.face->number ? 0 : 1);
            run.codes.assign(run.glyphs.begin(), run.glyphs.end());
        }
        if (laid.runs.empty()) return laid;
        map_text(*layout, text, laid.runs);
        for (Run& run : laid.runs) {
            run.chars = {};
            // A right-to-left run's glyphs go in the order of their characters, each to the left of
            // the one before. Poppler reads such a glyph as a word of its own and joins it to the
            // next one only where no gap lies between them; hinted advances are wider than the
            // face's, so the face's widths would leave gaps inside words ("ש לום" for "שלום").
            // Readers are given the widths the glyphs were drawn at.
            if (!run.right_to_left || !run.shown.face->number || run.raw.pixelSize() <= 0) continue;
            const QList<QPointF> advances = run.raw.advancesForGlyphIndexes(run.glyphs);
            for (qsizetype k = 0; k < run.glyphs.size() && k < advances.size(); ++k)
                if (!run.outlined[std::size_t(k)])
                    run.shown.face->font->drawn_wide(run.glyphs[k], advances[k].x() / run.raw.pixelSize());
        }
        return laid;
    }

    // The item laid out and mapped. A text drawn again (the same words on every label) is kept from
    // its second drawing on, the last few hundred of them: it is neither laid out nor mapped again.
    // A text drawn once (a record's data) is let go at once. Null when it makes no line.
    Laid* laid_out(const QTextItem& item, const QString& text, bool right_to_left) {
        TextKey key{item.font(), text, qRound64(item.width() * 64), right_to_left};
        if (const auto it = laid_texts.find(key); it != laid_texts.end())
            return it->second.runs.empty() ? nullptr : &it->second;
        Laid laid = lay_out_item(item, text, right_to_left);
        Laid* kept = &drawn_once;
        if (!seen_texts.insert(TextKeyHash()(key)).second) {
            if (laid_texts.size() >= 256) laid_texts.clear();
            kept = &laid_texts.emplace(std::move(key), std::move(laid)).first->second;
        } else {
            if (seen_texts.size() >= 4096) seen_texts.clear();
            drawn_once = std::move(laid);
        }
        return kept->runs.empty() ? nullptr : kept;
    }

    // The text layer's font, on this page.
    void use_layer_font() {
        if (!layer_number) layer_number = out->reserve();
        add_once(page_fonts, layer_number);
    }

    void draw_text(const QPointF& p, const QTextItem& item) {
        if (!has_pen || clipped_away()) return;
        QString text = item.text();
        if (text.isEmpty()) return;
        // A line break inside the item is drawn as nothing; laid out again it would end the line and
        // leave the glyphs after it without their characters. A zero-width space stands in for it.
        for (QChar& c : text)
            if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                c = QChar(0x200B);
        Laid* laid = laid_out(item, text, item.renderFlags() & QTextItem::RightToLeft);
        if (!laid) return;
        // A text drawn again draws its outlines from a form written once.
        const bool kept = laid != &drawn_once;
        std::vector<Run>& runs = laid->runs;
        const QPointF origin = p - QPointF(0, laid->ascent);

        s() += "q\n";
        if (needs_transform) {
            append_matrix(s(), matrix);
            s() += "cm\n";
        }
        set_fill(pen.brush());
        for (Run& run : runs) {
            const QRawFont& raw = run.raw;
            const QList<quint32>& glyphs = run.glyphs;
            const QList<QPointF>& positions = run.positions;
            const Shown& shown = run.shown;
            const Face* face = shown.face;
            // A slant the engine adds shears the glyphs about their origins; a weight it adds
            // draws them again half a line's thickness to the left.
            const double bolder = shown.bold ? -0.5 * raw.lineThickness() : 0;
            if (face->number) {
                add_once(page_fonts, face->number);
                s() += "BT\n/F";
                append_int(s(), face->number);
                append_number(s(), raw.pixelSize());
                s() += "Tf\n";
                for (int pass = 0; pass < (shown.bold ? 2 : 1); ++pass) {
                    s() += shown.italic ? "1 0 .3 -1 0 0 Tm\n" : "1 0 0 -1 0 0 Tm\n";
                    // The second pass's glyphs stand for no text of their own.
                    if (pass) s() += "/Span << /ActualText <> >> BDC\n";
                    double last_x = pass ? -bolder : 0, last_y = 0;
                    auto show = [&](const QPointF& position, quint32 glyph) {
                        const QPointF at = origin + position;
                        const double x = at.x() + (shown.italic ? 0.3 * at.y() : 0);
                        append_number(s(), x - last_x, 6);
                        append_number(s(), last_y - at.y(), 6);
                        append_show(s(), glyph);
                        last_x = x;
                        last_y = at.y();
                    };
                    auto hidden = run.hidden.begin();
                    bool invisible = false, in_layer = false;
                    // The characters drawn hidden in the text layer's font go where they are in
                    // the run, so that readers taking the file's order read them in theirs.
                    auto select = [&](bool layer) {
                        if (layer == in_layer) return;
                        if (layer) use_layer_font();
                        s() += "/F";
                        append_int(s(), layer ? layer_number : face->number);
                        append_number(s(), raw.pixelSize());
                        s() += "Tf\n";
                        in_layer = layer;
                    };
                    for (qsizetype i = 0; i < glyphs.size(); ++i) {
                        for (; !pass && hidden != run.hidden.end() && hidden->before == i; ++hidden) {
                            select(hidden->layer);
                            if (!invisible) s() += "3 Tr\n";
                            invisible = true;
                            append_number(s(), hidden->scale * 100, 4);
                            s() += "Tz ";
                            show(hidden->at, hidden->code);
                        }
                        if (run.outlined[std::size_t(i)]) continue;
                        select(false);
                        if (invisible) s() += "0 Tr 100 Tz\n";
                        invisible = false;
                        show(positions[i], run.codes[std::size_t(i)]);
                    }
                    if (invisible) s() += "0 Tr 100 Tz\n";
                    if (pass) s() += "EMC\n";
                }
                s() += "ET\n";
            }
            if (face->font->colour()) {
                // A colour face's glyphs: pictures.
                for (qsizetype i = 0; i < glyphs.size(); ++i) draw_glyph_picture(raw, glyphs[i], origin + positions[i]);
            } else if (std::find(run.outlined.begin(), run.outlined.end(), 1) != run.outlined.end()) {
                // Glyphs drawn as outlines: those of a face that is not embedded, and those whose
                // characters are drawn hidden.
                if (kept && !run.form) run.form = outline_form(run);
                if (run.form) {
                    add_once(page_forms, run.form);
                    s() += "q 1 0 0 1 ";
                    append_point(s(), origin);
                    s() += "cm /Fm";
                    append_int(s(), run.form);
                    s() += "Do Q\n";
                } else {
                    append_path(s(), outlines_of(run, origin), QTransform(), PathUse::Fill);
                }
            }
            // The characters of the glyphs no embedded face shows, in the text layer's font.
            if (face->number || run.hidden.empty()) continue;
            use_layer_font();
            s() += "BT\n/F";
            append_int(s(), layer_number);
            append_number(s(), raw.pixelSize());
            s() += "Tf\n3 Tr\n1 0 0 -1 0 0 Tm\n";
            double last_x = 0, last_y = 0;
            for (const Hidden& hidden : run.hidden) {
                const QPointF at = origin + hidden.at;
                append_number(s(), hidden.scale * 100, 4);
                s() += "Tz ";
                append_number(s(), at.x() - last_x, 6);
                append_number(s(), last_y - at.y(), 6);
                append_show(s(), hidden.code);
                last_x = at.x();
                last_y = at.y();
            }
            s() += "0 Tr 100 Tz\nET\n";
        }
        s() += "Q\n";
        written();
    }

    // The glyphs of `run` drawn as outlines, with the text's origin at `origin`: slanted and made
    // bolder as the font engine draws them.
    static QPainterPath outlines_of(const Run& run, const QPointF& origin) {
        QPainterPath outlines;
        outlines.setFillRule(Qt::WindingFill);
        const QTransform shear(1, 0, run.shown.italic ? -0.3 : 0, 1, 0, 0);
        const double bolder = run.shown.bold ? -0.5 * run.raw.lineThickness() : 0;
        for (qsizetype i = 0; i < run.glyphs.size(); ++i) {
            if (!run.outlined[std::size_t(i)]) continue;
            const QPointF at = origin + run.positions[i];
            const QPainterPath glyph = shear.map(run.raw.pathForGlyph(run.glyphs[i]));
            outlines.addPath(glyph.translated(at));
            if (run.shown.bold) outlines.addPath(glyph.translated(at + QPointF(bolder, 0)));
        }
        outlines.setFillRule(Qt::WindingFill);
        return outlines;
    }

    // A form of the run's outlines, its origin the text's, filled in the colour and transparency
    // of where it is drawn; 0 when it has none.
    int outline_form(const Run& run) {
        const QPainterPath outlines = outlines_of(run, QPointF());
        const QRectF box = outlines.boundingRect();
        if (box.isEmpty()) return 0;
        std::string dict = " /Type /XObject /Subtype /Form /BBox [";
        append_number(dict, std::floor(box.left()) - 1, 0);
        append_number(dict, std::floor(box.top()) - 1, 0);
        append_number(dict, std::ceil(box.right()) + 1, 0);
        append_number(dict, std::ceil(box.bottom()) + 1, 0);
        dict += "] /Resources << >>";
        std::string content;
        append_path(content, outlines, QTransform(), PathUse::Fill);
        const int n = out->reserve();
        out->put_stream(n, dict, content);
        return n;
    }

    // What the glyphs of a text's runs stand for. A glyph showing one character, or several
    // joined in a ligature along a left-to-right run, is given them in its face's ToUnicode map.
    // Where the map cannot tell a reader the characters (a glyph the map gives other characters
    // already, a cluster of glyphs that are not each a character's own, a ligature of a
    // right-to-left script, which readers order differently), the glyphs are drawn as outlines
    // and their characters drawn hidden over them, each as its own glyph. The characters of a
    // face that is not embedded are drawn hidden over its glyphs in the text layer's font. Glyphs
    // are found for the characters through their face's character map first; where that leaves a
    // glyph or a character over (ligatures, shaped scripts, marks), clusters are taken from the
    // layout.
    void map_text(const QTextLayout& layout, const QString& text, std::vector<Run>& runs) {
        const QChar* data = text.constData();
        std::vector<qsizetype> starts; // each character's first code unit, and the end
        for (qsizetype i = 0; i < text.size();) {
            starts.push_back(i);
            i += (data[i].isHighSurrogate() && i + 1 < text.size() && data[i + 1].isLowSurrogate()) ? 2 : 1;
        }
        starts.push_back(text.size());
        const std::size_t count = starts.size() - 1;
        auto text_of = [&](std::size_t from, std::size_t to) {
            return QStringView(data + starts[from], starts[to] - starts[from]);
        };
        Edges edges(runs, layout.lineAt(0).horizontalAdvance());
        if (plain_map(text, starts, runs)) {
            for (Run& run : runs) {
                for (qsizetype k = 0; k < run.glyphs.size(); ++k) {
                    const std::size_t c = run.chars[std::size_t(k)];
                    // A letter of a right-to-left run and the points drawn over it.
                    qsizetype end = k + 1;
                    while (run.right_to_left && end < run.glyphs.size() &&
                           run.chars[std::size_t(end)] == run.chars[std::size_t(end) - 1] + 1 &&
                           is_mark(text, starts, run.chars[std::size_t(end)]))
                        ++end;
                    if (end > k + 1) {
                        std::vector<qsizetype> cluster;
                        for (qsizetype g = k; g < end; ++g) cluster.push_back(g);
                        hide(run, cluster, text, starts, c, run.chars[std::size_t(end) - 1] + 1, edges);
                        k = end - 1;
                        continue;
                    }
                    std::optional<quint32> code;
                    if (run.shown.face->number) code = run.shown.face->font->use(run.glyphs[k], text_of(c, c + 1));
                    if (code) run.codes[std::size_t(k)] = *code;
                    else hide(run, {k}, text, starts, c, c + 1, edges);
                }
            }
            return;
        }

        // Clusters: the characters that share a glyph, and their glyphs.
        std::vector<std::size_t> parent(count);
        for (std::size_t c = 0; c < count; ++c) parent[c] = c;
        auto root = [&](std::size_t c) {
            while (parent[c] != c) c = parent[c] = parent[parent[c]];
            return c;
        };
        constexpr std::size_t kNone = std::size_t(-1);
        for (Run& run : runs) run.chars.assign(std::size_t(run.glyphs.size()), kNone);
        std::vector<char> claimed(count, 0);
        for (std::size_t c = 0; c < count; ++c) {
            for (const QGlyphRun& part : layout.glyphRuns(int(starts[c]), int(starts[c + 1] - starts[c]))) {
                const QRawFont raw = part.rawFont();
                const QList<quint32> glyphs = part.glyphIndexes();
                const QList<QPointF> positions = part.positions();
                for (qsizetype g = 0; g < glyphs.size() && g < positions.size(); ++g)
                    for (Run& run : runs) {
                        if (run.raw != raw) continue;
                        const qsizetype k = find_glyph(run, glyphs[g], positions[g]);
                        if (k < 0) continue;
                        claimed[c] = 1;
                        std::size_t& owner = run.chars[std::size_t(k)];
                        if (owner == kNone) owner = c;
                        else parent[root(c)] = root(owner);
                        break;
                    }
            }
        }
        // A character the layout gives no glyph of the runs (a right-to-left range outside the BMP
        // comes back with another glyph's id at a glyph's place) is one cluster with the character
        // before it, or the first one after it that has a glyph.
        const auto first_claimed = std::size_t(std::find(claimed.begin(), claimed.end(), 1) - claimed.begin());
        for (std::size_t c = 0; c < count && first_claimed < count; ++c)
            if (!claimed[c]) parent[root(c)] = root(c < first_claimed ? first_claimed : c - 1);
        // A cluster's characters run from its first to its last.
        std::vector<std::size_t> first(count), last(count);
        for (std::size_t c = 0; c < count; ++c) first[c] = last[c] = c;
        for (std::size_t c = 0; c < count; ++c) {
            const std::size_t r = root(c);
            first[r] = std::min(first[r], c);
            last[r] = std::max(last[r], c);
        }
        for (Run& run : runs)
            for (std::size_t& owner : run.chars)
                if (owner != kNone) owner = root(owner);
        std::vector<char> told(count, 0);
        for (Run& run : runs) {
            const bool embedded = run.shown.face->number != 0;
            PdfFont& font = *run.shown.face->font;
            std::vector<char> done(std::size_t(run.glyphs.size()), 0);
            for (qsizetype k = 0; k < run.glyphs.size(); ++k) {
                if (done[std::size_t(k)]) continue;
                const std::size_t owner = run.chars[std::size_t(k)];
                std::vector<qsizetype> cluster;
                for (qsizetype g = k; g < run.glyphs.size(); ++g)
                    if (run.chars[std::size_t(g)] == owner) cluster.push_back(g), done[std::size_t(g)] = 1;
                // A glyph of no character, or of a cluster another run has told: an outline alone.
                if (owner == kNone || told[owner]) {
                    hide(run, cluster, text, starts, 0, 0, edges);
                    continue;
                }
                told[owner] = 1;
                const std::size_t from = first[owner], to = last[owner] + 1;
                if (!embedded) {
                    hide(run, cluster, text, starts, from, to, edges);
                    continue;
                }
                if (cluster.size() == 1 && (to - from == 1 || !run.right_to_left))
                    if (const auto code = font.use(run.glyphs[k], text_of(from, to))) {
                        run.codes[std::size_t(k)] = *code;
                        continue;
                    }
                // Points over a right-to-left letter are read before it by poppler, which reverses
                // the characters of a right-to-left stretch in the order of their places.
                bool pointed = false;
                for (std::size_t c = from; run.right_to_left && c < to && !pointed; ++c)
                    pointed = is_mark(text, starts, c);
                if (cluster.size() > 1 && !pointed && each_their_own(run, cluster, text, starts, from, to)) continue;
                hide(run, cluster, text, starts, from, to, edges);
            }
        }
    }

    // Whether character `c` is a mark drawn over or under another (a Hebrew point, an Arabic vowel).
    static bool is_mark(const QString& text, const std::vector<qsizetype>& starts, std::size_t c) {
        const QChar first = text[starts[c]];
        const char32_t ucs4 =
            starts[c + 1] - starts[c] == 2 ? QChar::surrogateToUcs4(first, text[starts[c] + 1]) : first.unicode();
        const QChar::Category category = QChar::category(ucs4);
        return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
               category == QChar::Mark_Enclosing;
    }

    // The glyph the face's character map gives character `c`; 0 when none.
    static quint32 glyph_of(const QRawFont& raw, const QString& text, const std::vector<qsizetype>& starts,
                            std::size_t c) {
        quint32 glyphs[2] = {0, 0};
        int n = 2;
        const int size = int(starts[c + 1] - starts[c]);
        return raw.glyphIndexesForChars(text.constData() + starts[c], size, glyphs, &n) && n == 1 ? glyphs[0] : 0;
    }

    // Whether each glyph of a cluster is a character's own, a character to each glyph, all of them
    // given in the face's map; maps them when they are.
    static bool each_their_own(Run& run, const std::vector<qsizetype>& cluster, const QString& text,
                               const std::vector<qsizetype>& starts, std::size_t from, std::size_t to) {
        if (cluster.size() != to - from) return false;
        std::vector<std::size_t> of(cluster.size());
        std::vector<char> taken(to - from, 0);
        for (std::size_t i = 0; i < cluster.size(); ++i) {
            std::size_t c = from;
            while (c < to && (taken[c - from] || glyph_of(run.raw, text, starts, c) != run.glyphs[cluster[i]])) ++c;
            if (c == to) return false;
            taken[c - from] = 1;
            of[i] = c;
        }
        PdfFont& font = *run.shown.face->font;
        for (std::size_t i = 0; i < cluster.size(); ++i) {
            const std::size_t c = of[i];
            const auto code =
                font.use(run.glyphs[cluster[i]], QStringView(text.constData() + starts[c], starts[c + 1] - starts[c]));
            if (!code) return false;
            run.codes[std::size_t(cluster[i])] = *code;
        }
        return true;
    }

    // Draws glyphs `cluster` of a run as outlines and characters from..to hidden over them, each as
    // the glyph the face's map gives it or in the text layer's font, side by side in the glyphs'
    // width along the run's direction: together they fill the cluster's box.
    void hide(Run& run, const std::vector<qsizetype>& cluster, const QString& text,
              const std::vector<qsizetype>& starts, std::size_t from, std::size_t to, Edges& edges) {
        double left = 0, right = 0;
        for (std::size_t i = 0; i < cluster.size(); ++i) {
            const qsizetype k = cluster[i];
            run.outlined[std::size_t(k)] = 1;
            const double x = run.positions[k].x(),
                         advance = run.raw.advancesForGlyphIndexes({run.glyphs[k]}).value(0).x();
            const double end = edges.end_of(x, x + advance);
            left = i ? std::min(left, x) : x;
            right = i ? std::max(right, end) : end;
        }
        const bool embedded = run.shown.face->number != 0;
        auto text_of = [&](std::size_t c) {
            return QStringView(text.constData() + starts[c], starts[c + 1] - starts[c]);
        };
        // Each character as its glyph in the face; as a code of the text layer's font where the face
        // is not embedded, or its glyph takes no width (a point or mark: its share of the cluster's
        // box would be a gap, which poppler reads as a space inside the word).
        struct Character {
            quint32 code;
            double advance;
            bool layer;
        };
        std::vector<Character> shown;
        PdfFont& font = *run.shown.face->font;
        for (std::size_t c = from; c < to; ++c) {
            // Not the stand-in for a line break, nor a control character.
            if (text[starts[c]] == QChar(0x200B) || text[starts[c]].category() == QChar::Other_Control) continue;
            if (embedded) {
                const quint32 g = glyph_of(run.raw, text, starts, c);
                if (!g) continue;
                // The face's own advance, which readers take its width from.
                const double advance = run.raw.advancesForGlyphIndexes({g}, QRawFont::UseDesignMetrics).value(0).x();
                if (advance > 0)
                    if (const auto code = font.use(g, text_of(c))) {
                        shown.push_back({*code, advance, false});
                        continue;
                    }
            }
            const QStringView character = text_of(c);
            const std::u16string u16(reinterpret_cast<const char16_t*>(character.utf16()),
                                     std::size_t(character.size()));
            // The text layer's glyph is an em wide.
            if (const quint32 code = layer.code(u16)) shown.push_back({code, run.raw.pixelSize(), true});
        }
        if (shown.empty()) return;
        const double share = (right - left) / double(shown.size());
        const qsizetype before = *std::min_element(cluster.begin(), cluster.end());
        const double y = run.positions[cluster.front()].y();
        std::vector<Hidden> made;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const double x = run.right_to_left ? right - double(i + 1) * share : left + double(i) * share;
            made.push_back({before, shown[i].code, QPointF(x, y), shown[i].advance > 0 ? share / shown[i].advance : 1.0,
                            shown[i].layer});
        }
        auto at = std::upper_bound(run.hidden.begin(), run.hidden.end(), before,
                                   [](qsizetype b, const Hidden& h) { return b < h.before; });
        run.hidden.insert(at, made.begin(), made.end());
    }

    // The glyph of `run` with this id at this place; -1 when none is.
    static qsizetype find_glyph(const Run& run, quint32 glyph, const QPointF& at) {
        for (qsizetype k = 0; k < run.glyphs.size(); ++k)
            if (run.glyphs[k] == glyph && run.positions[k] == at) return k;
        return -1;
    }

    // The plain case: every glyph is the one its face's character map gives a character of the
    // text, in the order of the characters along each run, and every character has one. Sets
    // each glyph's character; false otherwise.
    static bool plain_map(const QString& text, const std::vector<qsizetype>& starts, std::vector<Run>& runs) {
        const std::size_t count = starts.size() - 1;
        std::vector<char> taken(count, 0);
        std::vector<quint32> mapped(count);
        const QRawFont* mapped_by = nullptr;
        for (Run& run : runs) {
            if (!mapped_by || *mapped_by != run.raw) {
                for (std::size_t c = 0; c < count; ++c) mapped[c] = glyph_of(run.raw, text, starts, c);
                mapped_by = &run.raw;
            }
            const qsizetype n = run.glyphs.size();
            run.chars.assign(std::size_t(n), 0);
            std::size_t next = 0;
            for (qsizetype k = 0; k < n; ++k) {
                const quint32 glyph = run.glyphs[k];
                while (next < count && (taken[next] || mapped[next] != glyph)) ++next;
                if (next == count || !glyph) return false;
                taken[next] = 1;
                run.chars[std::size_t(k)] = next++;
            }
        }
        return std::find(taken.begin(), taken.end(), 0) == taken.end();
    }

    void update_clip(const QPainterPath& logical, Qt::ClipOperation op) {
        const QPainterPath path = matrix.map(logical);
        switch (op) {
        case Qt::NoClip:
            clip_enabled = false;
            clips.clear();
            break;
        case Qt::ReplaceClip:
            clips.clear();
            clips.push_back(path);
            clip_enabled = true;
            break;
        case Qt::IntersectClip:
            clips.push_back(path);
            clip_enabled = true;
            break;
        }
    }

    void write_fonts() {
        if (layer_number) layer.write(*out, layer_number);
        for (auto& [key, face] : faces) {
            if (!face->number) continue;
            if (face->font->write(*out, face->number)) continue;
            // A face that could not be written: its shapes are lost, the document stays readable.
            out->put(face->number, "<< /Type /Font /Subtype /Type0 /BaseFont /Unknown /Encoding /Identity-H "
                                   "/DescendantFonts [<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Unknown "
                                   "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
                                   "/FontDescriptor << /Type /FontDescriptor /FontName /Unknown /Flags 32 "
                                   "/FontBBox [0 0 0 0] /ItalicAngle 0 /Ascent 0 /Descent 0 /CapHeight 0 "
                                   "/StemV 0 >> >>] >>");
        }
    }

    // A painter's state when it begins, which it does not send.
    void reset_state() {
        matrix = QTransform();
        pen = QPen();
        brush = QBrush();
        brush_origin = QPointF();
        opacity = 1;
        has_pen = simple_pen = true;
        cosmetic_pen = pen.isCosmetic();
        has_brush = needs_transform = false;
        clip_enabled = all_clipped = false;
        clips.clear();
    }
};

PdfEngine::PdfEngine(const QString& file_name) : QPaintEngine(features()), d(std::make_unique<Impl>(this)) {
    d->file = file_name;
}

PdfEngine::~PdfEngine() = default;

QString PdfEngine::file_name() const { return d->file; }
void PdfEngine::set_resolution(int dpi) {
    if (dpi > 0) d->dpi = dpi;
}
int PdfEngine::resolution() const { return d->dpi; }
void PdfEngine::set_creator(const QString& creator) { d->creator = creator; }
QString PdfEngine::creator() const { return d->creator; }
void PdfEngine::set_title(const QString& title) { d->title = title; }
QString PdfEngine::title() const { return d->title; }
void PdfEngine::set_page_layout(const QPageLayout& layout) { d->layout = layout; }
const QPageLayout& PdfEngine::page_layout() const { return d->layout; }
void PdfEngine::set_paper_points(const QSizeF& points) { d->paper_points = points; }
QSizeF PdfEngine::paper_points() const { return d->paper_points; }

int PdfEngine::metric(QPaintDevice::PaintDeviceMetric metric) const {
    switch (metric) {
    case QPaintDevice::PdmWidth: return d->layout.paintRectPixels(d->dpi).width();
    case QPaintDevice::PdmHeight: return d->layout.paintRectPixels(d->dpi).height();
    case QPaintDevice::PdmDpiX:
    case QPaintDevice::PdmDpiY: return d->dpi;
    case QPaintDevice::PdmPhysicalDpiX:
    case QPaintDevice::PdmPhysicalDpiY: return 1200;
    case QPaintDevice::PdmWidthMM: return qRound(d->layout.paintRect(QPageLayout::Millimeter).width());
    case QPaintDevice::PdmHeightMM: return qRound(d->layout.paintRect(QPageLayout::Millimeter).height());
    case QPaintDevice::PdmNumColors: return INT_MAX;
    case QPaintDevice::PdmDepth: return 32;
    case QPaintDevice::PdmDevicePixelRatio: return 1;
    case QPaintDevice::PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    default: return 0;
    }
}

bool PdfEngine::begin(QPaintDevice*) {
    d->out = std::make_unique<PdfOutput>();
    d->error.clear();
    if (!d->out->open(d->file.toStdString())) {
        d->error = d->out->error();
        d->out.reset();
        return false;
    }
    d->catalog = d->out->reserve();
    d->pages_root = d->out->reserve();
    d->info = d->out->reserve();
    d->opaque_state = d->out->reserve();
    d->out->put(d->opaque_state, "<< /Type /ExtGState /ca 1 /CA 1 /SMask /None >>");
    d->pages.clear();
    d->images.clear();
    d->textures.clear();
    d->patterns.clear();
    d->alphas.clear();
    d->recent_faces.clear();
    d->faces.clear();
    d->layer = TextLayerFont();
    d->layer_number = 0;
    d->glyph_pictures.clear();
    d->laid_texts.clear();
    d->seen_texts.clear();
    d->drawn_once = {};
    d->reset_state();
    d->start_page();
    setActive(true);
    return true;
}

bool PdfEngine::end() {
    if (!d->out) return false;
    d->finish_page();
    d->write_fonts();
    std::string kids = "<< /Type /Pages /Kids [";
    for (int n : d->pages) {
        append_int(kids, n);
        kids += "0 R ";
    }
    kids += "] /Count ";
    append_int(kids, static_cast<long long>(d->pages.size()));
    kids += ">>";
    d->out->put(d->pages_root, kids);
    std::string catalog = "<< /Type /Catalog /Pages ";
    append_int(catalog, d->pages_root);
    catalog += "0 R >>";
    d->out->put(d->catalog, catalog);
    std::string info =
        "<< /Creator " + text_string(d->creator) + " /Title " + text_string(d->title) + " /CreationDate (D:" +
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString() + "Z) >>";
    d->out->put(d->info, info);
    const bool ok = d->out->close(d->catalog, d->info);
    d->error = d->out->error();
    d->out.reset();
    d->laid_texts.clear();
    d->seen_texts.clear();
    d->drawn_once = {};
    d->faces.clear();
    d->recent_faces.clear();
    setActive(false);
    return ok;
}

QString PdfEngine::error_string() const { return QString::fromStdString(d->out ? d->out->error() : d->error); }

bool PdfEngine::new_page() {
    if (!isActive() || !d->out) return false;
    d->finish_page();
    d->start_page();
    return d->out->ok();
}

void PdfEngine::updateState(const QPaintEngineState& state) {
    QPaintEngine::DirtyFlags flags = state.state();
    if (flags & DirtyTransform) d->matrix = state.transform();
    if (flags & DirtyBrush) {
        d->brush = state.brush();
        d->has_brush = d->brush.style() != Qt::NoBrush;
    }
    if (flags & DirtyBrushOrigin) {
        d->brush_origin = state.brushOrigin();
        flags |= DirtyBrush;
    }
    if (flags & DirtyOpacity) {
        d->opacity = state.opacity();
        flags |= DirtyPen | DirtyBrush;
    }
    if (flags & (DirtyPen | DirtyOpacity)) {
        if (flags & DirtyPen) d->pen = state.pen();
        d->has_pen = d->pen.style() != Qt::NoPen;
        const bool was_simple = d->simple_pen, was_cosmetic = d->cosmetic_pen;
        d->cosmetic_pen = d->pen.isCosmetic();
        const QBrush& b = d->pen.brush();
        d->simple_pen = d->has_pen && b.style() == Qt::SolidPattern && b.isOpaque() && d->opacity == 1.0;
        if (was_simple != d->simple_pen || was_cosmetic != d->cosmetic_pen) flags |= DirtyTransform;
    }
    if (flags & DirtyClipPath) d->update_clip(state.clipPath(), state.clipOperation());
    if (flags & DirtyClipRegion) {
        QPainterPath path;
        for (const QRect& r : state.clipRegion()) path.addRect(r);
        d->update_clip(path, state.clipOperation());
        flags |= DirtyClipPath;
    }
    if (flags & DirtyClipEnabled) {
        d->clip_enabled = state.isClipEnabled();
        flags |= DirtyClipPath;
    }
    if (flags & DirtyHints) flags |= DirtyBrush;
    d->setup(flags);
}

void PdfEngine::drawPath(const QPainterPath& path) { d->draw_path(path, true); }

void PdfEngine::drawRects(const QRectF* rects, int count) { d->draw_rects(rects, count); }

void PdfEngine::drawRects(const QRect* rects, int count) {
    for (int i = 0; i < count;) {
        QRectF part[64];
        int n = 0;
        for (; n < 64 && i < count; ++n, ++i) part[n] = QRectF(rects[i]);
        d->draw_rects(part, n);
    }
}

namespace {

// Lines as one path of open segments.
template <typename Line> QPainterPath lines_path(const Line* lines, int count) {
    QPainterPath p;
    for (int i = 0; i < count; ++i) {
        p.moveTo(lines[i].p1());
        p.lineTo(lines[i].p2());
    }
    return p;
}

// A point is a line too short to see, so that caps and the pen's width give its dot.
template <typename Point> QPainterPath points_path(const Point* points, int count) {
    QPainterPath p;
    for (int i = 0; i < count; ++i) {
        p.moveTo(points[i]);
        p.lineTo(QPointF(points[i]) + QPointF(0, 0.001));
    }
    return p;
}

// A polygon, closed unless it is a polyline.
template <typename Point>
QPainterPath polygon_path(const Point* points, int count, QPaintEngine::PolygonDrawMode mode) {
    QPainterPath p;
    p.setFillRule(mode == QPaintEngine::OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
    p.moveTo(points[0]);
    for (int i = 1; i < count; ++i) p.lineTo(points[i]);
    if (mode != QPaintEngine::PolylineMode) p.closeSubpath();
    return p;
}

} // namespace

void PdfEngine::drawLines(const QLineF* lines, int count) {
    if (lines && count > 0) d->draw_path(lines_path(lines, count), false);
}

void PdfEngine::drawLines(const QLine* lines, int count) {
    if (lines && count > 0) d->draw_path(lines_path(lines, count), false);
}

void PdfEngine::drawPoints(const QPointF* points, int count) {
    if (points && count > 0) d->draw_path(points_path(points, count), false);
}

void PdfEngine::drawPoints(const QPoint* points, int count) {
    if (points && count > 0) d->draw_path(points_path(points, count), false);
}

void PdfEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) {
    if (points && count > 0) d->draw_path(polygon_path(points, count, mode), mode != PolylineMode);
}

void PdfEngine::drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) {
    if (points && count > 0) d->draw_path(polygon_path(points, count, mode), mode != PolylineMode);
}

void PdfEngine::drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) {
    d->draw_image(rect, pixmap.toImage(), source);
}

void PdfEngine::drawImage(const QRectF& rect, const QImage& image, const QRectF& source, Qt::ImageConversionFlags) {
    d->draw_image(rect, image, source);
}

void PdfEngine::drawTextItem(const QPointF& p, const QTextItem& item) { d->draw_text(p, item); }

QPaintEngine::Type PdfEngine::type() const { return QPaintEngine::User; }

} // namespace platform::pdf
