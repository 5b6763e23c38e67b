#include "zelmark/editing/CCanvasView.h"

namespace zelmark {

CCanvasView::~CCanvasView() = default;

std::unique_ptr<platform::CDC> CCanvasView::get_client_dc() {
    auto dc = std::make_unique<platform::CDC>();
    dc->CreateCompatibleDC(nullptr);
    return dc;
}

} // namespace zelmark
