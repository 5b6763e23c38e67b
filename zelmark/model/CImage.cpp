/*
 * Keeps a picture as encoded bytes, decodes it when needed and draws it into the box spanned by
 * four corner points. The data runs from encoded_bytes through source_picture() to
 * effected_source(), which applies threshold, mirror and flip, and on to blit_visible, which
 * turns, stretches and clips. While source_pending_ is set, source_ does not yet hold the picture,
 * so readers go through source_picture(). bytes_of_source_ tells whether encoded_bytes belong to
 * the current source and may be saved as they are. After copy_from, load_picture must run before
 * the copied picture shows.
 */
#include "zelmark/model/CImage.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <QPainter>
#include <QTransform>

#include "platform/archive/TypedCopy.h"
#include "platform/errors/Allocate.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CRgn.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/LoadLimits.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/model/PointFields.h"
#include "zelmark/model/ShapeHelpers.h"

namespace zelmark {

using platform::CDC;
using platform::CPoint;
using platform::CxImage;

IMPLEMENT_SERIAL(CImage, CDrawBase, 0x80000001u)

namespace {

using model_detail::near_quarter_turn;

// The sides are tested before they are multiplied, so huge or negative values do not reach the
// product.
bool paintable(long long w, long long h) {
    return w > 0 && h > 0 && w <= CImage::kMaxDisplaySide && h <= CImage::kMaxDisplaySide &&
           w * h <= CImage::kMaxDisplayPixels;
}

int to_dots(long long v, double zoom, int dpi) {
    return units::trunc(units::view_to_dots(static_cast<double>(v), zoom, dpi));
}

// The size a PNG's header gives (signature, then the IHDR chunk first), or false.
bool png_size(const std::vector<std::uint8_t>& b, int* width, int* height) {
    static constexpr std::uint8_t kHead[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                             0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // 33 bytes are the 8-byte signature and the whole IHDR chunk of 25. Nothing behind the size is
    // looked at, so true does not promise that the picture decodes.
    if (b.size() < 33 || !std::equal(std::begin(kHead), std::end(kHead), b.begin())) return false;
    // PNG numbers have the high byte first: 00 00 01 2C is 300.
    auto be32 = [&](std::size_t at) {
        return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
    };
    const std::uint32_t w = be32(16), h = be32(20);
    // The sizes are unsigned in the file but are handed out as int, hence the upper bound.
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
    *width = static_cast<int>(w), *height = static_cast<int>(h);
    return true;
}

// What a shown picture is made from: the source's pixels, the shown size in pixels, the
// transform from source to shown pixels and the key colour.
struct ShownKey {
    // QImage::cacheKey() of the source, which changes when its pixels are altered.
    qint64 source = 0;
    int width = 0, height = 0;
    qreal m11 = 0, m12 = 0, m21 = 0, m22 = 0, dx = 0, dy = 0;
    QRgb key = 0;
    // The transform values are compared exactly, so the slightest difference counts as another
    // picture.
    bool operator==(const ShownKey&) const = default;
};

// The pictures last shown: pictures of one source shown alike are one image, so a print holds
// them once and draws them as one image object.
class ShownPictures {
public:
    QImage find(const ShownKey& key) {
        std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (!(it->first == key)) continue;
            // Moves the hit to the front and shifts the ones before it back by one: a, b, c with a
            // hit on c becomes c, a, b. The back is therefore the entry unused for longest.
            std::rotate(entries_.begin(), it, it + 1); // the latest first
            return entries_.front().second;
        }
        // A null image means a miss.
        return {};
    }

    void add(const ShownKey& key, const QImage& shown) {
        const qsizetype bytes = shown.sizeInBytes();
        // One picture may take at most a quarter of the store, 4 MiB. At four bytes a pixel, 1000
        // by 1000 is kept and 1200 by 1000 is not.
        if (bytes > kMaxBytes / 4) return;
        std::lock_guard lock(mutex_);
        entries_.insert(entries_.begin(), {key, shown});
        held_ += bytes;
        // Drops from the back, the longest unused. A single entry is within both limits, so the
        // one just added stays.
        while (entries_.size() > kMaxEntries || held_ > kMaxBytes) {
            held_ -= entries_.back().second.sizeInBytes();
            entries_.pop_back();
        }
    }

private:
    static constexpr std::size_t kMaxEntries = 32;
    static constexpr qsizetype kMaxBytes = 16 << 20;
    std::mutex mutex_;
    std::vector<std::pair<ShownKey, QImage>> entries_;
    qsizetype held_ = 0;
};

// Created at first use and not deleted, so it is still there for pictures drawn while the program
// shuts down.
ShownPictures& shown_pictures() {
    static auto* pictures = new ShownPictures;
    return *pictures;
}

// The picture PNG bytes decode to, shared with the other pictures of equal bytes.
std::shared_ptr<const CxImage> decode_shared(const CImage::Bytes& bytes, std::uint32_t code) {
    return platform::on_bad_alloc(code, [&] { return CxImage::DecodeShared(bytes, platform::CXIMAGE_FORMAT_PNG); });
}

} // namespace

CImage::CImage() {
    // Runs before the kind and the version are set, so that these two values stand.
    reset_defaults();
    kind = kImage;
    image_version = 1;
}

CImage::~CImage() = default;

void CImage::Serialize(platform::CArchive& ar) {
    CDrawBase::Serialize(ar);
    // The picture is written as PNG bytes with their count: the bytes it was read from or encoded
    // to when they are PNG, else encoded afresh.
    std::vector<std::uint8_t> png;
    const std::vector<std::uint8_t>* out = &png;
    if (ar.IsStoring()) {
        int w = 0, h = 0;
        // The kept bytes can be saved unchanged when they encode the current source and it is
        // either still undecoded or decoded to a valid picture. This spares a decode and a new
        // encoding.
        const bool bytes_of_source =
            bytes_of_source_ && encoded_bytes && (source_pending_ || (source_ && source_->IsValid()));
        // The source may have been read from bytes of another format, which must not be written as
        // PNG. With no valid source at all, the count is 0 and no bytes follow.
        if (bytes_of_source && png_size(*encoded_bytes, &w, &h)) out = encoded_bytes.get();
        else if (const CxImage* source = source_picture(); source && source->IsValid())
            source->Encode(png, platform::CXIMAGE_FORMAT_PNG);
    }
    // On loading this is only a start value, which the count read below replaces.
    std::uint32_t n = static_cast<std::uint32_t>(out->size());
    ar.fields(platform::record_head(RUNTIME_CLASS(CImage), image_version), n, picture_loaded, point(display_size),
              mirror, flip, size_mode, keep_proportion, black_white, threshold_level, points(corners));
    if (ar.IsStoring()) {
        encoded_size = static_cast<int>(n);
        ar.Write(out->data(), out->size());
        return;
    }
    // From here on the object is loading. The values are checked before the size and effect code
    // can use them.
    check_loaded_points(ar, corners, 4);
    limits::check_length(ar, display_size.x, limits::kMaxReferenceScale);
    limits::check_length(ar, display_size.y, limits::kMaxReferenceScale);
    limits::check(ar, threshold_level, 0, 255);
    // The byte count comes from the file: it must fit in what is left of it.
    ar.CheckCount(n, 1);
    // Must stay behind CheckCount: n is a 32-bit number from the file, and a damaged one could ask
    // for up to 4 GB here.
    auto bytes = platform::on_bad_alloc(0xE8000403u, [n] { return std::make_shared<std::vector<std::uint8_t>>(n); });
    ar.Read(bytes->data(), n);
    // The bytes read decode to the source picture: they are its encoding. PNG bytes are decoded
    // when the picture is first needed (drawn, measured, edited); others now.
    encoded_bytes = CxImage::ShareBytes(std::move(bytes));
    encoded_size = static_cast<int>(n);
    borrowed = 0;
    int w = 0, h = 0;
    if (png_size(*encoded_bytes, &w, &h)) {
        // The old source must go along with the old bytes, or it would still be shown for the new
        // ones.
        source_.reset();
        source_pending_ = true;
        bytes_of_source_ = true;
        ++generation_;
        if (has_work()) display_picture().Destroy();
        // Takes the size from the header alone, so loading a document does not decode its PNG
        // pictures.
        source_size = CPoint(units::trunc(w * reference_scale), units::trunc(h * reference_scale));
        return;
    }
    source_ = decode_shared(encoded_bytes, 0xE8000404u);
    source_pending_ = false;
    bytes_of_source_ = true;
    source_size = CPoint(units::trunc(source_->GetWidth() * reference_scale),
                         units::trunc(source_->GetHeight() * reference_scale));
    // Runs last, since it works on the source and the flags set above.
    apply_effects();
}

const CxImage* CImage::source_picture() const {
    if (source_pending_) {
        // Cleared before decoding, so a decode that throws is not repeated by each later call;
        // source_ then stays empty.
        source_pending_ = false;
        source_ = decode_shared(encoded_bytes, 0xE8000404u);
    }
    return source_.get();
}

void CImage::set_source_picture(std::unique_ptr<CxImage> picture) {
    source_ = std::move(picture);
    // Must be cleared before encode_picture, which calls source_picture(): with the flag still
    // set, the old bytes would be decoded over the new picture. The display picture is not rebuilt
    // here.
    source_pending_ = false;
    encode_picture();
}

int CImage::encode_picture() {
    const CxImage* source = source_picture();
    // Without a source the kept bytes stay as they are.
    if (!source) return 0;
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    const bool ok = source->Encode(*bytes, platform::CXIMAGE_FORMAT_PNG);
    // The length is read before the bytes are moved away in the next statement.
    encoded_size = static_cast<int>(bytes->size());
    encoded_bytes = CxImage::ShareBytes(std::move(bytes));
    bytes_of_source_ = true;
    borrowed = 0;
    return ok ? 1 : 0;
}

void CImage::load_picture() {
    // Kept bytes win over the path. The file is read only when there are none, and its picture is
    // encoded at once, so the next load no longer needs the file.
    if (encoded_bytes && !encoded_bytes->empty()) {
        source_ = decode_shared(encoded_bytes, 0xE8000405u);
        source_pending_ = false;
        bytes_of_source_ = true;
    } else if (!path.empty()) {
        source_ = platform::allocate<CxImage>(0xE8000406u, path, CxImage::GetTypeIdFromPath(path));
        source_pending_ = false;
        encode_picture();
    }
    // Also runs when there were neither bytes nor a path, and then rebuilds from whatever source
    // is held.
    apply_effects();
}

void CImage::rebuild_working_picture() {
    // Raised first, so an effect copy made before this call no longer matches its key in
    // effected_source.
    ++generation_;
    // Without a source the display picture is left empty, which apply_effects relies on to stop.
    display_picture().Destroy();
    const CxImage* source = source_picture();
    if (!source) return;
    display_picture() = *source;
    // The scaled size is cut to whole units: 101 pixels at a scale of 0.5 give 50.
    source_size =
        CPoint(units::trunc(source->GetWidth() * reference_scale), units::trunc(source->GetHeight() * reference_scale));
}

void CImage::apply_effects() {
    rebuild_working_picture();
    if (!display_picture().IsValid()) return;
    // Threshold, mirror and flip as drawing has them: at the source's size and not turned, the
    // display picture shares the drawn picture's pixels.
    display_picture() = effected_source();
    // Comes after the effects, so that threshold and mirroring work on the source's own pixels,
    // not on resampled or turned ones.
    size_and_turn(display_picture(), display_size);
}

void CImage::size_and_turn(CxImage& picture, CPoint size) const {
    if (!picture.IsValid()) return;
    // A size outside the limits skips the resampling, and the picture keeps its own size.
    if (paintable(size.x, size.y)) picture.Resample(size.x, size.y, 1);
    if (!std::isfinite(angle)) return;
    const double deg = turn_degrees();
    if (deg != 0.0) picture.Rotate2(static_cast<float>(deg), 2, 1, qRgb(0xFF, 0xFF, 0xFE), true, false);
}

// The angle alone cannot tell a direction from its opposite, so corners 0 and 1 decide. With
// corner 0 at (100, 100) and corner 1 at (0, 0) the angle is 45 degrees and the turn is 45 + 180 =
// 225.
double CImage::turn_degrees() const {
    double deg = angle * 180.0 / units::kPiF;
    const CPoint c0 = corners[0], c1 = corners[1];
    const long long dx = std::llabs(static_cast<long long>(c0.x) - c1.x);
    // A picture turned upside down has an angle near 0, just as an upright one does; only the
    // order of the corners shows the half turn.
    if (std::fabs(angle) < 0.001 && c0.x > c1.x) {
        deg = 180;
    } else if (angle != 0.0) {
        // An upright edge may be off by one unit after coordinates are cut, so a difference below
        // 2 counts as vertical.
        if (dx < 2 && c0.y > c1.y) deg = -90;
        else if (dx < 2 && c0.y < c1.y) deg = 90;
        else if (c0.x > c1.x) deg += 180;
    }
    return deg;
}

void CImage::get_picture_size(platform::CSize* out) const {
    // Decodes a waiting picture. The size is that of the source, before effects and display size.
    const CxImage* source = source_picture();
    *out = source ? platform::CSize(source->GetWidth(), source->GetHeight()) : platform::CSize(0, 0);
}

// Moves corner 0 to (x, y) and rebuilds the others from display_size and the angle. The old
// corners are read for the direction first, so they must not be overwritten before that.
void CImage::place_corners(int x, int y) {
    double w = static_cast<float>(display_size.x), h = static_cast<float>(display_size.y);
    const double a = -angle;
    if (!near_quarter_turn(angle, 0.001)) {
        // The angle is the same for opposite directions, so a picture whose corner 1 lies left of
        // corner 0 gets both sides negated.
        if (static_cast<long long>(corners[0].x) - corners[1].x > 1) w = -w, h = -h;
        const double c = std::cos(a), s = std::sin(a);
        const CPoint n0(x, y);
        // At angle 0, a picture of 80 by 40 placed at (10, 20) gets corner 1 at (90, 20), corner 3
        // at (10, 60) and corner 2 at (90, 60).
        const CPoint n1(units::trunc(n0.x + w * c), units::trunc(n0.y - w * s));
        const CPoint n3(units::trunc(n0.x + h * s), units::trunc(n0.y + h * c));
        const CPoint n2(units::trunc(n3.x + w * c), units::trunc(n1.y + h * c));
        corners[0] = n0, corners[1] = n1, corners[2] = n2, corners[3] = n3;
    } else {
        // Near a quarter turn the corners are set without sine and cosine, so the edges stay
        // exactly upright. Pointing down, 80 by 40 at (10, 20) gives corner 1 at (10, 100) and
        // corner 3 at (-30, 20).
        const bool down = corners[0].y <= corners[1].y;
        corners[0] = CPoint(x, y);
        corners[1] = down ? CPoint(x, units::trunc(y + w)) : CPoint(x, units::trunc(y - w));
        corners[3] = down ? CPoint(units::trunc(x - h), y) : CPoint(units::trunc(x + h), y);
        corners[2] = CPoint(corners[3].x, corners[1].y);
    }
}

// Derives the angle from the edge between corners 0 and 1, always within a quarter turn of 0.
// turn_degrees() recovers the full direction from the corners.
double CImage::update_angle() {
    const long long dx = static_cast<long long>(corners[0].x) - corners[1].x;
    const long long dy = static_cast<long long>(corners[0].y) - corners[1].y;
    // An upright edge would divide by zero. Two corners at the same point give 0.
    if (dx == 0) angle = dy > 0 ? M_PI_2 : (dy < 0 ? -M_PI_2 : 0.0);
    else angle = std::atan(static_cast<double>(dy) / static_cast<double>(dx));
    return angle;
}

void CImage::corners_at(CPoint (&out)[4], double zoom, CPoint offset) const {
    // The offset is subtracted after scaling, so it is in zoomed units.
    for (int i = 0; i < 4; ++i) out[i] = scaled(corners[i], zoom) - offset;
}

double CImage::get_scaled_width(double zoom) const {
    // Measures between corners that are already scaled, the same distance that paint cuts to whole
    // units for the display size.
    return units::distance32(scaled(corners[0], zoom), scaled(corners[1], zoom));
}

double CImage::get_scaled_height(double zoom) const {
    return units::distance32(scaled(corners[0], zoom), scaled(corners[3], zoom));
}

const CxImage& CImage::effected_source() const {
    const CxImage* source = source_picture();
    // Without effects the source picture is drawn as it is: nothing to keep.
    if (!black_white && !mirror && !flip) {
        // Lets the function return a reference even without a source; callers test IsValid().
        static const CxImage none;
        return source ? *source : none;
    }
    Work& w = work_as<Work>();
    // The source pointer alone is not enough, as a new picture may get the address of a freed one;
    // the generation tells them apart.
    const DrawnKey key{mirror, flip, black_white, threshold_level, source, generation_};
    if (!w.drawn_valid || !(key == w.drawn_key)) {
        // The effects change pixels, so they work on a copy. The source must stay untouched for
        // saving and for switching an effect off again.
        w.drawn_picture = key.source ? *key.source : CxImage();
        if (w.drawn_picture.IsValid()) {
            // The threshold comes first, then the mirror, then the flip. The result is kept until
            // the key changes, so repeated drawing does not redo this work.
            if (black_white) w.drawn_picture.ThresholdMe(threshold_level);
            if (mirror) w.drawn_picture.Mirror(false, true);
            if (flip) w.drawn_picture.Flip(false, true);
        }
        w.drawn_key = key;
        w.drawn_valid = true;
    }
    return w.drawn_picture;
}

// Draws src without its key-coloured pixels by means of a one-bit mask. For a key pixel the mask
// is 1, the colour copy turns to 0 and the target keeps its own value. For any other pixel the
// mask is 0, the target is cleared and the colour is put in.
void CImage::transparent_blit(CDC* target, int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs,
                              platform::COLORREF key) {
    CDC colour_dc, mask_dc;
    colour_dc.CreateCompatibleDC(target);
    mask_dc.CreateCompatibleDC(target);
    platform::CBitmap colour, mask;
    colour.CreateCompatibleBitmap(target, w, h);
    mask.CreateBitmap(w, h, 1, 1);
    platform::CBitmap* old_colour = colour_dc.SelectObject(&colour);
    platform::CBitmap* old_mask = mask_dc.SelectObject(&mask);
    if (ws != w || hs != h) colour_dc.StretchBlt(0, 0, w, h, src, xs, ys, ws, hs, platform::SRCCOPY);
    else colour_dc.BitBlt(0, 0, w, h, src, xs, ys, platform::SRCCOPY);
    // Copying colour to a one-bit bitmap sets the pixels that equal the source's background
    // colour, so this must come before the mask copy.
    colour_dc.SetBkColor(key);
    mask_dc.BitBlt(0, 0, w, h, &colour_dc, 0, 0, platform::SRCCOPY);
    // In the other direction a mask bit of 1 takes the background colour and 0 the text colour.
    // Black and white here blank the key pixels and keep the rest.
    colour_dc.SetBkColor(0);
    colour_dc.SetTextColor(0xFFFFFF);
    colour_dc.BitBlt(0, 0, w, h, &mask_dc, 0, 0, platform::SRCAND);
    // The opposite colours on the target clear the places the picture will fill. They stay set on
    // the target afterwards.
    target->SetBkColor(0xFFFFFF);
    target->SetTextColor(0);
    target->BitBlt(x, y, w, h, &mask_dc, 0, 0, platform::SRCAND);
    target->BitBlt(x, y, w, h, &colour_dc, 0, 0, platform::SRCPAINT);
    // The bitmaps are destroyed before the contexts because they are declared later, so they are
    // selected out first.
    colour_dc.SelectObject(old_colour);
    mask_dc.SelectObject(old_mask);
}

void CImage::blit_visible(CDC* dc, const CxImage& picture, double turn, int x, int y, int w, int h,
                          CPoint display) const {
    // The positive sizes checked here are divisors further down, and a turn that is not finite
    // would spoil the transform.
    if (!picture.IsValid() || w <= 0 || h <= 0 || display.x <= 0 || display.y <= 0 || !std::isfinite(turn)) return;
    // Only the part of the box the context shows is drawn, in the device's pixels.
    platform::CRect visible;
    dc->GetClipBox(&visible);
    // Worked out in 64 bits, since x + w may exceed int at a large zoom.
    const long long left = std::max<long long>(x, visible.left), top = std::max<long long>(y, visible.top);
    const long long right = std::min<long long>(static_cast<long long>(x) + w, visible.right);
    const long long bottom = std::min<long long>(static_cast<long long>(y) + h, visible.bottom);
    if (right <= left || bottom <= top) return;
    const platform::CRect part(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                               static_cast<int>(bottom));
    platform::CRect pixels = part;
    dc->LPtoDP(&pixels);
    // A mapping that flips an axis gives a rectangle with swapped edges, and its width or height
    // would be negative.
    pixels.NormalizeRect();
    const int pw = pixels.Width(), ph = pixels.Height();
    if (pw <= 0 || ph <= 0) return;
    // The picture at the display size, turned within its bounding box, stretched to the box, and
    // the box's part moved to the origin in device pixels.
    const QImage& source = picture.image();
    const double sw = source.width(), sh = source.height();
    double rw = display.x, rh = display.y;
    // Brings the turn into 0 to 90 to see whether it is a multiple of a quarter turn: -30 becomes
    // 330 and then 60. The tolerance absorbs noise from the angle conversion.
    const double quarter = std::fmod(std::fmod(turn, 360.0) + 360.0, 90.0);
    if (quarter > 1e-4 && quarter < 90.0 - 1e-4) {
        const double a = turn * M_PI / 180.0, c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
        // The size of the box around the turned picture: 100 by 50 at 30 degrees needs 112 by 94.
        // The small amount subtracted keeps noise from pushing a whole number up by one.
        rw = std::ceil(display.x * c + display.y * s - 1e-6);
        rh = std::ceil(display.x * s + display.y * c - 1e-6);
    } else if (std::fabs(std::fmod(std::fmod(turn, 180.0) + 180.0, 180.0) - 90.0) < 1e-4) {
        std::swap(rw, rh);
    }
    // Qt applies the last call to a point first, so read this from the bottom: source pixels go to
    // the display size, are centred, turned, moved into the bounding box, stretched to w by h,
    // shifted to the visible part and scaled to device pixels.
    QTransform t;
    t.scale(pw / static_cast<double>(part.Width()), ph / static_cast<double>(part.Height()));
    t.translate(x - part.left, y - part.top);
    t.scale(w / rw, h / rh);
    t.translate(rw / 2, rh / 2);
    t.rotate(turn);
    t.translate(-display.x / 2.0, -display.y / 2.0);
    t.scale(display.x / sw, display.y / sh);
    // A COLORREF has red in its lowest byte, so the parts are taken out one by one. qRgb adds full
    // opacity, as the comparison below needs.
    const QRgb key = qRgb(int(key_color & 0xFF), int((key_color >> 8) & 0xFF), int((key_color >> 16) & 0xFF));
    // The place on the page is not part of the key, so equal pictures at different places share
    // one image.
    const ShownKey shown_key{source.cacheKey(), pw, ph, t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy(), key};
    if (QImage shown = shown_pictures().find(shown_key); !shown.isNull()) {
        dc->DrawImage(part.left, part.top, part.Width(), part.Height(), shown);
        return;
    }
    QImage shown(pw, ph, QImage::Format_ARGB32);
    // Pixels the turned picture does not cover keep the key colour and are dropped by the loop
    // below.
    shown.fill(key);
    {
        QPainter p(&shown);
        // Smoothing would mix the key colour with its neighbours, and the mixed pixels would no
        // longer equal the key and would show as a fringe.
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setTransform(t);
        p.drawImage(QPointF(0, 0), source);
    }
    // The key colour is left out.
    for (int row = 0; row < ph; ++row) {
        auto* line = reinterpret_cast<QRgb*>(shown.scanLine(row));
        // 0 is fully transparent. Pixels of the picture itself that have the key colour vanish
        // too.
        for (int col = 0; col < pw; ++col)
            if (line[col] == key) line[col] = 0;
    }
    shown_pictures().add(shown_key, shown);
    dc->DrawImage(part.left, part.top, part.Width(), part.Height(), shown);
}

void CImage::draw(const CDrawContext& ctx) const {
    if (deleted) return;
    paint(ctx);
    // Marks are drawn after the picture, so they lie on top of it.
    if (selected && ctx.marks) draw_marks(ctx);
}

void CImage::draw_at(const CDrawContext& ctx) const {
    if (deleted) return;
    paint(ctx);
    if (selected && ctx.marks) draw_marks_at(ctx);
}

// Leaves out the selection marks, even for a selected picture.
void CImage::draw_print(const CDrawContext& ctx) const {
    if (deleted) return;
    paint(ctx);
}

void CImage::paint(const CDrawContext& ctx) const {
    const CxImage& picture = effected_source();
    CPoint c[4];
    corners_at(c, ctx.scale, CPoint());
    // The display size stays in zoomed view units even for a device with a resolution.
    // blit_visible needs it only for the proportions, as it stretches the result to w by h.
    const CPoint display(units::trunc(units::distance32(c[0], c[1])), units::trunc(units::distance32(c[0], c[3])));
    const platform::CRect b = bounds_at(ctx.scale);
    const CPoint top_left = ctx.to_device(b.TopLeft());
    int w = b.Width(), h = b.Height();
    // A dpi of 0 means that the box is already in the units to draw in.
    if (ctx.dpi != 0) w = to_dots(w, ctx.scale, ctx.dpi), h = to_dots(h, ctx.scale, ctx.dpi);
    blit_visible(ctx.dc, picture, turn_degrees(), top_left.x, top_left.y, w, h, display);
}

platform::CRect CImage::bounds_at(double zoom) const {
    CPoint c[4];
    corners_at(c, zoom, CPoint());
    // After a turn any of the corners can be the outermost one, so all four are compared.
    return platform::CRect(std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
                           std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y}));
}

void CImage::get_bounds(platform::CRect* out, double zoom, int) { *out = bounds_at(zoom); }

std::unique_ptr<platform::CRgn> CImage::create_region(double zoom) {
    std::unique_ptr<platform::CRgn> rgn;
    // A failure inside shows the error box and leaves rgn null, so the caller must expect no
    // region. It is handed over only after the polygon has been made.
    CGlobal::guard(0x402, [&] {
        auto r = platform::allocate<platform::CRgn>(0xE8000402u);
        CPoint c[4];
        corners_at(c, zoom, CPoint());
        r->CreatePolygonRgn(c, 4, platform::ALTERNATE);
        rgn = std::move(r);
    });
    return rgn;
}

void CImage::set_rotation_center(int mode, int x, int y) {
    rotation_center_mode = mode;
    // Any other mode ignores x and y and takes the centre from the corners.
    if (mode == 0) rotation_center = CPoint(x, y);
    else units::clockwise_box_centre(corners, mode, &rotation_center);
}

// Finds the handle under p and sets the matching cursor. Even positions are corners and odd ones
// the middles of the sides, counted from corner 0, so i + k selects the cursor for a turned
// picture.
int CImage::hit_test_handle(CPoint p, double zoom, int* position, CViewServices& view) {
    CPoint c[4];
    corners_at(c, zoom, CPoint());
    const CPoint pos[8] = {c[0], units::middle(c[0], c[1]), c[1], units::middle(c[1], c[2]),
                           c[2], units::middle(c[2], c[3]), c[3], units::middle(c[3], c[0])};
    middle_point() = units::middle(c[0], c[2]);
    int k;
    if (!near_quarter_turn(angle, 0.01)) {
        // The direction from the centre to the middle of the first side gives the quarter q. Each
        // test includes one of its borders, so a direction falls into exactly one quarter.
        const CPoint m = middle_point(), t = pos[1];
        int q = 0;
        double a = angle;
        if (m.x <= t.x && t.y < m.y) q = 0;
        if (m.x < t.x && m.y <= t.y) q = 1, a = angle + units::kHalfPiF;
        if (t.x <= m.x && m.y < t.y) q = 2;
        if (t.x < m.x && t.y <= m.y) q = 3, a = angle + units::kHalfPiF;
        // Each quarter is two cursor steps, refined by sections of 30 degrees. Unturned, k is 0;
        // at 45 degrees the quotient is 1.5 and k is 1; at 135 degrees it is 2 + 1.5, cut to 3.
        k = units::trunc(2 * q + a / units::kSixthPiF);
    } else {
        k = corners[1].y < corners[0].y ? 6 : 2;
    }
    const bool select = view.edit_mode() == 0;
    // Tested before the other handles, so the rotation centre wins where they overlap.
    if (!select && rotation_handle_flag && view.second_flag() && units::in_handle_box(p, scaled(rotation_center, zoom)))
        return kRotationCentre;
    for (int i = 0; i < 8; ++i) {
        if (!units::in_handle_box(p, pos[i])) continue;
        // Outside edit mode 0 the corners turn the picture, and this holds even when size_mode
        // forbids resizing.
        if (!select && i % 2 == 0) {
            set_handle_cursor(view, 10);
            return kRotateCorner;
        }
        if (size_mode == 0) continue;
        if (i % 2 == 1 && keep_proportion) return kNoHandle;
        // The double remainder keeps the index within 0 to 7 even for a negative k.
        set_handle_cursor(view, CMark::ids[((i + k) % 8 + 8) % 8]);
        // Written for resize handles only, and the caller may pass null.
        if (position) *position = i;
        return kResizeHandle;
    }
    return kNoHandle;
}

void CImage::draw_marks(const CDrawContext& ctx) const {
    CDC* dc = ctx.dc;
    CPoint c[4];
    for (int i = 0; i < 4; ++i) c[i] = ctx.to_device(scaled(corners[i], ctx.scale));
    CPoint centre = rotation_center;
    // Worked out into a local, as drawing must not change the stored centre.
    if (rotation_center_mode != 0) units::clockwise_box_centre(corners, rotation_center_mode, &centre);
    const CPoint rc = ctx.to_device(scaled(centre, ctx.scale));
    const CPoint poly[5] = {c[0], c[1], c[2], c[3], c[0]};
    const CPoint mids[4] = {units::middle(c[0], c[1]), units::middle(c[1], c[2]), units::middle(c[2], c[3]),
                            units::middle(c[3], c[0])};
    const int f = handle_color_flag;
    // hit_test_handle offers no resizing in size mode 0, and the marks show that with another
    // style.
    const bool inactive = !picture_loaded || size_mode == 0;
    CMark::draw_outline(dc, poly, 5, f);
    if (ctx.view_services().edit_mode() == 0) {
        const int corner_style = inactive ? 1 : 0;
        // With fixed proportions the side handles do not react, so they get the inactive style
        // while the corners keep theirs.
        const int mid_style = inactive || keep_proportion ? 1 : 0;
        for (const CPoint& p : c) CMark::draw_square_mark(dc, p.x, p.y, corner_style, f);
        for (const CPoint& p : mids) CMark::draw_square_mark(dc, p.x, p.y, mid_style, f);
        CMark::draw_square_mark(dc, rc.x, rc.y, inactive ? 3 : 2, f);
    } else {
        // Round corners stand for turning, matching the corner test in hit_test_handle.
        for (const CPoint& p : c) CMark::draw_round_mark(dc, p.x, p.y, 0, f);
        for (const CPoint& p : mids) CMark::draw_square_mark(dc, p.x, p.y, inactive || keep_proportion ? 1 : 0, f);
        CMark::draw_round_mark(dc, rc.x, rc.y, 2, f);
    }
}

void CImage::draw_marks_at(const CDrawContext& ctx) const {
    CDC* dc = ctx.dc;
    CPoint c[4];
    for (int i = 0; i < 4; ++i) c[i] = ctx.to_device(scaled(corners[i], ctx.scale));
    const CPoint poly[5] = {c[0], c[1], c[2], c[3], c[0]};
    const CPoint mids[4] = {units::middle(c[0], c[1]), units::middle(c[1], c[2]), units::middle(c[2], c[3]),
                            units::middle(c[3], c[0])};
    // This variant uses a fixed colour flag of 1 and does not look at size_mode or
    // keep_proportion.
    CMark::draw_outline(dc, poly, 5, 1);
    if (ctx.view_services().edit_mode() == 0) {
        const int first = picture_loaded ? 2 : 3, rest = picture_loaded ? 0 : 1;
        // Corner 0 is set apart by its own style here, in place of a mark for the rotation centre.
        for (int i = 0; i < 4; ++i) CMark::draw_square_mark(dc, c[i].x, c[i].y, i == 0 ? first : rest, 1);
        for (const CPoint& p : mids) CMark::draw_square_mark(dc, p.x, p.y, rest, 1);
    } else {
        for (int i = 0; i < 4; ++i) CMark::draw_round_mark(dc, c[i].x, c[i].y, i == 0 ? 2 : 0, 1);
        for (const CPoint& p : mids) CMark::draw_square_mark(dc, p.x, p.y, picture_loaded ? 0 : 1, 1);
    }
}

void CImage::copy_from(const CDrawBase* source) {
    CDrawBase::copy_from(source);
    if (!source) return;
    const CImage* s = &platform::kind_cast<CImage>(*source, 0xE4000259u);
    // A waiting picture must be decoded before encoded_bytes is replaced, or the copied bytes
    // would be decoded in its place.
    source_picture(); // the picture shown so far stays until the copied bytes are loaded
    display_size = s->display_size;
    encoded_size = s->encoded_size;
    std::copy(std::begin(s->corners), std::end(s->corners), std::begin(corners));
    path = s->path;
    encoded_bytes = s->encoded_bytes;
    // The new bytes do not belong to the source still held, so saving before load_picture encodes
    // that source instead of writing them.
    bytes_of_source_ = false;
    borrowed = 1;
    picture_loaded = s->picture_loaded;
    flip = s->flip;
    mirror = s->mirror;
    size_mode = s->size_mode;
    keep_proportion = s->keep_proportion;
    black_white = s->black_white;
    threshold_level = s->threshold_level;
}

} // namespace zelmark
