/*
 * Offers custom label settings or a stock from a small built-in table, and copies the picked
 * record into a paper format through store. Choosing the catalogue fills the maker box, the maker
 * fills the stock list, and the stock's name leads to its record in selected_stock. The maps point
 * into the page's own arrays, so their pointers last as long as the page. The choice also steers
 * the wizard: a catalogue stock leads to the finish page, custom settings to further pages.
 */
#include "zelmark/label_setup/CWizard_page_select_volume.h"

#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>

#include "platform/resources/DialogBuilder.h"
#include "zelmark/label_setup/CWizardHost.h"
#include "zelmark/label_setup/CWizard_page_select_printer.h"
#include "zelmark/label_setup/resource.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CPaperFormat.h"

namespace zelmark {

namespace res = platform::resources;

CWizard_page_select_volume::CWizard_page_select_volume(CWizardHost* wizard)
    : CWizardDlgBase(IDD_WZ_SELECT_VOLUME, wizard) {
    m_has_preview = true;
}

int CWizard_page_select_volume::build_catalogue() {
    struct Entry {
        const char* maker;
        const char* stock;
        std::int8_t shape;
    };
    // Entries of one maker must stand together, because a new maker begins whenever the name
    // differs from the previous one. These five entries make three makers with 1, 2 and 2 stocks,
    // which is just what stock_lists[3] and stocks[5] hold; a longer table needs larger arrays.
    static constexpr Entry kCatalogue[] = {{"Corvane Labels", ".75 circle", 0},
                                           {"Pellard Stock", ".93 rect", 2},
                                           {"Pellard Stock", ".3r rect", 3},
                                           {"Tavimo", ".545 pi", 2},
                                           {"Tavimo", "dfs pi", 1}};
    makers.clear();
    stocks_by_maker.clear();
    stock_by_name.clear();
    for (auto& list : stock_lists) list.clear();
    for (std::size_t i = 0; i < std::size(kCatalogue); ++i) {
        const Entry& e = kCatalogue[i];
        if (makers.empty() || makers.back() != e.maker) makers.push_back(e.maker);
        // The newest maker's list: at i = 2 the maker repeats, makers.size() is still 2, and ".3r
        // rect" becomes the second name in stock_lists[1].
        std::vector<std::string>& list = stock_lists[makers.size() - 1];
        list.push_back(e.stock);
        stocks_by_maker[e.maker] = &list;
        stocks[i] = CLabelInitSetting();
        stocks[i].shape = e.shape;
        // The key is the stock name without its maker, so names must be unique across the whole
        // table; a repeated one would replace the earlier record.
        stock_by_name[e.stock] = &stocks[i];
    }
    return 0;
}

bool CWizard_page_select_volume::OnInitDialog() {
    CWizardDlgBase::OnInitDialog();
    m_makers = res::control<QComboBox>(this, IDC_MAKERS);
    m_stocks = res::control<QListWidget>(this, IDC_STOCKS);
    enable_catalogue(choice == 1);
    if (auto* b = res::control<QRadioButton>(this, IDC_CUSTOM)) {
        b->setChecked(choice == 0);
        QObject::connect(b, &QRadioButton::clicked, this, [this] { CGlobal::guard(0x650, [&] { on_custom(); }); });
    }
    if (auto* b = res::control<QRadioButton>(this, IDC_CATALOGUE))
        QObject::connect(b, &QRadioButton::clicked, this, [this] { CGlobal::guard(0x651, [&] { on_catalogue(); }); });
    if (m_makers)
        QObject::connect(m_makers, &QComboBox::activated, this,
                         [this] { CGlobal::guard(0x652, [&] { on_maker_changed(); }); });
    if (m_stocks)
        QObject::connect(m_stocks, &QListWidget::currentRowChanged, this,
                         [this] { CGlobal::guard(0x653, [&] { on_stock_changed(); }); });
    // Fills only the tables; the maker box stays as it is until on_catalogue copies the names into
    // it.
    build_catalogue();
    take_preview_rect();
    return true;
}

void CWizard_page_select_volume::enable_catalogue(bool on) {
    for (int id : {int(IDC_MAKER_LABEL), int(IDC_STOCK_LABEL), int(IDC_MAKERS), int(IDC_STOCKS)})
        wizardpage::enable(this, id, on);
}

int CWizard_page_select_volume::get_choice(int* out) const {
    *out = choice == 1 ? 1 : 0;
    return 0;
}

void CWizard_page_select_volume::on_custom() {
    choice = 0;
    enable_catalogue(false);
    if (m_makers)
        for (int i = m_makers->count() - 1; i >= 0; --i) m_makers->removeItem(i);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    if (m_stocks)
        for (int i = m_stocks->count() - 1; i >= 0; --i) delete m_stocks->takeItem(i);
    wizardpage::show(this, IDC_PREVIEW, false);
    // Cleared after the list is emptied, since removing rows can move the current row and make
    // on_stock_changed set a record again.
    selected_stock = nullptr;
    update();
}

void CWizard_page_select_volume::on_catalogue() {
    choice = 1;
    enable_catalogue(true);
    // The box is not emptied first: choosing the catalogue again lists the makers again.
    if (m_makers) {
        for (const std::string& m : makers) m_makers->addItem(QString::fromStdString(m));
        m_makers->setCurrentIndex(0);
    }
    // Called by hand because QComboBox sends activated only for a user's choice, not for
    // setCurrentIndex.
    on_maker_changed();
}

void CWizard_page_select_volume::on_maker_changed() {
    if (!m_makers || !m_stocks) return;
    while (m_stocks->count() > 0) delete m_stocks->takeItem(m_stocks->count() - 1);
    const auto it = stocks_by_maker.find(m_makers->currentText().toStdString());
    if (it != stocks_by_maker.end())
        for (const std::string& s : *it->second) m_stocks->addItem(QString::fromStdString(s));
    m_stocks->setCurrentRow(0);
    // Covers a maker without stocks: setCurrentRow(0) then changes nothing and sends no signal,
    // yet the former record must be dropped.
    on_stock_changed();
}

void CWizard_page_select_volume::on_stock_changed() {
    // With no current item the lookup finds nothing, selected_stock becomes null and store falls
    // back to the custom record.
    const auto it = stock_by_name.find(selected_stock_name());
    selected_stock = it == stock_by_name.end() ? nullptr : it->second;
    update();
}

std::string CWizard_page_select_volume::selected_stock_name() const {
    if (!m_stocks || !m_stocks->currentItem()) return {};
    return m_stocks->currentItem()->text().toStdString();
}

int CWizard_page_select_volume::store(CPaperFormat& format) {
    // Just the members named below are copied. Shape and orientation are among them, so they
    // replace what the printer page may have put into the same format.
    const CLabelInitSetting& from = selected_stock ? *selected_stock : custom;
    CLabelInitSetting& to = format.label_setting;
    to.label_width = from.label_width;
    to.label_height = from.label_height;
    to.left_side_margin = from.left_side_margin;
    to.right_side_margin = from.right_side_margin;
    to.shape = from.shape;
    to.orientation = from.orientation;
    to.text = from.text;
    return 0;
}

int CWizard_page_select_volume::leave_page(CWizardDlgBase* from, CWizardDlgBase** out) {
    CWizardDlgBase* next = nullptr;
    if (choice == 1) {
        next = m_wizard->page(CWizardHost::Page::finish);
    } else {
        // Tested afresh for the printer now in the format: one with A4 paper leads to the paper
        // size page, others to the single or multiple page.
        int a4 = 0;
        m_wizard->select_printer_page().is_a4_printer(&a4);
        next = a4 ? m_wizard->page(CWizardHost::Page::paper_size) : m_wizard->page(CWizardHost::Page::single_multi);
    }
    next->set_previous_page(from);
    *out = next;
    return 0;
}

} // namespace zelmark
