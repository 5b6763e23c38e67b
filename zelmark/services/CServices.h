#pragma once
// The services the program's parts give each other: the program (main.cpp) builds them once and
// hands this value down by reference. Each service is owned elsewhere and outlives the value.
#include "zelmark/services/CDataSourceService.h"
#include "zelmark/services/CDataTreeServices.h"
#include "zelmark/services/CPropertySheetService.h"
#include "zelmark/services/CShellDialogs.h"

namespace zelmark {

struct CServices {
    // The label setup's wizards, the label setup sheet and the program's file dialog.
    CShellDialogs* dialogs = nullptr;
    // The object property sheet.
    CPropertySheetService* property_sheets = nullptr;
    // The data-source dialogs and the side bar's kind trees.
    CDataSourceService* data_sources = nullptr;
    // The side bar's data trees as the editing controllers fill them.
    CDataTreeServices* data_trees = nullptr;
};

// The services of a program without its dialog modules, each doing what its interface's defaults
// do; a program or test replaces the ones it has.
struct CDefaultServices {
    CShellDialogs dialogs;
    CPropertySheetService property_sheets;
    CDataSourceService data_sources;
    CDataTreeServices data_trees;
    CServices services{&dialogs, &property_sheets, &data_sources, &data_trees};
};

} // namespace zelmark
