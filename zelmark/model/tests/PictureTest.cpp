// Picture objects: shared encoded bytes, copies that outlive their source, records and handles.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <filesystem>

#include "zelmark/model/CImage.h"
#include "zelmark/model/tests/ModelTestSupport.h"
#include "zelmark/services/CViewServices.h"

using namespace zelmark;
using platform::CPoint;

namespace {

// Builds a picture enlarged tenfold from the 6 x 4 sample to 60 x 40. apply_effects comes last
// because it makes the display picture from the source, size and flags set before it.
std::unique_ptr<CImage> picture_on_label() {
    auto p = std::make_unique<CImage>();
    p->reference_scale = 1.0;
    p->set_source_picture(modeltest::sample_picture());
    p->display_size = {60, 40};
    p->place_corners(10, 10);
    p->size_mode = 1;
    p->mirror = 1;
    p->picture_loaded = 1;
    p->apply_effects();
    return p;
}

} // namespace

TEST(Picture, CopiesShareTheBytesAndOutliveTheirSource) {
    auto source = picture_on_label();
    // The image is taken before the source is released. QImage shares its pixels by reference
    // count, so it stays valid after the CImage is gone.
    const QImage display = source->display_picture().image();
    CImage copy;
    copy.copy_from(source.get());
    EXPECT_EQ(copy.encoded_bytes, source->encoded_bytes); // shared, not borrowed raw
    source.reset();
    // The copy has to rebuild its display picture from the shared bytes, since by now no source
    // object is left to ask.
    copy.load_picture();
    EXPECT_EQ(copy.display_picture().image(), display);
    EXPECT_EQ(copy.size_mode, 1);
    EXPECT_EQ(copy.mirror, 1);
}

TEST(Picture, CopiesDecodeTheirBytesInsteadOfRereadingTheFile) {
    testsupport::TempDir dir;
    const std::string file = (dir / "p.png").string();
    ASSERT_TRUE(modeltest::sample_picture()->image().save(QString::fromStdString(file), "PNG"));
    CImage p;
    p.reference_scale = 1.0;
    p.path = file;
    p.load_picture();
    ASSERT_TRUE(p.source_picture()->IsValid());
    CImage copy;
    copy.copy_from(&p);
    // The file disappears after the copy is made and before it loads, so only the bytes held in
    // memory can supply the picture.
    std::filesystem::remove(file);
    copy.load_picture();
    ASSERT_TRUE(copy.source_picture() && copy.source_picture()->IsValid());
    EXPECT_EQ(copy.source_picture()->GetWidth(), 6);
}

TEST(Picture, RecordGivesBackPixelsFlagsAndCorners) {
    auto p = picture_on_label();
    p->black_white = 1;
    p->threshold_level = 77;
    platform::CArchive out(platform::CArchive::store);
    out.WriteObject(p.get());
    platform::CArchive in(out.GetBuffer(), "x");
    // WriteObject stores the class along with the data, so reading by the base class still creates
    // a CImage. The caller owns the new object.
    std::unique_ptr<CImage> r(static_cast<CImage*>(in.ReadObject(RUNTIME_CLASS(CDrawBase))));
    ASSERT_TRUE(r && r->source_picture());
    // Both sides are converted to one pixel format, because a decoded picture may use another
    // format for the same pixels and QImage compares formats too.
    EXPECT_EQ(r->source_picture()->image().convertToFormat(QImage::Format_RGB32),
              p->source_picture()->image().convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(r->path.empty());
    EXPECT_EQ(std::make_tuple(r->mirror, r->size_mode, r->black_white, r->threshold_level, r->display_size),
              std::make_tuple(1, 1, 1, 77, CPoint(60, 40)));
    CPoint a[4], b[4];
    p->get_corners(a);
    r->get_corners(b);
    EXPECT_TRUE(std::equal(std::begin(a), std::end(a), std::begin(b)));
    EXPECT_EQ(r->encoded_size, static_cast<int>(r->encoded_bytes->size()));
    // A byte count beyond the end of the record is refused before anything is allocated.
    std::string bytes = out.GetBuffer();
    // The encoded bytes end the record and 72 bytes of other fields, the count among them, stand
    // before them. The count is therefore found from the end, whatever the length of the part in
    // front.
    const std::size_t count_at = bytes.size() - p->encoded_size - 32 - 7 * 4 - 8 - 4;
    // Setting the highest byte makes the count at least 0x7F000000, still positive as a signed
    // number but far beyond the record.
    bytes[count_at + 3] = 0x7F;
    platform::CArchive bad(bytes, "x");
    EXPECT_THROW(std::unique_ptr<platform::CObject>(bad.ReadObject(RUNTIME_CLASS(CDrawBase))),
                 platform::CArchiveException);
}

TEST(Picture, HandlesFollowTheSizeModeAndProportion) {
    // A minimal view whose edit mode the test can switch; the handle test asks it which kind of
    // handles apply.
    struct View : CViewServices {
        int mode = 0;
        int edit_mode() override { return mode; }
    } view;
    auto p = picture_on_label();
    CPoint c[4];
    p->get_corners(c);
    // The middle of the upper edge, where a hit would change one dimension alone. It counts as a
    // handle only once keep_proportion is off.
    const CPoint top_middle((c[0].x + c[1].x) / 2, c[0].y);
    EXPECT_EQ(p->hit_test_handle(c[2], 1.0, nullptr, view), 20);
    EXPECT_EQ(p->hit_test_handle(top_middle, 1.0, nullptr, view), -1); // keep-proportion
    p->keep_proportion = 0;
    EXPECT_EQ(p->hit_test_handle(top_middle, 1.0, nullptr, view), 20);
    // Without a size mode even the corners stop being resize handles.
    p->size_mode = 0;
    EXPECT_EQ(p->hit_test_handle(c[2], 1.0, nullptr, view), -1);
    view.mode = 1;
    // The rotation centre lies far from the tested corner, so the hit reported as 4 belongs to the
    // corner itself.
    p->rotation_center = {1000, 1000};
    EXPECT_EQ(p->hit_test_handle(c[2], 1.0, nullptr, view), 4); // corners still turn it
}

TEST(Picture, OversizedDisplaySizesAreNotBuilt) {
    auto p = picture_on_label();
    // Each side is 1048576, which makes 2^40 pixels, so the display picture has to stay at the
    // source width of 6 instead of being allocated.
    p->display_size = {1 << 20, 1 << 20};
    p->apply_effects();
    EXPECT_EQ(p->display_picture().GetWidth(), 6); // left at the source size
    // Comparisons with NaN are false, so a plain range check may not catch such an angle; a valid
    // display picture must still come out.
    p->angle = std::nan("");
    p->apply_effects();
    EXPECT_TRUE(p->display_picture().IsValid());
}

TEST(Picture, RecordWritesBackThePngBytesItWasReadFrom) {
    auto p = picture_on_label();
    platform::CArchive out(platform::CArchive::store);
    out.WriteObject(p.get());
    const std::string stored = out.GetBuffer();
    const std::size_t count_at = stored.size() - p->encoded_size - 32 - 7 * 4 - 8 - 4;
    // Encodes the sample in the given format. The optional text is set before write, since it has
    // to go into the file with the pixels.
    auto encoded = [](const char* format, const char* note) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        if (note) writer.setText("Note", note); // a chunk that encoding the pixels again leaves out
        writer.write(modeltest::sample_picture()->image());
        return bytes.toStdString();
    };
    // A PNG whose pixel data is damaged (its checksum no longer holds) cannot be decoded: its
    // bytes are still what the label holds and are written back as they are.
    std::string damaged = encoded("png", nullptr);
    const std::size_t idat = damaged.find("IDAT");
    // Chunk data begins 4 bytes after the start of "IDAT", so this hits its third byte. XOR with a
    // non-zero value is certain to change it, whatever it was.
    damaged[idat + 6] = static_cast<char>(damaged[idat + 6] ^ 0x5A);
    struct Case {
        std::string picture;
        bool kept; // written back as read; else encoded again as PNG
        bool decodes;
    } cases[] = {
        {encoded("png", "kept as read"), true, true}, {encoded("bmp", nullptr), false, true}, {damaged, true, false}};
    for (const Case& c : cases) {
        // Swaps the picture at the end of a good record for the one in this case. The byte count
        // is then patched low byte first to match the new length.
        std::string bytes = stored.substr(0, stored.size() - p->encoded_size) + c.picture;
        for (int i = 0; i < 4; ++i) bytes[count_at + i] = static_cast<char>(c.picture.size() >> (8 * i));
        platform::CArchive in(bytes, "x");
        std::unique_ptr<CImage> r(static_cast<CImage*>(in.ReadObject(RUNTIME_CLASS(CDrawBase))));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->source_size, CPoint(6, 4));
        platform::CArchive again(platform::CArchive::store);
        again.WriteObject(r.get());
        const std::string written = again.GetBuffer();
        // The length is read from the object after writing, because a picture that is encoded
        // again may differ in size from the one that was read.
        const std::string picture = written.substr(written.size() - r->encoded_size);
        // Compares two truth values, so a case fails both when bytes that should be kept were
        // changed and when the BMP was written back unconverted.
        EXPECT_EQ(picture == c.picture, c.kept);
        EXPECT_EQ(picture.compare(0, 4, "\x89PNG"), 0);
        if (!c.decodes) {
            // The damaged picture gives no usable source, yet its size of 6 x 4 is known and its
            // bytes have already been written back above.
            EXPECT_FALSE(r->source_picture() && r->source_picture()->IsValid());
            continue;
        }
        ASSERT_TRUE(r->source_picture() && r->source_picture()->IsValid());
        EXPECT_EQ(r->source_picture()->image().convertToFormat(QImage::Format_RGB32),
                  p->source_picture()->image().convertToFormat(QImage::Format_RGB32));
    }
}
