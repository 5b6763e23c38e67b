#pragma once
// The objects of the benchmarks' label files: lines, rectangles, ellipses, texts with data
// sources, pictures and barcodes of several symbologies, a sixth of each, laid out in a grid of
// 40 x 100 cells of 2 mm from the label's corner.
#include <QImage>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "zelmark/barcode/Barcodes.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CZelmarkDoc.h"

namespace benchlabel {

// The label's top left corner in document units (tenths of a millimetre).
inline constexpr int kCorner = 2500;

// The symbologies of the barcodes, in turn.
inline constexpr int kSymbologies[] = {zelmark::symbology::kCode128, zelmark::symbology::kEAN13,
                                       zelmark::symbology::kCode39,  zelmark::symbology::kQrCode,
                                       zelmark::symbology::kPdf417,  zelmark::symbology::kDataMatrix};

// Adds `objects` objects to the document.
inline void fill(zelmark::CZelmarkDoc& doc, int objects) {
    using namespace zelmark;
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(qRgb(20, 40, 200));
    CText* previous = nullptr;
    for (int i = 0; i < objects; ++i) {
        const int x = kCorner + (i % 40) * 20, y = kCorner + (i / 40 % 100) * 20;
        switch (i % 6) {
        case 0: {
            auto* l = static_cast<CLine*>(doc.add_object(CDrawBase::kLine));
            l->first_corner = {x, y};
            l->second_corner = {x + 15, y + 5};
            l->reference_scale = 1.0;
            l->name = "Line" + std::to_string(i);
            break;
        }
        case 1:
        case 2: {
            auto* e = static_cast<CEllipse*>(doc.add_object(i % 6 == 1 ? CDrawBase::kRectangle : CDrawBase::kEllipse));
            e->corner[0] = {x, y}, e->corner[1] = {x + 15, y}, e->corner[2] = {x, y + 10},
            e->corner[3] = {x + 15, y + 10};
            e->reference_scale = 1.0;
            e->name = "Shape" + std::to_string(i);
            break;
        }
        case 3: {
            auto* t = static_cast<CText*>(doc.add_object(CDrawBase::kText));
            t->reference_scale = 1.0;
            t->name = "Text" + std::to_string(i);
            t->data_sources.set_value_at(0, "No. " + std::to_string(i));
            // Every other text follows the text before it, which itself shows a date: the texts
            // stay short (a chain of followers would make the file grow with the square).
            CDataSourceBase* s = nullptr;
            if (previous) {
                t->data_sources.insert_source(CDataSourceBase::kLabel, -1, &s);
                static_cast<CDataSource_Label*>(s)->set_source_object(previous);
                previous = nullptr;
            } else {
                t->data_sources.insert_source(CDataSourceBase::kDate, -1, &s);
                previous = t;
            }
            break;
        }
        case 4: {
            auto* p = static_cast<CImage*>(doc.add_object(CDrawBase::kImage));
            p->reference_scale = 1.0;
            p->set_source_picture(std::make_unique<platform::CxImage>(img, platform::CXIMAGE_FORMAT_PNG));
            p->display_size = {16, 16};
            p->place_corners(x, y);
            p->name = "Picture" + std::to_string(i);
            break;
        }
        case 5: {
            const int type = kSymbologies[i / 6 % std::size(kSymbologies)];
            auto* b = static_cast<CBarcodeBase*>(doc.add_object(CDrawBase::kBarcode, type));
            b->id = doc.barcode_array.get_next_id();
            b->name = "Barcode" + std::to_string(i);
            b->reference_scale = 1.0;
            b->layout.origin = platform::CPoint(x, y);
            b->data_sources.set_value_at(0, type == symbology::kEAN13 ? "590123412345" : std::to_string(100000 + i));
            if (auto* qr = dynamic_cast<CBarcode_QrCode*>(b)) qr->encode(qr->error_level);
            if (auto* dm = dynamic_cast<CBarcode_DataMatrix*>(b))
                dm->encode(dm->shape, dm->layout.fixed_columns, dm->layout.fixed_rows);
            if (auto* pdf = dynamic_cast<CBarcode_Pdf417*>(b)) pdf->encode();
            break;
        }
        }
    }
}

// A line of /proc/self/status in kB.
inline long status_kb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
    return 0;
}

} // namespace benchlabel
