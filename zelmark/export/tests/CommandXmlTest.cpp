// "command.xml": a hand-built label against a committed golden file, an empty label's frame, the
// element writers' printer numbers, and the database section written and parsed back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/common/TestSupport.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CEachDataBase_File.h"
#include "zelfeed/database/CEachDataBase_Sql.h"
#include "zelmark/barcode/CBarcode_EAN13.h"
#include "zelmark/barcode/CBarcode_EANUPC_5digit.h"
#include "zelmark/export/CCtrlDrawScan.h"
#include "zelmark/export/formats/CXml.h"
#include "zelmark/export/tests/ExportTestSupport.h"
#include "zelmark/model/CDataSource_ScreenData.h"
#include "zelmark/model/CText.h"

namespace zelmark {
namespace {

// The golden label: a Code 128 with readable text and a counter, an EAN-13 with a 5-digit add-on,
// a text in a resident face and one in an outline face, a line, a rectangle, an ellipse, a picture.
void make_golden_label(canvastest::Board& board) {
    board.make("line", 2520, 2520, 2900, 2520);
    board.make("rect", 2520, 2540, 2700, 2600);
    board.make("ellipse", 2720, 2540, 2900, 2600);
    board.make("image", 3100, 2520, 0, 0);
    auto* resident = dynamic_cast<CText*>(board.make("text", 2700, 2900, 0, 0));
    auto* outline = dynamic_cast<CText*>(board.make("text", 2700, 3000, 0, 0));
    ASSERT_TRUE(resident && outline);
    std::snprintf(outline->font.lfFaceName, sizeof outline->font.lfFaceName, "%s", "DejaVu Sans");
    outline->font_info.face_name = "DejaVu Sans";
    outline->data_sources.set_value_at(0, "Outline 12");
    resident->data_sources.set_value_at(0, "Resident 12");
    auto* c128 = dynamic_cast<CBarcodeBase*>(board.make_barcode(5, 2520, 2700, "A100"));
    c128->readable_hidden = 0;
    CDataSourceBase* counter = c128->data_sources.sources.front().get();
    counter->sequence().counter_on = 1;
    counter->sequence().alphabet_type = 1;
    auto* ean = dynamic_cast<CBarcode_EAN13*>(board.make_barcode(8, 2520, 2950, "590123412345"));
    ean->addon_kind = 2;
    if (!ean->addon5) ean->addon5 = std::make_unique<CBarcode_EANUPC_5digit>();
    board.paint();
}

TEST(CommandXml, GoldenLabel) {
    canvastest::Environment env;
    exporttest::add_label_printer(env, "Label", 300);
    canvastest::Board board(env);
    exporttest::use_printer(board, "Label", 100.0, 60.0);
    make_golden_label(board);
    zelmark::CCtrlDrawScan& scan = board.canvas.get_scan();
    exporttest::run_export(board, 1);
    // Without the label bitmap, whose pixels are the fonts' own.
    ASSERT_EQ(scan.write_command_xml(board.view.GetDocument(), 1, 0), 0);
    const std::string xml = testsupport::read_file(scan.work_file(CCtrlDrawScan::kCommandXml));
    const std::string golden_path = std::string(ZM_TEST_DATA) + "/golden_command.xml";
    if (std::getenv("ZELMARK_UPDATE_GOLDEN")) testsupport::write_file(golden_path, xml);
    EXPECT_EQ(xml, testsupport::read_file(golden_path));
    scan.clear_field_formats(board.view.GetDocument());
}

TEST(CommandXml, EmptyLabelFrame) {
    canvastest::Environment env;
    exporttest::add_label_printer(env, "Label", 203);
    canvastest::Board board(env);
    exporttest::use_printer(board, "Label", 52.9, 101.5);
    const exporttest::Exported out = exporttest::run_export(board, 1);
    EXPECT_EQ(out.written, 0);
    EXPECT_EQ(out.painted, 0);
    EXPECT_EQ(out.xml, R"(<?xml version="1.0"?>
<ZelFormat>
	<Header />
	<Width>52</Width>
	<Height>101</Height>
	<PrinterDPI>203</PrinterDPI>
	<PrinterSameLabel>1</PrinterSameLabel>
	<PrinterSequenceNum>1</PrinterSequenceNum>
	<PrinterCtrlType>0</PrinterCtrlType>
	<LabelLanguage>English </LabelLanguage>
	<LabelDirection>1</LabelDirection>
	<StaticArray>
		<Static ID="1">
			<Number>1</Number>
			<Name>DataBase</Name>
			<StartX />
			<StartY />
			<Width />
			<Hight />
			<Type>DataBase</Type>
			<Detail>
				<AllDataBase />
			</Detail>
		</Static>
	</StaticArray>
	<DynamicArray />
</ZelFormat>
)");
    // The bitmap element asked for without a bitmap: empty content, and an empty file made.
    CCtrlDrawScan& scan = board.canvas.get_scan();
    ASSERT_EQ(scan.write_command_xml(board.view.GetDocument(), 1, 1), 0);
    CXml xml;
    xml.createdoc();
    xml.setfilename(scan.work_file(CCtrlDrawScan::kCommandXml).string());
    xml.loadfile();
    std::string type, content = "unchanged";
    xml.getnodetext("StaticArray/Static [@ID=0]/Type", type);
    xml.getnodetext("StaticArray/Static [@ID=0]/Detail/Content", content);
    EXPECT_EQ(type, "Wholebitmap");
    EXPECT_EQ(content, "");
    EXPECT_TRUE(std::filesystem::exists(scan.work_file(CCtrlDrawScan::kBitmapFile)));
    // The work files go with the export.
    const std::filesystem::path folder = scan.work_folder();
    scan.clear_field_formats(board.view.GetDocument());
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(CommandXml, AFailedSaveIsAFailure) {
    canvastest::Environment env;
    canvastest::Board board(env);
    CCtrlDrawScan& scan = board.canvas.get_scan();
    board.canvas.attach_export();
    std::filesystem::create_directory(scan.work_file(CCtrlDrawScan::kCommandXml)); // a folder in the way
    EXPECT_EQ(scan.write_command_xml(board.view.GetDocument(), 1, 0), 1);
    scan.clear_field_formats(board.view.GetDocument());
}

// ---- Database section ------------------------------------------------------------------------------

TEST(CommandXml, DatabaseSectionReadsBack) {
    canvastest::Environment env;
    canvastest::Board board(env);
    zelfeed::CAllDataBase_SQLite& set = board.doc.database_set;
    auto* file = dynamic_cast<zelfeed::CEachDataBase_File*>(set.NewEachDataBase_Base(6));
    ASSERT_TRUE(file);
    file->alias = "people", file->name = "people.txt", file->delimiter = ",", file->first_row_names = 1;
    file->source = "/data/people.txt";
    auto* table = file->tables.append(std::make_unique<zelfeed::CEachTable>());
    table->name = "people";
    table->info = {"people", "TABLE", ""};
    for (const char* f : {"id", "name"}) {
        auto* field = table->fields.append(std::make_unique<zelfeed::CEachField>());
        field->name = field->second_name = f;
        field->type = "TEXT", field->size = "255";
    }
    auto* search = table->searches.NewSearch_condition();
    search->field = "name", search->operate = "<>", search->value = "Bob", search->connective = "end";

    auto* odbc = dynamic_cast<zelfeed::CEachDataBase_Sql*>(set.NewEachDataBase_Base(5));
    ASSERT_TRUE(odbc);
    odbc->alias = "stock", odbc->name = "stock";
    odbc->source = "DSN=Stock;UID=label";
    for (const char* t : {"items", "prices"}) {
        auto* tb = odbc->tables.append(std::make_unique<zelfeed::CEachTable>());
        tb->name = t;
        tb->info = {t, "TABLE", "dbo"};
    }
    auto* join = odbc->joins.NewJoin_condition();
    join->left_table = "items", join->left_table_source = "items", join->left_field = "id", join->operate = "=";
    join->right_table = "prices", join->right_table_source = "prices", join->right_field = "item";
    auto* sort = odbc->sorts.NewSort_condition();
    sort->table = "items", sort->field = "id", sort->descending = 1;
    auto* cross = set.join_list.NewJoin_condition();
    cross->left_table = "people.people", cross->left_table_source = "people", cross->left_field = "id";
    cross->operate = "<>";
    cross->right_table = "stock.items", cross->right_table_source = "items", cross->right_field = "owner";

    CXml xml;
    xml.createdoc();
    xml.addrootnode("ZelFormat", "");
    xml.addnode("ZelFormat", "StaticArray", "", "", "");
    CCtrlDrawScan& scan = board.canvas.get_scan();
    ASSERT_EQ(scan.write_database_xml(board.view.GetDocument(), 1, &xml), 0);

    const std::string p = "StaticArray/Static [@ID=1]/Detail";
    auto text = [&](const std::string& path) {
        std::string t;
        xml.getnodetext(path, t);
        return t;
    };
    EXPECT_EQ(text(p + "/AllDataBase/Joincondition [@ID=0]"),
              "people.people,people,id,notequal,stock.items,items,owner;");
    const std::string d0 = p + "/EachDataBase [@ID=0]", d1 = p + "/EachDataBase [@ID=1]";
    EXPECT_EQ(text(d0 + "/Type"), "TextFile");
    EXPECT_EQ(text(d0 + "/Source"), "/data/people.txt");
    EXPECT_EQ(text(d0 + "/CustomerSQL"), "");
    EXPECT_EQ(xml.findnode(d0 + "/Join"), 0);
    EXPECT_EQ(xml.findnode(d0 + "/Join/JoinCondition"), 1);
    EXPECT_EQ(xml.findnode(d0 + "/Sort/SortCondition"), 1);
    EXPECT_EQ(text(d0 + "/EachTable [@ID=0]/Content"), "people,people,,TABLE;");
    EXPECT_EQ(text(d0 + "/EachTable [@ID=0]/Query/SearchCondition [@ID=0]"), "name,notequal,Bob,end;");
    EXPECT_EQ(text(d0 + "/EachTable [@ID=0]/EachField [@ID=1]/Content"), "name,name,255,TEXT;");
    EXPECT_EQ(text(d1 + "/Type"), "ODBC");
    EXPECT_EQ(text(d1 + "/Join/JoinCondition [@ID=0]"), "items,items,id,equal,prices,prices,item;");
    EXPECT_EQ(text(d1 + "/Sort/SortCondition [@ID=0]"), "items,id,desc;");
    EXPECT_EQ(text(d1 + "/EachTable [@ID=1]/Content"), "prices,prices,dbo,TABLE;");

    // The database classes read their texts back.
    zelfeed::CAllDataBase_SQLite back;
    auto* f2 = back.NewEachDataBase_Base(zelfeed::CEachDataBase_Base::get_table_type(text(d0 + "/Type")));
    f2->set_message(1, text(d0 + "/SubType"));
    f2->set_message(3, text(d0 + "/Source"));
    auto* t2 = f2->tables.append(std::make_unique<zelfeed::CEachTable>());
    t2->set_message(0, text(d0 + "/EachTable [@ID=0]/Content"));
    t2->set_message(1, text(d0 + "/EachTable [@ID=0]/Query/SearchCondition [@ID=0]"));
    t2->analysizalltable();
    EXPECT_EQ(f2->alias, "people");
    EXPECT_EQ(f2->get_source_for_template(), "/data/people.txt");
    ASSERT_EQ(t2->searches.GetArraySize(), 1);
    EXPECT_EQ(t2->searches.list[0]->operate, " <> ");
    auto* o2 = back.NewEachDataBase_Base(zelfeed::CEachDataBase_Base::get_table_type(text(d1 + "/Type")));
    o2->set_message(1, text(d1 + "/SubType"));
    o2->pending_join_texts.push_back(text(d1 + "/Join/JoinCondition [@ID=0]"));
    o2->pending_sort_texts.push_back(text(d1 + "/Sort/SortCondition [@ID=0]"));
    o2->analysizalltable();
    ASSERT_EQ(o2->joins.GetArraySize(), 1);
    EXPECT_EQ(o2->joins.list[0]->operate, " = ");
    auto* sql = dynamic_cast<zelfeed::CEachDataBase_Sql*>(o2);
    ASSERT_TRUE(sql);
    ASSERT_EQ(sql->sorts.GetArraySize(), 1);
    EXPECT_EQ(sql->sorts.list[0]->descending, 1);
}

} // namespace
} // namespace zelmark
