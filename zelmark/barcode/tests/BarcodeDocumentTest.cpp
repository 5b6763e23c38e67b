// Barcodes in the label document: made by symbology index through the run-time classes, ids,
// and a label file with a barcode of every class written and read back.
#include <gtest/gtest.h>

#include "platform/printing/FakePrinterBackend.h"
#include "tests/common/ModelServices.h"
#include "tests/common/TestSupport.h"
#include "zelmark/barcode/CBarcodeList.h"
#include "zelmark/barcode/CBarcode_Code39.h"
#include "zelmark/barcode/CBarcode_DataMatrix.h"
#include "zelmark/barcode/CBarcode_MaxiCode.h"
#include "zelmark/barcode/CBarcode_Pdf417.h"
#include "zelmark/barcode/CBarcode_QrCode.h"
#include "zelmark/model/CClassFactory.h"
#include "zelmark/model/CDataSource_ScreenData.h"
#include "zelmark/model/CZelmarkDoc.h"

using namespace zelmark;

namespace {

class BarcodeDocument : public ::testing::Test {
protected:
    BarcodeDocument() {
        // The constructor runs before each test body, so the classes are registered before a
        // document makes or reads a barcode.
        CBarcodeList::register_classes();
        // The paper size is in tenths of a millimetre: A4 is 210 x 297 mm.
        auto& p = printers.add("Office", {{9, "A4", 2100, 2970}});
        p.dpi_x = p.dpi_y = 300;
        printers.default_name = "Office";
    }
    testsupport::TempHome home;
    platform::FakePrinterBackend printers;
    // The guard holds a pointer to printers, so it must stay declared below it. Members are
    // destroyed in reverse order, and the backend outlives its guard.
    platform::ScopedPrinterBackend printer_guard{&printers};
    testsupport::RecordingMessages messages;
};

} // namespace

TEST_F(BarcodeDocument, EverySymbologyByIndexAndBackFromTheFile) {
    CZelmarkDoc doc(testsupport::default_document_services(), "Label");
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.prototype_barcode->GetRuntimeClass(), RUNTIME_CLASS(CBarcode_Code39));
    // The index serves both as symbology and as position in the array, which the lookups by
    // get_at(type) below depend on.
    for (int type = 0; type < CBarcodeList::kCount; ++type) {
        auto* o = dynamic_cast<CBarcodeBase*>(doc.add_object(CDrawBase::kBarcode, type));
        ASSERT_NE(o, nullptr) << type;
        EXPECT_EQ(o->GetRuntimeClass(), CBarcodeList::get(type)->cls);
        // In a new document the ids run from 1, so type 0 becomes "Barcode1"; the check after
        // reading expects type + 1.
        o->id = doc.barcode_array.get_next_id();
        o->name = "Barcode" + std::to_string(o->id);
        o->reference_scale = 1.0;
        // Position and text differ for each type, so two objects swapped in the file would show
        // up.
        o->layout.origin.x = 100 * type;
        auto source = std::make_unique<CDataSource_ScreenData>();
        source->set_value("T" + std::to_string(type));
        o->data_sources.sources.append(std::move(source));
    }
    // The unchecked cast relies on index 23 being the MaxiCode class.
    static_cast<CBarcode_MaxiCode*>(doc.barcode_array.get_at(23))->mode = "3";
    // The 2-D symbols encoded as a drawing leaves them: reading encodes them again.
    for (int type = 0; type < CBarcodeList::kCount; ++type) {
        CDrawBase* o = doc.barcode_array.get_at(type);
        // A failed dynamic_cast gives null, so the linear barcodes pass through this loop
        // untouched.
        if (auto* qr = dynamic_cast<CBarcode_QrCode*>(o)) qr->encode(qr->error_level);
        if (auto* dm = dynamic_cast<CBarcode_DataMatrix*>(o))
            dm->encode(dm->shape, dm->layout.fixed_columns, dm->layout.fixed_rows);
        if (auto* pdf = dynamic_cast<CBarcode_Pdf417*>(o)) pdf->encode();
        if (auto* maxi = dynamic_cast<CBarcode_MaxiCode*>(o)) maxi->encode();
    }
    // An object flagged deleted stays out of the file.
    doc.add_object(CDrawBase::kBarcode, 5)->deleted = 1;
    // The flagged object still counts in memory, 24 + 1; the document read back must hold 24.
    EXPECT_EQ(doc.barcode_array.get_count(), 25);

    const std::string path = (home / "barcodes.sav").string();
    ASSERT_TRUE(doc.OnSaveDocument(path));
    CZelmarkDoc back(testsupport::default_document_services());
    ASSERT_TRUE(back.OnOpenDocument(path));
    // Messages raised while saving or opening are recorded instead of shown, and each one fails
    // the test with its text.
    for (const auto& m : messages.messages) ADD_FAILURE() << m.caption << ": " << m.text;
    ASSERT_EQ(back.barcode_array.get_count(), 24);
    for (int type = 0; type < CBarcodeList::kCount; ++type) {
        auto* o = dynamic_cast<CBarcodeBase*>(back.barcode_array.get_at(type));
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->GetRuntimeClass(), CBarcodeList::get(type)->cls);
        EXPECT_EQ(o->type_index, type);
        EXPECT_EQ(o->layout.origin.x, 100 * type);
        EXPECT_EQ(o->name, "Barcode" + std::to_string(type + 1));
        EXPECT_EQ(o->data_sources.get_text(), "T" + std::to_string(type));
    }
    EXPECT_EQ(static_cast<CBarcode_MaxiCode*>(back.barcode_array.get_at(23))->mode, "3");
    // Written again, the file is the same.
    const std::string again = (home / "again.sav").string();
    ASSERT_TRUE(back.OnSaveDocument(again));
    // Comparing the bytes also covers fields not checked above: a value changed by reading would
    // be written differently here.
    EXPECT_EQ(testsupport::read_file(again), testsupport::read_file(path));
}

TEST_F(BarcodeDocument, ListIndexesAndIds) {
    CZelmarkDoc doc(testsupport::default_document_services(), "Label");
    CBarcodeArray& list = doc.barcode_array;
    // Valid indexes run from 0 to 23. One past either end gives null and must leave the list
    // empty, without a message.
    EXPECT_EQ(list.create_by_type(24), nullptr);
    EXPECT_EQ(list.create_by_type(-1), nullptr);
    EXPECT_EQ(list.get_count(), 0);
    for (const auto& m : messages.messages) ADD_FAILURE() << m.caption << ": " << m.text;
    // The ids leave a gap at 3.
    for (int id : {1, 2, 4}) list.create_by_type(23)->id = id;
    // The first call fills the gap, the next skips 4, which is taken. No object receives these
    // ids, yet none is handed out twice: the list remembers what it has issued.
    EXPECT_EQ(list.get_next_id(), 3);
    EXPECT_EQ(list.get_next_id(), 5);
    EXPECT_EQ(list.get_next_id(), 6);
    // The factory makes barcodes the same way, outside the list.
    std::unique_ptr<CDrawBase> made(doc.factory.create_object(CDrawBase::kBarcode, 19));
    // The caller owns this object, so the list still counts its three.
    ASSERT_TRUE(made);
    EXPECT_EQ(static_cast<CBarcodeBase*>(made.get())->type_index, 19);
    EXPECT_EQ(list.get_count(), 3);
}
