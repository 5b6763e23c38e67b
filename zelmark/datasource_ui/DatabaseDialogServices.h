#pragma once
// What the database dialogs ask of the program: the document whose database set they edit and the
// program's file dialog. The program hands it to the data-source module, which hands it to every
// dialog it opens.
#include <functional>

namespace zelmark {

class CShellDialogs;
class CZelmarkDoc;

struct CDatabaseDialogServices {
    // The program's file dialog.
    CShellDialogs& dialogs;
    // The document of the active frame; null when there is none. Unset: none.
    std::function<CZelmarkDoc*()> active_document;

    CZelmarkDoc* document() const { return active_document ? active_document() : nullptr; }
};

} // namespace zelmark
