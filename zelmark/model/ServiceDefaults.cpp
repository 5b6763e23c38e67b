// The defaults of the service interfaces that build on the model: a document without a shell
// takes a paper format of its own, and a new label without the wizard the default label size.
#include "platform/ui/MessageSink.h"
#include "zelmark/model/CLabelInitSetting.h"
#include "zelmark/model/CPaperFormat.h"
#include "zelmark/services/CShellDialogs.h"
#include "zelmark/services/CShellServices.h"

namespace zelmark {

CShellServices::CShellServices() = default;

CShellServices::~CShellServices() = default;

CPaperFormat& CShellServices::default_paper_format() {
    // Without a shell there is no wizard: each new document starts from a format built on the
    // printer that is current now.
    default_format_ = std::make_unique<CPaperFormat>();
    return *default_format_;
}

int CShellDialogs::run_new_label_wizard(int mode, CPaperFormat& format, int* completed) {
    (void)mode;
    // Without the wizard a new label takes the default paper format; a format that names no paper
    // yet gets one label of the default label size per page.
    if (format.paper_width <= 0 || format.paper_height <= 0) {
        const CLabelInitSetting defaults;
        format.paper_width = defaults.label_width;
        format.paper_height = defaults.label_height;
        format.margin_left = format.margin_right = format.margin_top = format.margin_bottom = 0.0;
        format.gap_h = format.gap_v = 0.0;
        format.rows = format.columns = 1;
        format.label_setting.label_width = defaults.label_width;
        format.label_setting.label_height = defaults.label_height;
    }
    *completed = 1;
    return platform::IDOK;
}

} // namespace zelmark
