/*
 * Turns a symbology's type index into a new controller through a constant table of factory
 * functions. The table is expanded from the same class list that names the symbologies, so an
 * entry's position is its type index. The prototype service bypasses the table and runs one fixed
 * controller on the barcode it is given.
 */
#include "zelmark/barcode_controllers/CSymbologyControllers.h"

#include "zelmark/barcode/CBarcodeList.h"
#include "zelmark/barcode_controllers/Controllers.h"

namespace zelmark {

namespace {

template <class T> std::unique_ptr<CCtrlBarcodeBase> make() { return std::make_unique<T>(); }

using Factory = std::unique_ptr<CCtrlBarcodeBase> (*)();

#define ZM_CONTROLLER_FACTORY(Name, Object, Controller) make<Controller>,
constexpr Factory kFactories[] = {ZM_SYMBOLOGY_CLASSES(ZM_CONTROLLER_FACTORY)};
#undef ZM_CONTROLLER_FACTORY
// Checks the number of entries only; their order must match the type indices by itself.
static_assert(sizeof kFactories / sizeof kFactories[0] == CBarcodeList::kCount, "one controller per symbology");

} // namespace

// The static local registers the classes once, on the first call, even if that call's index is
// invalid.
std::unique_ptr<CCtrlBarcodeBase> CSymbologyControllers::create(int type) {
    // Wherever the controllers are, every barcode class is registered for the label file.
    static const int registered = CBarcodeList::register_classes();
    (void)registered;
    if (!symbology::valid(type)) return nullptr;
    return kFactories[type]();
}

std::unique_ptr<CSymbolDrawer> CSymbologyControllers::drawer(int type) { return create(type); }

void CBarcodeControllerServices::init_prototype_barcode(CDrawBase& barcode, double zoom, double dot_size, int value) {
    CCtrlBarcode_Code39 controller;
    controller.init_new_barcode(&barcode, nullptr, 0, 0, zoom);
    if (auto* b = dynamic_cast<CBarcodeBase*>(&barcode)) {
        // Set after init_new_barcode so that the caller's values replace the controller's
        // defaults.
        b->dot_size_mm = dot_size;
        b->min_module_width_mm = dot_size;
        b->max_module_multiple = value;
    }
}

} // namespace zelmark
