#include "zelmark/services/CShellServices.h"

#include "zelmark/model/CPaperFormat.h"

namespace zelmark {

CShellServices::CShellServices() = default;

CShellServices::~CShellServices() = default;

CPaperFormat& CShellServices::default_paper_format() {
    // Without a shell there is no wizard: each new document starts from a format built on the
    // printer that is current now.
    default_format_ = std::make_unique<CPaperFormat>();
    return *default_format_;
}

} // namespace zelmark
