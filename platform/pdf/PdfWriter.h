#pragma once
// A paint device that writes a PDF document: each page's drawings go into the file, compressed,
// as they are painted, so the memory a page takes does not grow with what is drawn on it.
// Units and page metrics are those of QPdfWriter: device pixels at the resolution set, the paint
// rectangle of the page layout.
#include <QPageLayout>
#include <QPaintDevice>
#include <QSizeF>
#include <QString>
#include <memory>

#include "zmplatform_export.h"

namespace platform::pdf {

class PdfEngine;

class ZMPLATFORM_EXPORT PdfWriter : public QPaintDevice {
public:
    explicit PdfWriter(const QString& file_name);
    ~PdfWriter() override;
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    QString fileName() const;
    // Dots per inch of the device's units (1200 unless set). Set before painting begins.
    void setResolution(int dpi);
    int resolution() const;
    void setCreator(const QString& creator);
    QString creator() const;
    void setTitle(const QString& title);
    QString title() const;
    // The layout of the page being drawn and of the pages after it (A4 with margins of 10 points
    // unless set). False when the layout is not valid.
    bool setPageLayout(const QPageLayout& layout);
    QPageLayout pageLayout() const;
    // The paper's size in points (upright, turned with the layout) as the printer has it, taken
    // when a page begins: the page's size, its content laid from its top left corner. Empty (unless
    // set): the layout's page size in the whole points Qt's writer and PPDs give papers (A4 is 595 x
    // 842), any other size as well.
    void setPaperPoints(const QSizeF& points);
    QSizeF paperPoints() const;
    // Ends the page being drawn and starts the next one. False when painting has not begun or the
    // file could not be written.
    bool newPage();
    // Why the file could not be created or written (the system's reason, "No space left on
    // device"), since painting last began; empty while it could.
    QString errorString() const;

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<PdfEngine> engine_;
};

} // namespace platform::pdf
