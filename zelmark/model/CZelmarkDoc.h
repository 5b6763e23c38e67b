#pragma once
// The label document: one open label format. It owns the paper format, every label object (in
// per-kind arrays, listed in one list of all objects), the label's database set, the undo manager
// of the canvas, the prototype objects, the label name and path, the document version and the
// fonts of the chosen printer; it reads and writes the label file ".sav".
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive/Archive.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelmark/model/CBarcodeArray.h"
#include "zelmark/model/CClassFactory.h"
#include "zelmark/model/CEllipse.h"
#include "zelmark/model/CFontPropertyData.h"
#include "zelmark/model/CImage.h"
#include "zelmark/model/CLine.h"
#include "zelmark/model/CObjectHolder.h"
#include "zelmark/model/CPaperFormat.h"
#include "zelmark/model/CRectangle.h"
#include "zelmark/model/CText.h"
#include "zelmark/services/CDocumentServices.h"

namespace zelmark {

class CZelmarkDoc {
public:
    // The Code 39 index of the prototype barcode.
    static constexpr int kPrototypeSymbology = 3;

    // `services`: the program's, which outlive the document.
    explicit CZelmarkDoc(const CDocumentServices& services, const std::string& label_name = {});
    virtual ~CZelmarkDoc();
    CZelmarkDoc(const CZelmarkDoc&) = delete;
    CZelmarkDoc& operator=(const CZelmarkDoc&) = delete;

    // The services the document was made with; its controllers reach them through it.
    const CDocumentServices& services() const { return services_; }

    // The documents that are open, in the order they were made.
    static const std::vector<CZelmarkDoc*>& open_documents();

    // A new object of a kind (0-5; the symbology 0-23 for a barcode) in its array and the lists;
    // null after an error box, or for another kind.
    CDrawBase* add_object(int kind, int symbology = kPrototypeSymbology);
    // Sorts the all-objects list into the per-kind arrays.
    void distribute_loaded_objects();
    // Points every label-object-string source at the first object of its name again.
    void relink_label_sources();
    void refresh_database_tree();
    void publish_data_object_names();
    // Fills the font list from the paper format's printer (the screen without a printer).
    void load_printer_fonts();
    std::string make_default_name() const;

    // The label file.
    void Serialize(platform::CArchive& ar);
    // The framework's steps, each true on success.
    bool OnNewDocument();
    // Reads a label file; false, after a message naming the file and the reason, for a file that
    // cannot be read, is empty, is not a label file or is damaged in its paper format or databases.
    // A file damaged in its objects opens with the objects read before the damage, after the
    // message, under a new label name and without a path, so that saving asks for a new file.
    bool OnOpenDocument(const std::string& path);
    // Writes the objects not flagged deleted to a temporary file beside `path`, then renames it
    // over `path`; the old file stays when anything fails.
    bool OnSaveDocument(const std::string& path);
    void OnCloseDocument();
    // Before a modified document closes: asks, saves when told; false keeps it open.
    bool SaveModified();
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true);
    const std::string& GetTitle() const { return title_; }
    void SetTitle(const std::string& title);
    // Whether the last read of a label file ended early, and why (for OnOpenDocument).
    bool load_failed() const { return load_failed_; }
    const std::string& load_error() const { return load_error_; }

    // The holders of object pointers outside the document (one canvas per view); each is told when
    // an object is replaced and when the objects or the document go.
    void add_holder(CObjectHolder* holder);
    void remove_holder(CObjectHolder* holder);
    const std::vector<CObjectHolder*>& holders() const { return holders_; }
    // Tells every holder that `from` is replaced by `to` (before `from` is freed).
    void object_replaced(const CDrawBase* from, CDrawBase* to);

    std::vector<std::unique_ptr<CFontPropertyData>> font_list;
    int font_size_pass = 0;
    CPaperFormat paper_format;
    CLineArray line_array;
    CBarcodeArray barcode_array;
    CEllipseArray ellipse_array;
    CRectangleArray rectangle_array;
    CTextArray text_array;
    CImageArray image_array;
    zelfeed::CAllDataBase_SQLite database_set;
    std::vector<CDrawBase*> save_list;
    std::vector<CDrawBase*> all_objects;  // creation or file order, deleted ones included
    std::vector<CDrawBase*> data_objects; // texts and barcodes
    CommandEditorPtr undo_manager{nullptr, nullptr};
    std::unique_ptr<CLine> prototype_line;
    std::unique_ptr<CEllipse> prototype_ellipse;
    std::unique_ptr<CRectangle> prototype_rectangle;
    std::unique_ptr<CText> prototype_text;
    std::unique_ptr<CImage> prototype_image;
    std::unique_ptr<CDrawBase> prototype_barcode;
    CClassFactory factory;
    // The label's one selection, shared by every view: per object kind (0-5), the selected objects
    // in selection order. The controllers of each view work on these lists.
    std::vector<CDrawBase*> selections[6];
    std::string label_name;
    std::string path;
    std::uint32_t document_version = 1;
    int save_answer = -1;

private:
    void read_objects(platform::CArchive& ar);
    void write_objects(platform::CArchive& ar);
    void create_prototypes();
    // Deletes every object and empties every list.
    void delete_contents();
    // The steps after the objects are read: per-kind arrays, links, data tree.
    void finish_loading();
    static std::string describe_load_failure(std::exception_ptr failure);
    static std::string describe_store_failure(std::exception_ptr failure);

    CDocumentServices services_;
    bool modified_ = false;
    bool load_failed_ = false;
    bool store_failed_ = false;
    // OnOpenDocument's reading and OnSaveDocument's writing: failures are described, not shown.
    bool quiet_ = false;
    // The format version, paper format, databases and label name were read.
    bool header_read_ = false;
    std::string load_error_;
    std::uint32_t load_error_code_ = 0; // the code of objects left out for their kind, when that is the damage
    std::string store_error_;
    std::string title_;
    std::vector<CObjectHolder*> holders_;
    // Objects read from a file that are not (yet) in a per-kind array.
    platform::OwningList<CDrawBase> unsorted_;
};

// The document's objects of a kind in the order of that kind's array, deleted ones included; the
// list is the caller's, the objects stay the document's. Empty for another kind or no document.
std::vector<CDrawBase*> copy_kind_list(const CZelmarkDoc* doc, int kind);
// The document's array of a kind; null for another kind or no document.
CObjectList* get_kind_array(CZelmarkDoc* doc, int kind);

// The character set of a family's first script; 0 when the document has no such family.
int find_font_charset(const CZelmarkDoc* doc, const std::string& family, int* out);
// The family's sizes as texts, or the 16 standard sizes when it has none; 1 for a null document.
int find_font_sizes(const CZelmarkDoc* doc, const std::string& family, std::vector<std::string>* out);
// 1 for a printer device font, else 0; unchanged when the family is missing.
int get_font_flag(const CZelmarkDoc* doc, const std::string& family, int* out);

} // namespace zelmark
