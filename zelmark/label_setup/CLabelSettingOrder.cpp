/*
 * Offers two drop-down lists for the corner where label numbering starts and the direction it
 * runs, and stores the chosen list index as the code in the bound paper format. The order of the
 * entries is therefore part of the stored data. A choice is written to the format and followed by
 * update(), while refresh_from_layout carries the stored codes back to the lists.
 */
#include "zelmark/label_setup/CLabelSettingOrder.h"

#include <QComboBox>

#include "platform/resources/DialogBuilder.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/label_setup/resource.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CPaperFormat.h"

namespace zelmark {

namespace res = platform::resources;

CLabelSettingOrder::CLabelSettingOrder() : CLabelSettingBase(IDD_LS_SEQUENCE) { m_numbering = 1; }

bool CLabelSettingOrder::OnInitDialog() {
    CLabelSettingBase::OnInitDialog();
    start_list = res::control<QComboBox>(this, IDC_START);
    direction_list = res::control<QComboBox>(this, IDC_DIRECTION);
    if (!start_list || !direction_list) return true;
    start_list->clear();
    direction_list->clear();
    // Positions are the start_corner codes: LeftTop is 0, RightBottom is 3.
    for (const char* t : {"LeftTop", "RightTop", "LeftBottom", "RightBottom"})
        start_list->addItem(QString::fromStdString(zelfeed::CLanguage::TranslateTab_s(t)));
    for (const char* t : {"Horizen", "Vertical"})
        direction_list->addItem(QString::fromStdString(zelfeed::CLanguage::TranslateTab_s(t)));
    QObject::connect(start_list, &QComboBox::activated, this,
                     [this] { CGlobal::guard(0x730, [&] { on_start_changed(); }); });
    QObject::connect(direction_list, &QComboBox::activated, this,
                     [this] { CGlobal::guard(0x731, [&] { on_direction_changed(); }); });
    refresh_from_layout();
    return true;
}

int CLabelSettingOrder::refresh_from_layout() {
    if (!start_list || !direction_list) return 0;
    const CPaperFormat& pf = *paper_format;
    // Setting an index from code must not look like a change made by the user.
    const QSignalBlocker b1(start_list), b2(direction_list);
    // One label has no order to choose, but 1 row by 3 columns does. The stored codes stay
    // untouched here, so they reappear once the layout grows.
    if (pf.rows < 2 && pf.columns < 2) {
        start_list->setCurrentIndex(-1);
        direction_list->setCurrentIndex(-1);
        start_list->setEnabled(false);
        direction_list->setEnabled(false);
        return 0;
    }
    if (pf.start_corner >= 0 && pf.start_corner <= 3) start_list->setCurrentIndex(pf.start_corner);
    if (pf.direction >= 0 && pf.direction <= 1) direction_list->setCurrentIndex(pf.direction);
    start_list->setEnabled(true);
    direction_list->setEnabled(true);
    return 0;
}

void CLabelSettingOrder::on_start_changed() {
    paper_format->start_corner = start_list->currentIndex();
    update();
}

void CLabelSettingOrder::on_direction_changed() {
    paper_format->direction = direction_list->currentIndex();
    update();
}

} // namespace zelmark
