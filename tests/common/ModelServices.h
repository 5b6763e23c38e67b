#pragma once
// The model's services as a test program without windows provides them: the shell's A4 default
// paper format and active document.
#include <memory>

#include "zelmark/model/CPaperFormat.h"
#include "zelmark/services/CDocumentServices.h"
#include "zelmark/services/CShellServices.h"

namespace zelmark {
class CZelmarkDoc;
} // namespace zelmark

namespace testsupport {

// The services of a document made without the program around it: each interface's defaults.
zelmark::CDocumentServices& default_document_services();

// An A4 default paper format, made when first asked for, and the document a test makes active.
class TestShell : public zelmark::CShellServices {
public:
    zelmark::CPaperFormat& default_paper_format() override;
    zelmark::CZelmarkDoc* active_document() override { return active; }
    std::unique_ptr<zelmark::CPaperFormat> format;
    zelmark::CZelmarkDoc* active = nullptr;
};

} // namespace testsupport
