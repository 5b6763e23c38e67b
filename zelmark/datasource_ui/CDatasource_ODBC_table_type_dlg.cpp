#include "zelmark/datasource_ui/CDatasource_ODBC_table_type_dlg.h"

#include <QCheckBox>
#include <algorithm>

#include "platform/resources/DialogBuilder.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/DatasourceUi.h"

namespace zelmark {

namespace res = platform::resources;

const std::array<CDatasource_ODBC_table_type_dlg::kind_box, 9> CDatasource_ODBC_table_type_dlg::kKinds = {{
    {"TABLE", 1280},
    {"VIEW", 1376},
    {"SYNONYM", 1407},
    {"SYSTEM TABLE", 1383},
    {"SYSTEM VIEW", 1389},
    {"ALIAS", 1404},
    {"LOCAL TEMPORARY", 1402},
    {"GLOBAL TEMPORARY", 1396},
    {"ENTER TABLE NAME", 1423},
}};

CDatasource_ODBC_table_type_dlg::CDatasource_ODBC_table_type_dlg(const std::vector<std::string>& types, QWidget* parent)
    : QDialog(parent), table_types(types) {
    res::DialogBuilder::build(this, dsui::resources(), IDD);
}

CDatasource_ODBC_table_type_dlg::~CDatasource_ODBC_table_type_dlg() = default;

bool CDatasource_ODBC_table_type_dlg::OnInitDialog() {
    bool enter_name = false;
    for (const std::string& t : table_types) {
        for (const kind_box& k : kKinds)
            if (t == k.name)
                if (auto* box = res::control<QCheckBox>(this, k.control)) box->setChecked(true);
        if (t == "ENTER TABLE NAME") enter_name = true;
    }
    for (const kind_box& k : kKinds)
        if (k.control != IDC_ENTER_NAME)
            if (auto* box = res::control<QCheckBox>(this, k.control)) box->setEnabled(!enter_name);
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    return true;
}

void CDatasource_ODBC_table_type_dlg::OnOK() {
    table_types.clear();
    for (const kind_box& k : kKinds)
        if (auto* box = res::control<QCheckBox>(this, k.control); box && box->isChecked())
            table_types.push_back(k.name);
    done(platform::IDOK);
}

int CDatasource_ODBC_table_type_dlg::DoModal() {
    OnInitDialog();
    return platform::message_sink().modal_dialog("CDatasource_ODBC_table_type_dlg", [this] {
        return exec() == platform::IDOK ? platform::IDOK : platform::IDCANCEL;
    });
}

} // namespace zelmark
