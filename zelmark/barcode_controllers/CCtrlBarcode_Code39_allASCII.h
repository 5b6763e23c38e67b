#pragma once
// The controller of full-ASCII Code 39 objects: every character 0-127 painted as its one or two
// Code 39 characters.
#include "zelmark/barcode/CBarcode_Code39_allASCII.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Code39.h"

namespace zelmark {

class CCtrlBarcode_Code39_allASCII : public CCtrlBarcode_Code39 {
public:
    int query_option(int* answer, CDrawBase* object) override;
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    // The full-ASCII symbol. The check character, one Code 39 character whatever its value,
    // enters the encodable text unless it is hidden and grows the symbol width by one character.
    using CCtrlBarcode_Code39::symbol_pattern;
    void symbol_pattern(const CBarcode_Code39& object, CBarcodeLayout& layout, encoders::LinearPattern* out) override;
    // With the plain-readable flag cleared, the readable line shows the full-ASCII forms.
    static void expand_to_full_ascii(const CBarcode_Code39_allASCII& object, std::string* encodable);

protected:
    void lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                          double zoom) override;
};

} // namespace zelmark
