#pragma once
// The object property sheet as its pages see it: the pages in its slots, its tab names, the
// barcode page's notifications, the view it edits and the default barcode of apply mode 0. The
// sheet implements it and hands it to the pages it makes; the pages add and take out tabs through
// the skinned sheet they are in.
namespace zelmark {

class CCanvasView;
class CDrawBase;
class CPropertyPage;

class CPropertySheetHost {
public:
    // The page in the slot of a kind (1-11), or null.
    virtual CPropertyPage* page_in_slot(int kind) const = 0;
    template <class T> T* slot_page(int kind) const { return dynamic_cast<T*>(page_in_slot(kind)); }
    // Names every tab after the slot that holds its page.
    virtual void name_tabs() = 0;
    // The barcode page's symbology changed (or is told again): the readable page follows it.
    virtual void symbology_changed(int type) = 0;
    virtual CCanvasView* view() const = 0;
    // The default barcode that the font page's apply writes in apply mode 0.
    virtual CDrawBase* default_barcode() const = 0;
    // Replaces the default barcode everywhere the sheet and its pages hold it.
    virtual void replace_default_barcode(CDrawBase* old_object, CDrawBase* replacement) = 0;

protected:
    ~CPropertySheetHost() = default;
};

} // namespace zelmark
