#pragma once
// Runs the object property sheet for a request of the canvas: makes the pages the selection needs
// (by the page mask, in the tab order Barcode, Readable, Font, Datasource, Line, Ellipse,
// Rectangle, Picture, Position, Regular), shows the sheet modally, then lets its pages put back
// what they changed while the user typed when OK never ran, and deletes them.
#include "zelmark/canvas/CCanvasHost.h"
#include "zelmark/services/CPropertySheetService.h"

namespace zelmark {

class CDataSourceService;
class CDrawPropertySheet;
class CShellDialogs;

class CPropertySheetRunner : public CPropertySheetService {
public:
    // The sheets it runs hand `dialogs` and `data_sources` to their pages.
    CPropertySheetRunner(CShellDialogs& dialogs, CDataSourceService& data_sources)
        : m_dialogs(&dialogs), m_data_sources(&data_sources) {}

    void run_property_sheet(CPropertySheetRequest& request) override;

    // Fills a sheet with the pages of a request; false when no page could be made.
    static bool fill_sheet(CDrawPropertySheet& sheet, CPropertySheetRequest& request);

private:
    CShellDialogs* m_dialogs;
    CDataSourceService* m_data_sources;
};

} // namespace zelmark
