/*
 * Runs the tabbed label setup dialog on a private copy of a document's paper format.
 * run_label_setup makes each page with set_page_data, which binds it to the copy, and adds it with
 * AddPage; DoModal then captions and initialises the pages and runs the dialog. The edits reach
 * the document in OnOK, which assigns the whole copy back. The pages hold plain pointers into the
 * copy, so it has to outlive them, and the document's format has to outlive the sheet.
 */
#include "zelmark/label_setup/CLabelSettingPropertySheet.h"

#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/label_setup/CLabelSettingLayout.h"
#include "zelmark/label_setup/CLabelSettingOrder.h"
#include "zelmark/label_setup/CLabelSettingPage.h"
#include "zelmark/label_setup/CLabelSettingShape.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CPaperFormat.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/widgets/CMyButton.h"
#include "zelmark/widgets/CTabCtrlEx.h"

namespace zelmark {

CLabelSettingPropertySheet::CLabelSettingPropertySheet(const std::string& caption, QWidget* parent)
    : QDialog(parent), m_working(std::make_unique<CPaperFormat>()) {
    setWindowTitle(QString::fromStdString(caption));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::Dialog);
    setStyleSheet("QDialog { background: rgb(215, 233, 253); }");
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs);
    auto* buttons = new QHBoxLayout();
    m_ok = new CMyButton(this);
    m_cancel = new CMyButton(this);
    m_ok->setProperty("zm_id", 1);
    m_cancel->setProperty("zm_id", 2);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addSpacing(20);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [this] { CGlobal::guard(0x710, [&] { OnOK(); }); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    // The sheet's keys turn the pages, to the next enabled tab round the strip.
    add_page_turn_keys(this, [this](bool forward) {
        const int n = m_tabs->count();
        // Tries the other tabs in turn and stops short of the current one. With 4 tabs and tab 0
        // showing, a backward key first tries (0 + 4 - 1) % 4 = 3. If no other tab is enabled,
        // nothing changes.
        for (int step = 1; step < n; ++step) {
            const int i = (m_tabs->currentIndex() + (forward ? step : n - step)) % n;
            if (!m_tabs->isTabEnabled(i)) continue;
            m_tabs->setCurrentIndex(i);
            return;
        }
    });
}

// Members are destroyed before the QWidget base deletes its children, so without this step the
// pages would still exist after the format they point to was freed.
CLabelSettingPropertySheet::~CLabelSettingPropertySheet() {
    // The pages point into the working copy: they go first.
    delete m_tabs;
    m_tabs = nullptr;
}

QPushButton* CLabelSettingPropertySheet::ok_button() const { return m_ok; }

int CLabelSettingPropertySheet::set_page_data(int page_number, CPaperFormat& document_format) {
    // Each call copies the document's format over the working copy again, so make the pages before
    // anything is edited. The copy is assigned to and never replaced, which keeps the pointers of
    // earlier pages valid.
    m_document_format = &document_format;
    *m_working = document_format;
    CLabelSettingBase* page = nullptr;
    switch (page_number) {
    case 1: page = layout_page = new CLabelSettingLayout(); break;
    case 2: page = shape_page = new CLabelSettingShape(); break;
    case 3: page = page_page = new CLabelSettingPage(); break;
    case 4: page = order_page = new CLabelSettingOrder(); break;
    default: return 0;
    }
    // These pointers must be set before the page's OnInitDialog, which already reads the format.
    page->paper_format = m_working.get();
    page->printer_setting = &m_working->printer;
    page->ok_button = m_ok;
    m_last = page;
    return 0;
}

void CLabelSettingPropertySheet::AddPage(CLabelSettingBase* page) {
    // The caption stays empty until OnInitDialog supplies the translated text.
    if (page) m_tabs->addTab(page, QString());
}

bool CLabelSettingPropertySheet::OnInitDialog() {
    m_ok->setText(QString::fromStdString(zelfeed::CLanguage::TranslateTab_s("OK")));
    m_cancel->setText(QString::fromStdString(zelfeed::CLanguage::TranslateTab_s("Cancel")));
    for (int i = 0; i < m_tabs->count(); ++i) {
        QWidget* w = m_tabs->widget(i);
        // Pages are recognised by pointer, so the captions do not depend on the tab order.
        const char* text = w == page_page     ? "Page"
                           : w == layout_page ? "Layout"
                           : w == shape_page  ? "Shape"
                                              : "Sequence";
        m_tabs->setTabText(i, QString::fromStdString(zelfeed::CLanguage::TranslateTab_s(text)));
        if (auto* page = dynamic_cast<CLabelSettingBase*>(w)) CGlobal::guard(0x711, [&] { page->OnInitDialog(); });
    }
    adjustSize();
    return true;
}

void CLabelSettingPropertySheet::OnOK() {
    if (m_document_format) *m_document_format = *m_working;
    if (document) document->SetModifiedFlag(true);
    // The result is recorded as well as passed to done(), because DoModal reads m_result and not
    // the return value of exec().
    m_result = platform::IDOK;
    done(platform::IDOK);
}

void CLabelSettingPropertySheet::OnCancel() {
    m_result = platform::IDCANCEL;
    done(platform::IDCANCEL);
}

int CLabelSettingPropertySheet::DoModal() {
    OnInitDialog();
    return platform::message_sink().modal_dialog("CLabelSettingPropertySheet", [this] {
        // A result that is already set means the sheet was closed before its event loop began, so
        // the loop is skipped.
        if (m_result == 0) exec();
        return m_result == platform::IDOK ? int(platform::IDOK) : int(platform::IDCANCEL);
    });
}

int run_label_setup(CZelmarkDoc& document) {
    CLabelSettingPropertySheet sheet(zelfeed::CLanguage::TranslateTab_s("页面设置"));
    CPaperFormat& format = document.paper_format;
    // The pages work on the printer's device mode, so without one the sheet is not shown and the
    // document stays as it is.
    if (format.printer.devmode.empty()) {
        platform::message_box("No Printer information", "Error", platform::MB_OK);
        return platform::IDCANCEL;
    }
    // This is the order of the tabs, from left to right, not that of the page numbers.
    for (int page : {2, 1, 3, 4}) {
        sheet.set_page_data(page, format);
        sheet.AddPage(sheet.last_made());
    }
    // Has to be set before DoModal, or OK would write the format back without marking the document
    // modified.
    sheet.document = &document;
    return sheet.DoModal();
}

} // namespace zelmark
