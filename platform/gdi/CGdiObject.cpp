#include "platform/gdi/CGdiObject.h"

#include "platform/gdi/GdiData.h"

namespace platform {

namespace gdi_detail {

QImage mono_image(int width, int height) {
    QImage img(width, height, QImage::Format_Mono);
    if (!img.isNull()) img.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    return img;
}

QRgb to_qrgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF from_qrgb(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }
COLORREF to_mono(COLORREF c) {
    int sum = GetRValue(c) + GetGValue(c) + GetBValue(c);
    return sum >= 384 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

} // namespace gdi_detail

CGdiObject::~CGdiObject() = default;

bool CGdiObject::DeleteObject() {
    bool had = data_ != nullptr;
    data_.reset();
    return had;
}

bool CGdiObject::CreateStockObject(int index) {
    using namespace gdi_detail;
    switch (index) {
    case WHITE_BRUSH:
    case LTGRAY_BRUSH:
    case GRAY_BRUSH:
    case DKGRAY_BRUSH:
    case BLACK_BRUSH:
    case NULL_BRUSH: {
        if (kind() != Kind::Brush) return false;
        static const COLORREF colours[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64),
                                           RGB(0, 0, 0)};
        auto b = std::make_shared<BrushData>();
        if (index == NULL_BRUSH) b->style = BS_NULL;
        else b->color = colours[index];
        data_ = b;
        return true;
    }
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN: {
        if (kind() != Kind::Pen) return false;
        auto p = std::make_shared<PenData>();
        p->style = index == NULL_PEN ? PS_NULL : PS_SOLID;
        p->color = index == WHITE_PEN ? RGB(255, 255, 255) : 0;
        data_ = p;
        return true;
    }
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: {
        if (kind() != Kind::Font) return false;
        auto f = std::make_shared<FontData>();
        f->lf.lfHeight = index == SYSTEM_FONT ? 16 : -12;
        f->lf.lfWeight = index == SYSTEM_FONT ? FW_BOLD : FW_NORMAL;
        data_ = f;
        return true;
    }
    default: return false;
    }
}

} // namespace platform
