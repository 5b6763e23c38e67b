#pragma once
// The state of one print or preview run that the page loop reads and writes: preview or print,
// the page range, the current page, the page description and whether printing goes on.
#include <string>

#include "platform/printing/DevMode.h"

namespace zelmark {

struct CPrintInfo {
    bool m_bPreview = false;
    bool m_bDirect = false;
    bool m_bContinuePrinting = true;
    int m_nMinPage = 1;
    int m_nMaxPage = 0xFFFF;
    int m_nCurPage = 1;
    int m_nNumPreviewPages = 1;
    // "Page %u\nPages %u-%u\n": part 0 names one shown page, part 1 two.
    std::string m_strPageDesc;
    // The printer and its settings the run prints with (the print dialog's DEVMODE).
    std::string printer_name;
    platform::DevMode devmode;

    void SetMaxPage(int page) { m_nMaxPage = page; }
    int GetMaxPage() const { return m_nMaxPage; }
    int GetMinPage() const { return m_nMinPage; }
};

} // namespace zelmark
