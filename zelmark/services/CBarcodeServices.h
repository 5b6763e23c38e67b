#pragma once
// What the document asks of the barcode controllers: the defaults of its prototype barcode. The
// barcode controllers implement it; without them the prototype keeps its class defaults.
namespace zelmark {

class CDrawBase;

class CBarcodeServices {
public:
    virtual ~CBarcodeServices() = default;
    // Gives the document's prototype barcode (a Code 39 object) the Code 39 controller's defaults
    // for a new barcode at `zoom`, its two dot sizes (millimetres per printer dot) and the further
    // value the document sets to `value`.
    virtual void init_prototype_barcode(CDrawBase& barcode, double zoom, double dot_size, int value) {
        (void)barcode, (void)zoom, (void)dot_size, (void)value;
    }
};

} // namespace zelmark
