#pragma once
// The object property sheet as the shell reaches it: the property pages' module gives the program
// its sheet; without it the Property command says that it is not available.

namespace zelmark {

struct CPropertySheetRequest;

class CPropertySheetService {
public:
    virtual ~CPropertySheetService() = default;
    // Runs the sheet modally for the request of the canvas.
    virtual void run_property_sheet(CPropertySheetRequest& request);
};

} // namespace zelmark
