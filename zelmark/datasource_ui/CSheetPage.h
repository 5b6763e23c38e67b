#pragma once
// A modeless page of a tab sheet: the sheet builds its window from the page's template, then lets
// it initialise its controls.
namespace zelmark {

class CSheetPage {
public:
    virtual ~CSheetPage() = default;
    virtual bool OnInitDialog() { return true; }
};

} // namespace zelmark
