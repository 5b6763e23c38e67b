/*
 * Puts a QPaintDevice face on a PdfEngine, which holds the settings and does the drawing. Painting
 * reaches the engine through paintEngine(), and settings, pages and errors are passed on to the
 * same object.
 */
#include "platform/pdf/PdfWriter.h"

#include "platform/pdf/PdfEngine.h"

namespace platform::pdf {

PdfWriter::PdfWriter(const QString& file_name) : engine_(std::make_unique<PdfEngine>(file_name)) {}

// Defined here because unique_ptr needs the complete PdfEngine to delete it, and the header only
// declares that class.
PdfWriter::~PdfWriter() = default;

QString PdfWriter::fileName() const { return engine_->file_name(); }
void PdfWriter::setResolution(int dpi) { engine_->set_resolution(dpi); }
int PdfWriter::resolution() const { return engine_->resolution(); }
void PdfWriter::setCreator(const QString& creator) { engine_->set_creator(creator); }
QString PdfWriter::creator() const { return engine_->creator(); }
void PdfWriter::setTitle(const QString& title) { engine_->set_title(title); }
QString PdfWriter::title() const { return engine_->title(); }

bool PdfWriter::setPageLayout(const QPageLayout& layout) {
    // A refused layout never reaches the engine, which keeps the one it had.
    if (!layout.isValid()) return false;
    engine_->set_page_layout(layout);
    return true;
}

QPageLayout PdfWriter::pageLayout() const { return engine_->page_layout(); }
void PdfWriter::setPaperPoints(const QSizeF& points) { engine_->set_paper_points(points); }
QSizeF PdfWriter::paperPoints() const { return engine_->paper_points(); }
bool PdfWriter::newPage() { return engine_->new_page(); }
QString PdfWriter::errorString() const { return engine_->error_string(); }
// The writer keeps ownership, so the pointer must not outlive it.
QPaintEngine* PdfWriter::paintEngine() const { return engine_.get(); }
int PdfWriter::metric(PaintDeviceMetric metric) const { return engine_->metric(metric); }

} // namespace platform::pdf
