/*
 * Turns the label of a document into printer commands in two stages that meet in a file: the
 * document's field formats become a command XML, and that XML is read back and turned into DPL
 * records. The stages share the `xml` member, which one method at a time creates and releases, and
 * the work folder, so clearing between them loses the input of the next. They also share a
 * numbering of elements: in the static array 0 is the bitmap, 1 the databases and 2 onwards the
 * field formats, while the dynamic array starts at 1. Most steps return 0 for success, and a
 * record that cannot be printed by a command is skipped as a success. `print_raw` is the exception
 * and returns 1 when the job went out.
 */
#include "zelmark/export/CCtrlDrawScan.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/paths/Paths.h"
#include "platform/printing/PrinterBackend.h"
#include "platform/profile/Profile.h"
#include "platform/text/CBase64.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/export/ElementWriters.h"
#include "zelmark/export/dpl/DplBarcodeData.h"
#include "zelmark/export/dpl/DplPrinter.h"
#include "zelmark/export/dpl/DplRecords.h"
#include "zelmark/export/formats/CLineFieldFormat.h"
#include "zelmark/export/formats/CommandXmlFrame.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

namespace fs = std::filesystem;

namespace {

// Writes `bytes` to the file, appending or replacing it; a new file is made with mode 0600.
bool write_work_file(const std::string& path, std::string_view bytes, bool append) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    const int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0) return false;
    // A single write may take only part of the bytes, so the loop goes on from `done` until all
    // are out. An interrupted call is repeated, while any other error or a write of nothing ends
    // the loop as a failure.
    std::size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // The close stands first in the expression so that the descriptor is released even after a
    // failed write. An error that only shows up at closing also makes the result false.
    return ::close(fd) == 0 && ok;
}

// An empty file is a success with an empty `out`. When the file cannot be opened, `out` keeps what
// it held, so callers pass an empty string.
bool read_work_file(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The texts of the Detail elements in order, up to the first one that is missing.
std::vector<std::string> detail_texts(CXml& xml, const std::string& element, std::initializer_list<const char*> names) {
    // Stopping at the first gap keeps each text at the index of its name. With seven names and the
    // fifth missing, four texts come back, so callers compare the size before they index.
    std::vector<std::string> out;
    for (const char* name : names) {
        const std::string path = element + "/Detail/" + name;
        if (xml.findnode(path) != 0) break;
        std::string text;
        xml.getnodetext(path, text);
        out.push_back(text);
    }
    return out;
}

// The text of one Detail element; empty when it is missing.
std::string detail_text(CXml& xml, const std::string& element, const char* name) {
    const auto v = detail_texts(xml, element, {name});
    return v.empty() ? std::string() : v.front();
}

// The printed text of an element (UTF-8): the values of its fixed-text sources
// ("[ScreenData][Base64]"); counters, dates, times and database fields need Printalk's job and are
// left out here.
std::string screen_text(CXml& xml, const std::string& element) {
    std::string data;
    // Sources are numbered from 0 and the first missing ID ends the search. Each one is decoded by
    // itself and the results are joined in ID order.
    for (int k = 0;; ++k) {
        const std::string s = element + "/Detail/PrintData/DataSource [@ID=" + std::to_string(k) + "]";
        if (xml.findnode(s) != 0) break;
        std::string settings;
        xml.getnodetext(s + "/DataSource", settings);
        static const std::string kHead = "[ScreenData][";
        // The head is 13 characters long. For "[ScreenData][QUJD]", 18 characters, the part taken
        // starts at 13 and is 18 - 13 - 1 = 4 long, "QUJD", which decodes to "ABC". Settings in
        // another form add nothing.
        if (settings.rfind(kHead, 0) == 0 && settings.size() > kHead.size() && settings.back() == ']')
            data += platform::text::CBase64::decode(
                std::string_view(settings).substr(kHead.size(), settings.size() - kHead.size() - 1));
    }
    return data;
}

// The printed data of an element as the printer takes it (code-page-936 bytes).
std::string screen_data(CXml& xml, const std::string& element) {
    return platform::text::utf8_to_cp936(screen_text(xml, element));
}

// The SubType and Special of the barcode element named `name`; empty texts when there is none.
std::pair<std::string, std::string> barcode_named(CXml& xml, const std::string& name) {
    // The first element with the name decides: if it is not a barcode the search ends with empty
    // texts, even if a later barcode has the same name.
    for (int n = 1;; ++n) {
        const std::string p = "DynamicArray/Dynamic [@ID=" + std::to_string(n) + "]";
        if (xml.findnode(p) != 0) break;
        std::string type, own_name;
        xml.getnodetext(p + "/Type", type);
        xml.getnodetext(p + "/Name", own_name);
        if (own_name != name) continue;
        if (type != "Barcode") break;
        std::string sub_type;
        xml.getnodetext(p + "/SubType", sub_type);
        return {sub_type, detail_text(xml, p, "Special")};
    }
    return {};
}

std::string label_language() {
    const int id =
        platform::profile::GetPrivateProfileInt("Main", "Language", 0, platform::paths::program_ini().string());
    // Any value but 0x804, including the default 0 for a missing entry, gives English. Both texts
    // end in a space, which goes into the LabelLanguage node with them.
    return id == 0x804 ? "Chinese " : "English ";
}

} // namespace

CCtrlDrawScan::CCtrlDrawScan() = default;

// Defined here and not in the header, because the header only declares WorkFolder and the
// `unique_ptr` needs the complete type to delete it.
CCtrlDrawScan::~CCtrlDrawScan() = default;

const fs::path& CCtrlDrawScan::work_folder() {
    // The folder is made on first use and again on the first use after `clear_field_formats`, then
    // without the earlier files. Do not keep the returned reference beyond that clearing.
    if (!work_) work_ = std::make_unique<platform::paths::WorkFolder>();
    return work_->path();
}

// ---- Building and clearing --------------------------------------------------------------------------

int CCtrlDrawScan::attach(Source source) {
    // A source without a zoom function counts as not attached: `build_field_formats` then returns
    // 1 and `write_element` writes nothing.
    source_ = std::move(source);
    return 0;
}

writers::WriterContext CCtrlDrawScan::context(CZelmarkDoc* doc, platform::CDC* dc, int dpi) const {
    writers::WriterContext w;
    w.doc = doc;
    // The zoom is asked for at each call, so building and writing each use the zoom of their own
    // moment. It must not change between them if both are to work in the same view units.
    w.draw = CDrawContext::device(dc, source_.zoom ? source_.zoom() : 1.0, {}, dpi);
    w.symbology = source_.symbology;
    return w;
}

int CCtrlDrawScan::build_field_formats(CZelmarkDoc* doc, platform::CDC* dc, int left, int top, int origin_x,
                                       int origin_y, int dpi, int width, int height, int* count) {
    // This return comes before anything is touched: `count` and the lists of an earlier export
    // stay as they were. A null document, in contrast, gives 0 with `count` set to 0.
    if (!attached()) return 1;
    if (count) *count = 0;
    // Each export builds the lists anew: nothing of an earlier one stays.
    if (doc) {
        doc->paper_format.static_field_formats.clear();
        doc->paper_format.dynamic_field_formats.clear();
    }
    if (!doc) return 0;
    int result = 0;
    const writers::WriterContext w = context(doc, dc, dpi);
    // Lines come first for a reason: `generate_command_file` stops at the first static element
    // that is not a line, so a static field format placed ahead of the lines would cut them off
    // from the command file.
    static constexpr int kOrder[] = {CDrawBase::kLine,      CDrawBase::kBarcode, CDrawBase::kEllipse,
                                     CDrawBase::kRectangle, CDrawBase::kText,    CDrawBase::kImage};
    for (const int kind : kOrder) {
        const writers::ElementWriter* writer = writers::element_writer(kind);
        // A kind without a writer or without a build step is passed over and does not count as a
        // failure.
        if (!writer || !writer->build) continue;
        int painted = 0;
        // A failing writer does not stop the ones after it. The lists may therefore be partly
        // filled when the result is 1.
        if (writer->build(w, left, top, origin_x, origin_y, width, height, &painted) != 0) result = 1;
        // This counts writers and not objects: five lines painted by the line writer add 1.
        if (count && painted) *count += 1;
    }
    return result;
}

int CCtrlDrawScan::clear_field_formats(CZelmarkDoc* doc) {
    if (doc) {
        doc->paper_format.static_field_formats.clear();
        doc->paper_format.dynamic_field_formats.clear();
    }
    // This runs for a null document too. It must come after the last step that needs a work file,
    // since the command XML, the bitmap and the command file go with the folder.
    work_.reset();
    return 0;
}

// ---- Command XML ----------------------------------------------------------------------------------

int CCtrlDrawScan::write_command_xml(CZelmarkDoc* doc, int label_direction, int with_bitmap) {
    if (!doc) return 1;
    // The printer's resolution: the command-file writers divide by it.
    doc->paper_format.printer.GetPrinterResolution(&printer_dpi);
    const CLabelInitSetting& label = doc->paper_format.label_setting;
    const CPrinter_setting& printer = doc->paper_format.printer;
    // `write_element` adds its nodes to this same member, so it has effect only between this call
    // and `releasedoc`. Each return from here on releases the document first.
    xml.createdoc();
    if (!xml.isdoccreated()) {
        xml.releasedoc();
        return 1;
    }
    xml.setfilename(work_file(kCommandXml).string());
    // The nodes go in from the outside inwards: the root, then its children, among them the two
    // empty arrays that the element writers hang their elements on.
    xml.addrootnode("ZelFormat", "");
    for (const auto& [name, text] : {
             std::pair<const char*, std::string>{"Header", ""},
             {"Width", std::to_string(units::trunc(label.label_width))},
             {"Height", std::to_string(units::trunc(label.label_height))},
             {"PrinterDPI", std::to_string(printer_dpi)},
             {"PrinterSameLabel", std::to_string(printer.identical_copies)},
             {"PrinterSequenceNum", std::to_string(printer.serialized_count)},
             {"PrinterCtrlType", "0"},
             {"LabelLanguage", label_language()},
             {"LabelDirection", std::to_string(label_direction)},
             {"StaticArray", ""},
             {"DynamicArray", ""},
         })
        xml.addnode("ZelFormat", name, text, "", "");
    // Without a bitmap, static number 0 is left out and the others keep their numbers. Its absence
    // is how `generate_command_file` knows that there is no picture to download.
    if (with_bitmap) write_whole_bitmap_xml(0, work_file(kBitmapFile).string(), &xml);
    write_database_xml(doc, 1, &xml);

    // Numbers 0 and 1 are taken by the bitmap and the databases. A writer gets the address of the
    // number and can move it on; the loop then adds one more for the next field format. The
    // numbers must run without a gap, because the reader stops at the first one it cannot find.
    int number = 2;
    for (const auto& f : doc->paper_format.static_field_formats.list) {
        int kind = -1;
        f->get_object_kind(&kind);
        write_element(kind, doc, label_direction, &number, f.get());
        ++number;
    }
    number = 1;
    for (const auto& f : doc->paper_format.dynamic_field_formats.list) {
        int kind = -1;
        f->get_object_kind(&kind);
        write_element(kind, doc, label_direction, &number, f.get());
        ++number;
    }
    // A file that was not written must not pass for the label: the next step would print a stale one.
    const int saved = xml.savefile();
    xml.releasedoc();
    return saved == 0 ? 0 : 1;
}

int CCtrlDrawScan::write_element(int kind, CZelmarkDoc* doc, int label_direction, int* number,
                                 platform::CObject* field_format) {
    const writers::ElementWriter* writer = writers::element_writer(kind);
    // Nothing to write is not an error: an unattached driver or a kind without a writer returns 0
    // and leaves `number` alone.
    if (!attached() || !writer || !writer->write) return 0;
    return writer->write(context(doc), label_direction, number, field_format, &xml);
}

int CCtrlDrawScan::write_whole_bitmap_xml(int number, const std::string& path, CXml* doc) {
    const std::string n = std::to_string(number);
    doc->addnode("StaticArray", "Static", "", "ID", n);
    const std::string p = static_path(number);
    // The element's Type differs from its Name in one letter.
    for (const auto& [name, text] : {std::pair<const char*, std::string>{"Number", n},
                                     {"Name", "WholeBitmap"},
                                     {"StartX", ""},
                                     {"StartY", ""},
                                     {"Width", ""},
                                     {"Hight", ""},
                                     {"Type", "Wholebitmap"},
                                     {"Detail", ""}})
        doc->addnode(p, name, text, "", "");
    CGlobal::guard(0x8C, [&] {
        std::string bytes;
        // After a failed read `bytes` is still empty, so the Content node is added all the same,
        // from no bytes.
        if (!read_work_file(path, &bytes)) write_work_file(path, "", true); // a missing file is made, empty
        doc->addnode(p + "/Detail", "Content", platform::text::CBase64::encode(bytes), "", "");
    });
    return 0;
}

int CCtrlDrawScan::write_database_xml(CZelmarkDoc* document, int number, CXml* doc) {
    const std::string n = std::to_string(number);
    doc->addnode("StaticArray", "Static", "", "ID", n);
    const std::string p = static_path(number);
    for (const auto& [name, text] : {std::pair<const char*, std::string>{"Number", n},
                                     {"Name", "DataBase"},
                                     {"StartX", ""},
                                     {"StartY", ""},
                                     {"Width", ""},
                                     {"Hight", ""},
                                     {"Type", "DataBase"},
                                     {"Detail", ""}})
        doc->addnode(p, name, text, "", "");
    const std::string all = p + "/Detail/AllDataBase";
    doc->addnode(p + "/Detail", "AllDataBase", "", "", "");
    // The frame with an empty AllDataBase node is already in place here, so static number 1 exists
    // even without a document and the field formats can start at 2.
    if (!document) return 0;
    const zelfeed::CAllDataBase_SQLite& set = document->database_set;
    std::vector<std::string> texts;
    set.join_list.get_joinstring(texts);
    for (std::size_t i = 0; i < texts.size(); ++i)
        doc->addnode(all, "Joincondition", texts[i], "ID", std::to_string(i));
    int k = 0;
    // The ID moves on only for an entry that is there: a list of A, null, B gives the IDs 0 and 1.
    // Tables and fields below are numbered the same way, each starting at 0 within its parent.
    for (const auto& db : set.database_list) {
        if (!db) continue;
        const std::string id = std::to_string(k++);
        doc->addnode(p + "/Detail", "EachDataBase", "", "ID", id);
        // Siblings share one element name, so the path must carry the ID. Otherwise the nodes of a
        // second database could not be told from those of the first.
        const std::string d = p + "/Detail/EachDataBase [@ID=" + id + "]";
        std::string custom;
        db->get_custom_sql(custom);
        doc->addnode(d, "Type", zelfeed::CEachDataBase_Base::get_table_typeascii(db->kind), "", "");
        doc->addnode(d, "SubType", db->get_database_subtypeascii(), "", "");
        doc->addnode(d, "CustomerSQL", custom, "", "");
        doc->addnode(d, "Source", db->get_source_for_template(), "", "");
        doc->addnode(d, "Join", "", "", "");
        db->get_join_for_template(texts);
        for (std::size_t i = 0; i < texts.size(); ++i)
            doc->addnode(d + "/Join", "JoinCondition", texts[i], "ID", std::to_string(i));
        doc->addnode(d, "Sort", "", "", "");
        db->get_sort_for_template(texts);
        for (std::size_t i = 0; i < texts.size(); ++i)
            doc->addnode(d + "/Sort", "SortCondition", texts[i], "ID", std::to_string(i));
        int t = 0;
        for (const auto& table : db->tables) {
            if (!table) continue;
            const std::string tid = std::to_string(t++);
            doc->addnode(d, "EachTable", "", "ID", tid);
            const std::string tp = d + "/EachTable [@ID=" + tid + "]";
            doc->addnode(tp, "Content", table->get_content_for_template(), "", "");
            doc->addnode(tp, "Query", "", "", "");
            // The vector still holds the sort conditions or the search conditions of the previous
            // table. Emptying it keeps them out of this table's query.
            texts.clear();
            table->get_search_for_template(texts);
            for (std::size_t i = 0; i < texts.size(); ++i)
                doc->addnode(tp + "/Query", "SearchCondition", texts[i], "ID", std::to_string(i));
            int f = 0;
            for (const auto& field : table->fields) {
                if (!field) continue;
                const std::string fid = std::to_string(f++);
                doc->addnode(tp, "EachField", "", "ID", fid);
                doc->addnode(tp + "/EachField [@ID=" + fid + "]", "Content", field->get_content_for_template(), "", "");
            }
        }
    }
    return 0;
}

// ---- The in-process DPL writer -------------------------------------------------------------------------
// The records are Printalk's, written by the same DPL writer; this file carries the fixed data of a
// label printed once.

std::string CCtrlDrawScan::image_name() {
    // Process 1234 with thread 1240 gives "12341240". When the digits exceed 16, the front is cut,
    // so the thread id at the end stays whole. The same thread gets the same name for each job.
    std::string name = std::to_string(::getpid()) + std::to_string(::gettid());
    if (name.size() > 16) name = name.substr(name.size() - 16);
    return name;
}

int CCtrlDrawScan::write_system_block(const std::string& path) {
    // This is the one record method that replaces the file instead of appending. It must run
    // first, or it would wipe out the records before it.
    return write_work_file(path, dpl::system_block("0500"), false) ? 0 : 1;
}

int CCtrlDrawScan::write_label_start(const std::string& path) {
    return write_work_file(path, dpl::label_start({}, true), true) ? 0 : 1;
}

int CCtrlDrawScan::write_image_download(const std::string& path, std::string_view picture, std::string* name) {
    *name = image_name();
    // The name is set before the write, so the caller has it even when the download could not be
    // written.
    return write_work_file(path, dpl::bmp_download(*name, picture), true) ? 0 : 1;
}

int CCtrlDrawScan::append_line_record(const std::string& path, int, CXml* doc, const std::string& element) {
    const auto v =
        detail_texts(*doc, element, {"StartX1", "StartY1", "StartX2", "StartY2", "EndX1", "EndY1", "EndX2", "EndY2"});
    return write_work_file(path, dpl::line_record(v), true) ? 0 : 1;
}

int CCtrlDrawScan::append_barcode_record(const std::string& path, int, CXml* doc, const std::string& element) {
    // The order of these names is the order in which the record head below takes them. If one is
    // missing the list is short, and the barcode is skipped with 0 instead of failing the label.
    const auto v = detail_texts(*doc, element,
                                {"RotationAngle", "BarcodeType", "WideBarWidth", "NarrowBarWidth", "BarcodeHeight",
                                 "RowAddress", "ColumnAddress"});
    // A symbol without a printer identifier (the postal codes) cannot be printed by a command.
    if (v.size() < 7 || v[1].empty()) return 0;
    // An empty value prints no symbol.
    if (platform::text::trim(screen_text(*doc, element)).empty()) return 0;
    const std::string special = detail_text(*doc, element, "Special");
    std::string data = screen_data(*doc, element);
    std::string sub_type;
    doc->getnodetext(element + "/SubType", sub_type);
    // The data fields whose form the bar code ID or the symbol's options set: Codabar between its
    // start and stop characters, Code 128 in its code sets, PDF417 and Data Matrix after their
    // options, EAN/UPC digits cut to the symbol, an add-on's digits by its main symbol's rules.
    if (v[1] == "i" || v[1] == "I") {
        data = dpl::codabar_data(special.empty() ? 'a' : special[0], special.size() < 2 ? 'a' : special[1], data);
    } else if (v[1] == "e" || v[1] == "E") {
        data = dpl::code128_record_data(special, dpl::code128_printable(special, data));
    } else if (v[1] == "z") {
        data = std::string(dpl::pdf417_options(special)) + data;
    } else if (sub_type == "DataMatrix") {
        // The options are worked out from the trimmed UTF-8 text, while the data placed after them
        // is the code-page-936 form.
        data = dpl::data_matrix_options(special, platform::text::trim(screen_text(*doc, element))) + data;
    } else if (sub_type == "EANUPC2DIGIT" || sub_type == "EANUPC5DIGIT") {
        // The Special of an add-on holds the name of its main barcode. An empty one must not be
        // searched for, since it would match the first element that has no name.
        const auto [main_type, main_special] =
            special.empty() ? std::pair<std::string, std::string>() : barcode_named(*doc, special);
        data = dpl::addon_data(sub_type == "EANUPC2DIGIT" ? 2 : 5, dpl::ean_upc_digits(main_type, main_special, data),
                               data);
    } else if (!dpl::ean_upc_digits(sub_type, special, data).empty()) {
        // Reached only when `ean_upc_digits` finds digits for this symbol. Data that fits none of
        // the cases goes into the record unchanged.
        data = dpl::ean_upc_data(sub_type, special, data);
    }
    const dpl::RecordHead head{v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
    return write_work_file(path, dpl::barcode_record(head, data), true) ? 0 : 1;
}

int CCtrlDrawScan::append_text_record(const std::string& path, int, CXml* doc, const std::string& element) {
    const auto v = detail_texts(
        *doc, element,
        {"RotationAngle", "FontName", "Hexp", "Vexp", "FontSize", "ReadableRowAddress", "ReadableColumnAddress"});
    if (v.size() < 7) return 0;
    // Only a resident printer font ("n*" rotation, a one-character font identifier) prints as text.
    const std::string font = platform::text::CBase64::decode(v[1]);
    // A rotation of "1*", a font that decodes to one character, one-character Hexp and Vexp and a
    // three-character FontSize pass. Anything else returns 0, so the text gets no record and the
    // label still goes on.
    if (v[0].size() != 2 || v[0][1] != '*' || font.size() != 1 || v[2].size() != 1 || v[3].size() != 1 ||
        v[4].size() != 3)
        return 0;
    // Only the digit goes into the record: "1*" becomes "1". The star just marks the font as the
    // printer's own.
    const dpl::RecordHead head{std::string_view(v[0]).substr(0, 1), font, v[2], v[3], v[4], v[5], v[6]};
    // A text object's lines go on its one line as it is drawn; a barcode's readable line as it stands.
    std::string type, sub_type;
    doc->getnodetext(element + "/Type", type);
    doc->getnodetext(element + "/SubType", sub_type);
    std::string data = screen_data(*doc, element);
    if (type == "Text" && sub_type.empty()) data = dpl::one_line(data);
    const std::string record = dpl::text_record(head, detail_text(*doc, element, "PrintDataPrefix"), data);
    return write_work_file(path, record, true) ? 0 : 1;
}

int CCtrlDrawScan::write_label_end(const std::string& path, const std::string& image) {
    std::string b;
    // The placement has to come before the label is closed, or the picture would not be part of
    // it, and the deletion after, when the label no longer needs it. An empty name leaves out
    // both.
    if (!image.empty()) b += dpl::image_placement(image);
    b += dpl::label_end(1);
    if (!image.empty()) b += dpl::image_delete(image, true);
    return write_work_file(path, b, true) ? 0 : 1;
}

int CCtrlDrawScan::generate_command_file(const std::string& given) {
    const std::string path = given.empty() ? work_file(kCommandFile).string() : given;
    xml.createdoc();
    if (!xml.isdoccreated()) {
        xml.releasedoc();
        return 1;
    }
    int failed = 0;
    const bool done = CGlobal::guard(0x92, [&] {
        // The input is always the XML in the work folder, even when the output goes to a given
        // path. `write_command_xml` must have run since the last clearing.
        xml.setfilename(work_file(kCommandXml).string());
        xml.loadfile();
        // A step that fails sets `failed` and the next ones still run. The command file may then
        // hold only part of the label, so look at the result before sending it.
        failed |= CGlobal::guard_or(0x8D, 1, [&] { return write_system_block(path); });
        // Stays empty when the XML has no bitmap. The same string reaches `write_label_end`, so
        // the picture is placed and deleted under the name it was downloaded with.
        std::string image;
        const std::string bitmap = static_path(0);
        if (xml.findnode(bitmap) == 0) {
            std::string content;
            xml.getnodetext(bitmap + "/Detail", content);
            failed |= write_image_download(path, platform::text::CBase64::decode(content), &image);
        }
        failed |= write_label_start(path);
        // Starts after the bitmap and the databases. With lines at 2 and 3 and another type at 4,
        // two records are written and the loop ends, whatever follows.
        for (int n = 2;; ++n) {
            const std::string p = static_path(n);
            std::string type;
            if (xml.findnode(p) != 0) break;
            xml.getnodetext(p + "/Type", type);
            if (type != "Line") break;
            failed |= CGlobal::guard_or(0x8F, 1, [&] { return append_line_record(path, n, &xml, p); });
        }
        // Dynamic elements have their own count from 1. The loop ends at the first missing number
        // or at a type other than these three, while a barcode or text that is merely skipped does
        // not end it.
        for (int n = 1;; ++n) {
            const std::string p = dynamic_path(n);
            std::string type;
            if (xml.findnode(p) != 0) break;
            xml.getnodetext(p + "/Type", type);
            if (type == "Barcode")
                failed |= CGlobal::guard_or(0x90, 1, [&] { return append_barcode_record(path, n, &xml, p); });
            else if (type == "BarcodeFont" || type == "Text")
                failed |= CGlobal::guard_or(0x91, 1, [&] { return append_text_record(path, n, &xml, p); });
            else break;
        }
        failed |= CGlobal::guard_or(0x8E, 1, [&] { return write_label_end(path, image); });
    });
    // Stands outside the guarded block so that the document is released even when the block did
    // not run to its end; `done` then turns the result into 1.
    xml.releasedoc();
    return failed || !done ? 1 : 0;
}

int CCtrlDrawScan::write_line_command_file(CZelmarkDoc* doc, const std::string& given) {
    const std::string path = given.empty() ? work_file(kCommandFile).string() : given;
    // Without field formats nothing is written, and a file already at the path stays as it is.
    if (!doc || doc->paper_format.static_field_formats.empty()) return 0;
    std::string b = dpl::system_block("0500") + dpl::label_start({}, true);
    for (const auto& f : doc->paper_format.static_field_formats.list) {
        const auto* line = dynamic_cast<const CLineFieldFormat*>(f.get());
        // Both tests are needed: the list holds other classes, and an object of this class may
        // carry another kind.
        if (!line || line->object_kind != CDrawBase::kLine) continue;
        // Gives hundredths of an inch with at least four digits: 30 mm is 1.181 inches, so 118 and
        // "0118". Below, each corner is passed with its Y before its X.
        auto v = [](double mm) { return platform::text::format("%.4d", units::trunc(units::mm_to_inches(mm) * 100)); };
        const std::string corners[] = {v(line->start_y1), v(line->start_x1), v(line->start_y2), v(line->start_x2),
                                       v(line->end_y1),   v(line->end_x1),   v(line->end_y2),   v(line->end_x2)};
        b += dpl::line_record(corners);
    }
    b += dpl::label_end(1);
    // The whole label is gathered in memory and written once, replacing the file, unlike the
    // record methods, which append one by one.
    return write_work_file(path, b, false) ? 0 : 1;
}

// ---- Sending ---------------------------------------------------------------------------------------

int CCtrlDrawScan::print_raw(CZelmarkDoc* doc, const std::string& printer, std::string_view bytes) {
    const std::string title = doc ? doc->GetTitle() : std::string();
    // Here 1 means success, the reverse of the other steps, which is why `send_command_file`
    // compares with 1.
    return dpl::send_raw(printer, title, bytes) ? 1 : 0;
}

int CCtrlDrawScan::send_command_file(CZelmarkDoc* doc) {
    // Starts as a failure and becomes 0 only on the last line of the block, so an early return or
    // a block that breaks off reports 1.
    int result = 1;
    CGlobal::guard(0x93, [&] {
        const std::string printer = doc ? doc->paper_format.printer.printer_name : std::string();
        const std::string path = work_file(kCommandFile).string();
        std::string bytes;
        if (!read_work_file(path, &bytes)) write_work_file(path, "", true);
        // DPL commands would print as text on a printer that does not take them.
        if (!dpl::takes_dpl(printer)) {
            platform::message_box(
                zelfeed::CLanguage::TranslateTab_s("This printer does not take DPL printer commands: ") + printer, {},
                platform::MB_OK | platform::MB_ICONERROR);
            return;
        }
        if (print_raw(doc, printer, bytes) != 1) {
            // Nothing is lost: the command file keeps its bytes for another try.
            platform::message_box(zelfeed::CLanguage::TranslateTab_s("The label could not be sent to the printer: ") +
                                      printer,
                                  {}, platform::MB_OK | platform::MB_ICONERROR);
            return;
        }
        // Emptied only after the job was accepted, so that a second call does not print the same
        // label again. The result of this write does not change the outcome, as the label is
        // already on its way.
        write_work_file(path, "", false);
        result = 0;
    });
    return result;
}

} // namespace zelmark
