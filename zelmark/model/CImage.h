#pragma once
// A picture on a label: a raster picture shown in a box of four corners (clockwise from the
// top-left corner 0) that can be turned, with optional effects. The source picture is kept as
// PNG bytes (the label file stores those) and decoded when first needed; the display picture is
// rebuilt from it with the effects, resampled to the box and turned, and drawn with the key colour
// transparent.
#include <memory>
#include <vector>

#include "platform/gdi/CSize.h"
#include "platform/image/CxImage.h"
#include "zelmark/model/CDrawBase.h"
#include "zelmark/model/CObjectArray.h"

namespace zelmark {

class CImage : public CDrawBase {
    DECLARE_SERIAL(CImage)
public:
    // Colour left out when the picture is drawn: red 255, green 255, blue 254.
    static constexpr platform::COLORREF kKeyColor = 0xFEFFFF;
    // The display picture is built only up to this many pixels a side and in all.
    static constexpr int kMaxDisplaySide = 32767;
    static constexpr long long kMaxDisplayPixels = 1LL << 26;

    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

    CImage();
    ~CImage() override;

    void Serialize(platform::CArchive& ar) override;
    using CDrawBase::draw_marks;
    // Drawing shows the source picture with the effects at the box's size at the context's zoom:
    // only the part the context shows, made at the device's resolution from the source picture.
    void draw(const CDrawContext& ctx) const override;
    void draw_at(const CDrawContext& ctx) const override;
    void draw_marks(const CDrawContext& ctx) const override;
    void draw_marks_at(const CDrawContext& ctx) const override;
    int hit_test_handle(platform::CPoint point, double zoom, int* position, CViewServices& view) override;
    void copy_from(const CDrawBase* source) override;
    std::unique_ptr<platform::CRgn> create_region(double zoom) override;
    void set_rotation_center(int mode, int x, int y) override;
    void get_bounds(platform::CRect* out, double zoom, int unused) override;
    virtual void draw_print(const CDrawContext& ctx) const;

    // Corner 0 at (x, y); the other corners follow from the display size and the angle.
    void place_corners(int x, int y);
    double update_angle();
    // Rebuilds the source picture from the encoded bytes (or, without bytes, from the file at the
    // path), then the display picture.
    void load_picture();
    // Encodes the source picture as PNG into the encoded bytes; 1 on success.
    int encode_picture();
    // The display picture from the source with the effects at the display size.
    void apply_effects();
    void rebuild_working_picture();
    void get_picture_size(platform::CSize* out) const;
    double get_scaled_width(double zoom) const;
    double get_scaled_height(double zoom) const;
    void get_corners(platform::CPoint (&out)[4]) const { std::copy(std::begin(corners), std::end(corners), out); }
    void set_corners(const platform::CPoint (&in)[4]) { std::copy(std::begin(in), std::end(in), corners); }
    void set_path(const std::string& p) { path = p; }
    // Makes `picture` the source picture and encodes it, so copies share its bytes.
    void set_source_picture(std::unique_ptr<platform::CxImage> picture);
    // The source picture (a picture read from a file is decoded on the first call); null without
    // one.
    const platform::CxImage* source_picture() const;
    void set_picture_loaded(int flag) { picture_loaded = flag; }
    // Copies the source rectangle to the target leaving out the key-coloured pixels, through a
    // monochrome mask.
    static void transparent_blit(platform::CDC* target, int x, int y, int w, int h, platform::CDC* src, int xs, int ys,
                                 int ws, int hs, platform::COLORREF key);

    std::uint32_t image_version = 1;
    int encoded_size = 0;
    int picture_loaded = 0;
    int borrowed = 0;              // 1: the bytes came from another picture
    platform::CPoint display_size; // width, height in device units
    platform::CPoint source_size;  // source pixels x reference scale
    std::string path;
    Bytes encoded_bytes; // shared by the copies of the picture
    platform::COLORREF key_color = kKeyColor;
    int mirror = 0;
    platform::CPoint corners[4];
    int flip = 0;
    int size_mode = 0; // 0 own size, 1 percentages, 2 frame size
    int keep_proportion = 1;
    int width_percent = 50, height_percent = 50;
    int black_white = 0;
    int threshold_level = 128;

    // The display picture (the source with the effects at the display size): a working picture,
    // neither saved nor copied.
    platform::CxImage& display_picture() const { return work_as<Work>().display_picture; }

private:
    // What the effected source picture was made from.
    struct DrawnKey {
        int mirror = 0, flip = 0, black_white = 0, threshold_level = 0;
        const platform::CxImage* source = nullptr;
        unsigned generation = 0;
        bool operator==(const DrawnKey&) const = default;
    };

    void corners_at(platform::CPoint (&out)[4], double zoom, platform::CPoint offset) const;
    platform::CRect bounds_at(double zoom) const;
    // `picture` resampled to `size` and turned as the corners show.
    void size_and_turn(platform::CxImage& picture, platform::CPoint size) const;
    // The turn of the picture in degrees, clockwise, as its corners show it.
    double turn_degrees() const;
    // The source picture with threshold, mirror and flip, at its own size (kept until they change).
    const platform::CxImage& effected_source() const;
    void paint(const CDrawContext& ctx) const;
    // Draws the part of the box (x, y, w, h) that the context shows, in device pixels: `picture`
    // at the display size, turned and stretched to the box, without the key colour.
    void blit_visible(platform::CDC* dc, const platform::CxImage& picture, double turn, int x, int y, int w, int h,
                      platform::CPoint display) const;

    // The decoded source picture, shared with the pictures of equal bytes (never changed in place);
    // while `source_pending_`, the encoded bytes are still to decode.
    mutable std::shared_ptr<const platform::CxImage> source_;
    unsigned generation_ = 0; // counts the source pictures made
    mutable bool source_pending_ = false;
    // The encoded bytes are those the source picture was decoded from or encoded to (a label file
    // stores them as they are).
    bool bytes_of_source_ = false;

protected:
    // The display picture and the effected source picture with what it was made from.
    struct Work : CDrawBase::Work {
        platform::CxImage display_picture;
        platform::CxImage drawn_picture;
        DrawnKey drawn_key;
        bool drawn_valid = false;
    };
    std::unique_ptr<CDrawBase::Work> make_work() const override { return std::make_unique<Work>(); }
};

class CImageArray : public CObjectArray<CImage> {
public:
    CImage* create_image() { return create<CImage>(0xE8000407u); }
};

} // namespace zelmark
