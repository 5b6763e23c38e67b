#pragma once
// What a document asks of the program's parts: the shell, the canvas, the barcode controllers and
// the side bar's data trees. The program hands it to every document it makes; the document's
// controllers reach it through their document. Each service is owned elsewhere and outlives the
// documents.
#include "zelmark/services/CBarcodeServices.h"
#include "zelmark/services/CCanvasServices.h"
#include "zelmark/services/CDataTreeServices.h"
#include "zelmark/services/CShellServices.h"

namespace zelmark {

struct CDocumentServices {
    CShellServices& shell;
    CCanvasServices& canvas;
    CBarcodeServices& barcodes;
    CDataTreeServices& data_trees;
};

// The services of a document without the program around it, each doing what its interface's
// defaults do (a label file read on its own, tests); a test replaces the ones it records.
struct CDefaultDocumentServices {
    CShellServices shell;
    CCanvasServices canvas;
    CBarcodeServices barcodes;
    CDataTreeServices data_trees;
    CDocumentServices services{shell, canvas, barcodes, data_trees};
};

} // namespace zelmark
