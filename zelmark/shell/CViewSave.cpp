// Save, Save As, the picture export and help of the editing view.
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include <QDesktopServices>
#include <QUrl>

#include "platform/errors/ErrorCode.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/image/BmpWriter.h"
#include "platform/paths/RegularFile.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/editing/CCtrlDrawBase.h"
#include "zelmark/editing/CCtrlLabelFormat.h"
#include "zelmark/editing/CCtrlNameAddressRef.h"
#include "zelmark/model/CDrawBase.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/services/CCanvasServices.h"
#include "zelmark/services/CShellDialogs.h"
#include "zelmark/shell/CViewFrame.h"
#include "zelmark/shell/CZelmarkView.h"
#include "zelmark/shell/ProgramFolder.h"
#include "zelmark/widgets/ShellHelpers.h"

namespace zelmark {

namespace {

// The order of the two patterns matters, because the save commands compute the file version from
// the index of the chosen one.
constexpr const char* kSaveFilter = "Zelmark 1.26 Label Format (*.sav)|*sav|all file (*.*)|*.*||";

using shell_detail::translate;

// The dialog settings shared by Save and Save As, with the label's present name offered as the
// file name.
file_dialog_request save_request(const CZelmarkDoc& doc) {
    file_dialog_request r;
    r.open = false;
    r.preview = true;
    r.default_extension = "sav";
    r.initial_name = doc.label_name;
    r.filter = kSaveFilter;
    r.title = translate("Save as");
    return r;
}

// The name without folder and last extension: "/a/shelf.big.sav" gives "shelf.big".
std::string file_title(const std::string& path) { return std::filesystem::path(path).stem().string(); }

} // namespace

// Draws the label and stores the result in `picture`. Without a document, or when no bitmap comes
// back, `picture` stays as it was.
void CZelmarkView::capture_label_picture(CLabelImage& picture) {
    CZelmarkDoc* doc = document;
    if (!doc) return;
    if (std::unique_ptr<platform::CBitmap> bitmap = doc->services().canvas.draw_label_picture(*doc))
        picture.capture(*bitmap, platform::CSize(bitmap->width(), bitmap->height()));
}

// Writes to the known path, or asks for a name when the document has none yet. The picture is part
// of the document's paper_format, so it is captured before the document is written and its buffers
// are freed after.
void CZelmarkView::OnFileSave() {
    CZelmarkDoc* doc = document;
    if (!doc) return;
    CViewFrame* frame = frame_;
    CLabelImage& picture = doc->paper_format.label_image;
    // The returns inside leave only the lambda, so free_buffers() below still runs after a
    // cancelled dialog.
    CGlobal::guard(0x2E0, [&] {
        capture_label_picture(picture);
        if (!doc->path.empty()) {
            if (doc->OnSaveDocument(doc->path) && frame) frame->add_to_recent_files(doc->path);
            return;
        }
        file_dialog_request r = save_request(*doc);
        if (!frame || !frame->run_file_dialog(r)) return;
        // The chosen pattern becomes the version: index 1 gives 1 and index 2 gives 0.
        save_to(r.path, static_cast<std::uint32_t>(2 - r.filter_index));
    });
    picture.free_buffers();
}

// Writes the document under a new name and returns whether that worked. The document must exist;
// both callers check this first.
bool CZelmarkView::save_to(const std::string& path, std::uint32_t version) {
    CZelmarkDoc* doc = document;
    CViewFrame* frame = frame_;
    // The label takes the new name, version and path only when the file is written: a failed
    // write leaves the label as it was, and a later Save goes where it went before.
    const std::uint32_t old_version = doc->document_version;
    const std::string old_name = doc->label_name;
    // OnSaveDocument is given only the path, so the version and name have to be in the document
    // before the call.
    doc->document_version = version;
    doc->label_name = file_title(path);
    if (!doc->OnSaveDocument(path)) {
        doc->document_version = old_version;
        doc->label_name = old_name;
        return false;
    }
    doc->path = path;
    doc->SetTitle(doc->label_name);
    OnInitialUpdate();
    if (frame) frame->add_to_recent_files(path);
    return true;
}

// Always asks for a name, even when the document has a path. The picture is drawn only after the
// last question, so a cancelled Save As does not draw it.
void CZelmarkView::OnFileSaveAs() {
    CZelmarkDoc* doc = document;
    if (!doc) return;
    CViewFrame* frame = frame_;
    CLabelImage& picture = doc->paper_format.label_image;
    CGlobal::guard(0x2E1, [&] {
        file_dialog_request r = save_request(*doc);
        if (!frame || !frame->run_file_dialog(r)) return;
        const std::uint32_t chosen_version = static_cast<std::uint32_t>(2 - r.filter_index);
        std::uint32_t version = 0;
        // The label file being replaced, when it is one (a pipe is not waited on).
        std::string why;
        if (const int old = platform::files::open_regular(r.path, why); old >= 0) {
            unsigned char bytes[4] = {};
            const ssize_t got = ::pread(old, bytes, 4, 0);
            ::close(old);
            // The first four bytes are the stored version, lowest byte first on any machine: 01 00
            // 00 00 reads as 1. A file shorter than four bytes counts as version 0.
            const std::uint32_t stored = got == 4 ? std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                                                        std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24
                                                  : 0;
            // Asks only when the replaced file would be raised to a newer version: stored 0 and
            // chosen 1 asks, stored 1 and chosen 1 does not.
            if (stored < chosen_version) {
                const int answer = platform::message_box(
                    translate("You want to use a newer version of Zelmark to keep the label format. Once saved, you "
                              "can not use the older version Zelmark to open the label format"),
                    "Warn", platform::MB_YESNO | platform::MB_ICONWARNING);
                // Any answer but Yes ends the command before anything is written.
                if (answer != platform::IDYES) return;
            }
            version = chosen_version;
        }
        capture_label_picture(picture);
        save_to(r.path, version);
    });
    picture.free_buffers();
}

// --- Picture export ---------------------------------------------------------------------------

int CZelmarkView::create_label_dc(std::unique_ptr<platform::CDC>* dc, std::unique_ptr<platform::CBitmap>* bitmap,
                                  platform::CSize* size, int dpi) {
    // `size` comes in as millimetres and goes out as pixels. The outputs are filled only at the
    // end, so they are unchanged when 1 is returned; a device context that cannot be created
    // throws instead.
    auto memory = std::make_unique<platform::CDC>();
    if (!memory->CreateCompatibleDC(nullptr)) platform::throw_code(0xE8000424u);
    // Adding 0.5 before the cut rounds to the nearest dot: 799.6 gives 800 and 799.4 gives 799.
    const int w = static_cast<int>(units::dots_of_mm(size->cx, dpi) + 0.5);
    const int h = static_cast<int>(units::dots_of_mm(size->cy, dpi) + 0.5);
    auto bmp = std::make_unique<platform::CBitmap>();
    if (w <= 0 || h <= 0 || !bmp->CreateBitmap(w, h, 1, 32)) return 1;
    // The context draws into the bitmap without owning it, so the caller must release the context
    // first.
    memory->SelectObject(bmp.get());
    // Drawing covers only the objects' own pixels; the rest of the label keeps this white.
    bmp->image()->fill(Qt::white);
    *size = platform::CSize(w, h);
    *dc = std::move(memory);
    *bitmap = std::move(bmp);
    return 0;
}

// Turns the picture by `angle` radians, clockwise on screen because y runs downwards. The result
// is as large as the box around the turned picture; null means its bitmap could not be created.
std::unique_ptr<platform::CBitmap> CZelmarkView::rotate_bitmap(const platform::CBitmap& source, double angle) {
    const int w = source.width(), h = source.height();
    const double c = std::cos(angle), s = std::sin(angle);
    // The four corners (0,0), (w,0), (0,h) and (w,h) after the turn. For 100 x 50 and a quarter
    // turn, x runs from -50 to 0 and y from 0 to 100, so the result is 50 x 100. Rounding removes
    // the tiny error of cos(pi/2).
    double xs[4] = {0, w * c, -h * s, w * c - h * s};
    double ys[4] = {0, w * s, h * c, w * s + h * c};
    const double minx = *std::min_element(xs, xs + 4), maxx = *std::max_element(xs, xs + 4);
    const double miny = *std::min_element(ys, ys + 4), maxy = *std::max_element(ys, ys + 4);
    const int dw = static_cast<int>(std::lround(maxx - minx)), dh = static_cast<int>(std::lround(maxy - miny));
    auto out = std::make_unique<platform::CBitmap>();
    if (!out->CreateBitmap(dw, dh, 1, 32)) return nullptr;
    const QImage& src = *source.image();
    QImage& dst = *out->image();
    for (int y = 0; y < dh; ++y) {
        for (int x = 0; x < dw; ++x) {
            // The inverse turn of the destination pixel's centre.
            const double px = x + minx + 0.5, py = y + miny + 0.5;
            // Going from result to source fills the result without holes. In the 100 x 50 example,
            // pixel (0,0) has its centre at (-49.5, 0.5) and reads source pixel (0, 49). Using
            // centres keeps the values away from whole numbers, where a small error would make
            // floor() pick the neighbour.
            const int sx = static_cast<int>(std::floor(px * c + py * s));
            const int sy = static_cast<int>(std::floor(-px * s + py * c));
            // At slanted angles the corners of the box lie outside the source and are skipped.
            if (sx >= 0 && sx < w && sy >= 0 && sy < h) dst.setPixel(x, y, src.pixel(sx, sy));
        }
    }
    return out;
}

bool CZelmarkView::save_bitmap_file(const platform::CBitmap& bitmap, const std::string& path) {
    if (!bitmap.image()) return false;
    return platform::BmpWriter::save(*bitmap.image(), path, bitmap.bits_pixel());
}

// Writes the picture upright or turned, by the label's orientation. Without a document it stays 1,
// which means no turn.
bool CZelmarkView::write_label_picture(platform::CBitmap& bitmap, const std::string& path) {
    int orientation = 1;
    if (document) document->paper_format.label_setting.get_orientation(&orientation);
    if (orientation == 2) {
        // A quarter turn clockwise: pixel (x, y) of the result is (y, h - 1 - x) of the source.
        std::unique_ptr<platform::CBitmap> turned = rotate_bitmap(bitmap, M_PI / 2);
        // When the turn fails, nothing is written and the result is false.
        return turned && save_bitmap_file(*turned, path);
    }
    return save_bitmap_file(bitmap, path);
}

// Draws the label at the printer's resolution into a bitmap and writes it to a fixed file name in
// the program's folder. Returns true only when the file was written and every object was drawn.
bool CZelmarkView::OnExportPicture() {
    bool written = false;
    CGlobal::guard(0x2E2, [&] {
        if (!document) return;
        CCtrlLabelFormat format;
        platform::CSize margin, label;
        if (format.get_label_extent_at(this, 1.0, &margin, &label) != 0) return;
        int dpi = 0;
        document->paper_format.printer.GetPrinterResolution(&dpi);
        const CLabelInitSetting& setting = document->paper_format.label_setting;
        platform::CSize size(static_cast<int>(setting.label_width), static_cast<int>(setting.label_height));
        std::unique_ptr<platform::CDC> dc;
        std::unique_ptr<platform::CBitmap> bitmap;
        const std::string path = program_folder() + "exportpicture.bmp";
        if (create_label_dc(&dc, &bitmap, &size, dpi) != 0) {
            platform::message_box(platform::text::fill_s(translate("Cannot export the label as picture %s."), path),
                                  "Error", platform::MB_OK | platform::MB_ICONERROR);
            return;
        }
        // A nonzero result does not stop the export: the picture is still written, but the user
        // gets the error message.
        const int failed = m_canvas.render_all_objects(this, dc.get(), margin.cx, margin.cy, dpi);
        // Releases the context before the bitmap it draws into is read.
        dc.reset();
        // Cleared first so that an older error is not reported as the reason, and read right after
        // the write before another call can change it.
        errno = 0;
        const bool saved = write_label_picture(*bitmap, path);
        const int error = saved ? 0 : errno;
        written = saved && failed == 0;
        if (!written) {
            // A file that could not be written says why; objects that could not be drawn said so.
            std::string text = platform::text::fill_s(translate("Cannot export the label as picture %s."), path);
            if (error) text += std::string("\n") + std::strerror(error);
            platform::message_box(text, "Error", platform::MB_OK | platform::MB_ICONERROR);
        } else {
            // The program's folder is out of sight: the user is told where the picture is.
            const std::string where = platform::text::fill_s(translate("The label was exported as picture %s."), path);
            if (frame_) frame_->set_status_text(1, where);
            platform::message_box(where, "Zelmark", platform::MB_OK | platform::MB_ICONINFORMATION);
        }
    });
    return written;
}

// --- Help -------------------------------------------------------------------------------------

std::string CZelmarkView::help_file() { return program_folder() + "Tesmiro.chm"; }

// Shows the help file in the program the desktop has set up for it. A missing file is reported
// separately from a missing program.
void CZelmarkView::OnHelp() {
    const std::string path = help_file();
    std::error_code ec;
    // With `ec` passed, a path that cannot be examined gives false instead of throwing, and so
    // counts as not installed.
    if (!std::filesystem::is_regular_file(path, ec)) {
        platform::message_box(platform::text::fill_s(translate("The help file %s is not installed."), path), "Zelmark",
                              platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path))))
        platform::message_box(platform::text::fill_s(translate("No program is set up to show the help file %s."), path),
                              "Zelmark", platform::MB_OK | platform::MB_ICONINFORMATION);
}

} // namespace zelmark
