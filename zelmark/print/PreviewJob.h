#pragma once
// What the print preview asks of the job it shows (CPrintJob): its document and window, the
// preview's pages, the end of the preview and the Print command.
namespace zelmark {

class CPrintHost;
class CPrintPage;
class CPrint_PreView;
class CZelmarkDoc;
struct CPrintInfo;

class PreviewJob {
public:
    virtual CZelmarkDoc* document() const = 0;
    virtual CPrintHost& host() = 0;
    // Counts labels and pages; false when nothing can be shown.
    virtual bool OnPreparePrinting(CPrintInfo* info) = 0;
    // Places the labels of page info->m_nCurPage.
    virtual void OnPrint(CPrintPage* page, CPrintInfo* info) = 0;
    // The preview lets go of the job (closed or destroyed).
    virtual void preview_gone(const CPrint_PreView* preview) = 0;
    // The end of the preview, after it let go.
    virtual void OnEndPrintPreview() = 0;
    // The Print command, from the preview's bar.
    virtual void OnFilePrint() = 0;

protected:
    ~PreviewJob() = default;
};

} // namespace zelmark
