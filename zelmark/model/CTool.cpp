#include "zelmark/model/CTool.h"

#include "platform/gdi/CDC.h"

namespace zelmark {

void CTool::get_screen_resolution(int* x, int* y) const {
    platform::CDC screen;
    platform::CDC dc;
    screen.CreateDC("DISPLAY");
    dc.CreateCompatibleDC(&screen);
    *x = dc.GetDeviceCaps(platform::LOGPIXELSX);
    *y = dc.GetDeviceCaps(platform::LOGPIXELSY);
}

int CTool::proportional_height(int w0, int h0, int w) const {
    if (w0 == 0) return 0;
    return static_cast<int>(static_cast<long long>(h0) * w / w0);
}

} // namespace zelmark
