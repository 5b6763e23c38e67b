#pragma once
// One printer-command job: the label's command XML read into a header and printer objects, then
// written as Datamax DPL: a system block, a stored format with everything that never changes, and
// one short label per copy, sequence step and record that recalls the format and adds what
// changes, each label spooled raw with the handshake between labels.
#include <cstdint>
#include <memory>
#include <string>

#include <QImage>

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "printalk/CAllDataBaseEx.h"
#include "printalk/CDrawBase.h"
#include "printalk/CPrint_ControlInfo.h"
#include "printalk/CXml.h"
#include "printalk/PrintalkJob.h"

namespace printalk {

class CWholeBitmap;

class CFormat {
public:
    CFormat();
    virtual ~CFormat();
    CFormat(const CFormat&) = delete;
    CFormat& operator=(const CFormat&) = delete;

    // 1 when the document cannot be made, the file is missing or not a command XML (read_error
    // tells why), or an error was caught while reading (shown); 0 otherwise.
    int Read(const std::string& xml_path);
    // Writes, spools and hand-shakes every label: kJobDone or one of the failures of PrintalkJob.h.
    int Generate(const PrintalkJob& job);
    int Clear();

    // The kind of a Type text in the static (0) or dynamic (1) array, or -1; 0.
    static int object_kind(int dynamic, const std::string& type, int* kind);
    // The nine lines of the system block for a label `height_mm` high.
    static std::string system_block(int height_mm);
    int write_system_block(CommandFile& file);
    int write_label_start(CommandFile& file, int no_a2);
    int write_label_end(CommandFile& file, int quantity);
    int store_format(CommandFile& file);
    int delete_stored_format(CommandFile& file);
    int pass_control_info(const CPrint_ControlInfo& info);
    int find_counter(int* flag);
    void fill_print_info(CPrint_info& info, int label_no, int first_label) const;

    // The label bitmap: w x h monochrome pixels of the label at the printer's resolution.
    int create_label_bitmap(int width_mm, int height_mm, int dpi_in);
    int clear_label_bitmap();
    // Lets the objects draw; when any did, the picture becomes this label's image object, which
    // writes its download record. The first refusal of the data drawn for this label (none when
    // every barcode drawn took its data).
    Refusal render_label_bitmap(int* label_started, int label_no, CommandFile& file,
                                std::unique_ptr<CWholeBitmap>* out);
    // The label bitmap as it goes to the printer: turned a quarter for label direction 2.
    QImage label_picture() const;
    // A w x h picture as h x w: column i, row j takes the source's column j, row h - 1 - i.
    static QImage rotate_quarter(const QImage& source);

    std::int32_t direction = 1;
    CXml xml;
    std::int32_t dpi = 0;
    std::int32_t record_changed = 0;
    std::int32_t copy_changed = 0;
    std::int32_t same_label_count = 1;
    std::int32_t copy_no = 1;
    std::int32_t record_count = 1;
    std::int32_t english = 0;
    std::int32_t sequence_count = 1;
    std::int32_t sequence_no = 1;
    std::int32_t record_no = 1;
    std::int32_t change_kind = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    ObjectList objects;
    std::unique_ptr<CAllDataBaseEx> database;
    std::int32_t format_count = 0;
    std::string format_name;
    std::int32_t format_stored = 0;
    CPrint_ControlInfo control_info;
    std::int32_t reserved = 0;

    std::string read_error; // why the command XML could not be read
    std::int32_t labels_generated = 0;

private:
    platform::CDC label_dc_;
    platform::CBitmap label_bitmap_;
    platform::CBitmap* old_bitmap_ = nullptr;
    bool bitmap_ready_ = false;
};

} // namespace printalk
