#pragma once
// The export driver of the label editor, held by the canvas controller. It holds the
// property-request state the canvas keeps for the next property sheet (which pages, for which
// object), and it is the engine of the printer-command export: the element writers
// (ElementWriters.h), over the document and the zoom and symbology controllers the driver is
// attached to, build the printer field formats of the label's objects (or paint them into the
// whole-label bitmap), the driver writes the label as the command XML "command.xml", turns it into
// the Datamax DPL command file "command.zel" and sends that raw to the printer, and clears the
// field formats again.
//
// An export runs: attach, build_field_formats, write_command_xml, then either
// Printalk's job on "command.xml" or generate_command_file and send_command_file, and last
// clear_field_formats. Its work files ("command.xml", "test.bmp", "command.zel") live in a private
// per-user work folder (mode 0700, files 0600) that clear_field_formats removes.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zelmark/export/ElementWriters.h"
#include "zelmark/export/formats/CXml.h"

class QWidget;

namespace platform {
class CDC;
class CObject;
namespace paths {
class WorkFolder;
}
} // namespace platform

namespace zelmark {

class CDrawBase;
class CZelmarkDoc;

class CCtrlDrawScan {
public:
    // Work file names, in the driver's work folder.
    static constexpr const char* kCommandXml = "command.xml";
    static constexpr const char* kBitmapFile = "test.bmp";
    static constexpr const char* kCommandFile = "command.zel";

    CCtrlDrawScan();
    virtual ~CCtrlDrawScan();
    CCtrlDrawScan(const CCtrlDrawScan&) = delete;
    CCtrlDrawScan& operator=(const CCtrlDrawScan&) = delete;

    // ---- Property-request state ----------------------------------------------------------------
    int set_property_request(std::uint8_t flag) { return property_request = flag, 0; }
    std::uint8_t get_property_request() const { return property_request; }
    int set_property_pages(std::uint32_t mask) { return property_pages = mask, 0; }
    int get_property_pages(std::uint32_t* out) const { return *out = property_pages, 0; }
    int set_property_target(std::uint32_t kind_bit, CDrawBase* object) {
        target_kind = kind_bit, target_object = object;
        return 0;
    }
    int get_property_target(std::uint32_t* kind_bit, CDrawBase** object) const {
        *kind_bit = target_kind, *object = target_object;
        return 0;
    }
    // The canvas menu (137) or, after a request, the object menu (139) at the cursor; 0 when it
    // was shown, 1 when it could not be.
    int show_context_menu(QWidget* parent);

    // ---- Export ----------------------------------------------------------------------------------
    // What an export is attached to: the zoom the objects' view units are at, and the symbology
    // controllers that fill the barcodes' field formats (the editor's).
    struct Source {
        std::function<double()> zoom;
        writers::SymbologyControllers symbology;
    };
    int attach(Source source);
    bool attached() const { return static_cast<bool>(source_.zoom); }
    // The writers in the order line, barcode, ellipse, rect, text, image build the field formats
    // into the document's paper format, which are emptied first: the label's left and top edge and
    // its width and height in view units at the attached zoom, the drawing origin of the
    // whole-label bitmap `dc` (view units at zoom 1) and the printer resolution. `count` tells how
    // many writers painted into the bitmap. 1 when not attached.
    int build_field_formats(CZelmarkDoc* doc, platform::CDC* dc, int left, int top, int origin_x, int origin_y, int dpi,
                            int width, int height, int* count);
    // Writes "command.xml" for the label direction (1 as designed, any other a quarter turn),
    // with the whole-label bitmap ("test.bmp" of the work folder) when `with_bitmap` is not 0.
    // 1 when no XML document can be made or the file cannot be written.
    int write_command_xml(CZelmarkDoc* doc, int label_direction, int with_bitmap);
    // The elements of one field format of an object kind, by the kind's element writer.
    int write_element(int kind, CZelmarkDoc* doc, int label_direction, int* number, platform::CObject* field_format);
    int write_whole_bitmap_xml(int number, const std::string& path, CXml* xml);
    int write_database_xml(CZelmarkDoc* doc, int number, CXml* xml);
    // The DPL command file from "command.xml" (`path`, or "command.zel" of the work folder when
    // empty). 0, or 1 when the XML cannot be read or the command file cannot be written.
    int generate_command_file(const std::string& path);
    // A command file of the line field formats alone. 0; 1 when it cannot be written.
    int write_line_command_file(CZelmarkDoc* doc, const std::string& path);
    // Sends "command.zel" raw to the document's printer and empties it. 0, or 1 after the
    // failure was reported (the file then keeps its bytes).
    int send_command_file(CZelmarkDoc* doc);
    // One raw job named after the document; 1 only when the spooler took every byte.
    int print_raw(CZelmarkDoc* doc, const std::string& printer, std::string_view bytes);
    // Deletes every field format of the document and removes the work folder. 0.
    int clear_field_formats(CZelmarkDoc* doc);

    // The work folder of the running export (made when first needed).
    const std::filesystem::path& work_folder();
    std::filesystem::path work_file(const char* name) { return work_folder() / name; }

    // ---- DPL records of the in-process writer ------------------------------------------------------
    int write_system_block(const std::string& path);
    int write_label_start(const std::string& path);
    // Returns the image name through `name`.
    int write_image_download(const std::string& path, std::string_view picture, std::string* name);
    int append_line_record(const std::string& path, int number, CXml* xml, const std::string& element);
    int append_barcode_record(const std::string& path, int number, CXml* xml, const std::string& element);
    int append_text_record(const std::string& path, int number, CXml* xml, const std::string& element);
    int write_label_end(const std::string& path, const std::string& image_name);
    // The name a job's label bitmap goes by in the printer: process and thread ids, at most 16.
    static std::string image_name();

    std::uint8_t property_request = 0;
    std::uint32_t property_pages = 0;
    std::uint32_t target_kind = 0;
    CDrawBase* target_object = nullptr;
    CXml xml;
    std::int32_t printer_dpi = 0;

private:
    // The writers' context of the attached source for `doc`, with the bitmap `dc` at `dpi`.
    writers::WriterContext context(CZelmarkDoc* doc, platform::CDC* dc = nullptr, int dpi = 0) const;
    Source source_;
    std::unique_ptr<platform::paths::WorkFolder> work_;
};

} // namespace zelmark
