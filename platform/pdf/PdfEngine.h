#pragma once
// The paint engine of PdfWriter. What a painter draws is written as PDF content straight into the
// page's compressed stream in the file; pictures, patterns, transparency states and fonts are the
// document's shared objects, each written once.
#include <QPageLayout>
#include <QPaintEngine>
#include <QSizeF>
#include <QString>
#include <memory>

#include "zmplatform_export.h"

namespace platform::pdf {

class ZMPLATFORM_EXPORT PdfEngine : public QPaintEngine {
public:
    explicit PdfEngine(const QString& file_name);
    ~PdfEngine() override;

    // Document settings, taken when painting begins (the layout and paper also when a page begins).
    QString file_name() const;
    void set_resolution(int dpi);
    int resolution() const;
    void set_creator(const QString& creator);
    QString creator() const;
    void set_title(const QString& title);
    QString title() const;
    void set_page_layout(const QPageLayout& layout);
    const QPageLayout& page_layout() const;
    void set_paper_points(const QSizeF& points);
    QSizeF paper_points() const;
    bool new_page();
    // Why the file could not be written (the system's reason), since painting last began; empty
    // while it could.
    QString error_string() const;
    int metric(QPaintDevice::PaintDeviceMetric metric) const;

    bool begin(QPaintDevice* device) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;
    void drawPath(const QPainterPath& path) override;
    void drawRects(const QRectF* rects, int count) override;
    void drawRects(const QRect* rects, int count) override;
    void drawLines(const QLineF* lines, int count) override;
    void drawLines(const QLine* lines, int count) override;
    void drawPoints(const QPointF* points, int count) override;
    void drawPoints(const QPoint* points, int count) override;
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override;
    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override;
    void drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags = Qt::AutoColor) override;
    void drawTextItem(const QPointF& p, const QTextItem& item) override;
    Type type() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform::pdf
