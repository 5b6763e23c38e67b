#pragma once
// The base of Printalk's printer objects: each reads its own values from the command XML, writes
// its own DPL record into the command file and, when the printer cannot print it natively, draws
// itself into the label bitmap.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive/Archive.h"
#include "platform/gdi/CPoint.h"

namespace platform {
class CDC;
}

namespace printalk {

class CAllDataBaseEx;
class CDataSource_Manager;
class CommandFile;
class CPrint_ControlInfo;
class CXml;
class CDrawBase;

// The job's printer objects in reading order; the job owns them.
using ObjectList = std::vector<std::unique_ptr<CDrawBase>>;

// What the job hands to the objects that draw into the label bitmap.
struct LabelParams {
    std::int32_t dpi = 0;
    std::int32_t width_mm = 0;
    std::int32_t height_mm = 0;
    std::int32_t direction = 1;
};

// Results of write_record.
enum : int { kRecordWritten = 0, kNothingWritten = 1, kNeedsBitmap = 51 };

// The current label's data that a barcode's symbology refused: no record of it goes out (a drawn
// symbol is the invalid mark alone). The symbology's name and the reason; no name when the data
// was taken.
struct Refusal {
    std::string symbology, reason;
    bool refused() const { return !symbology.empty(); }
};

class CDrawBase : public platform::CObject {
    DECLARE_DYNAMIC(CDrawBase)
public:
    // Object kinds as the job numbers them; a readable text of a barcode is made as kind 6 and
    // carries the text's kind 1.
    enum Kind : std::int32_t {
        kLine = 0,
        kText = 1,
        kEllipse = 2,
        kRectangle = 3,
        kBarcode = 4,
        kWholeBitmap = 5,
        kBarcodeText = 6
    };

    CDrawBase() = default;
    ~CDrawBase() override;
    CDrawBase(const CDrawBase&) = delete;
    CDrawBase& operator=(const CDrawBase&) = delete;

    // Reads the object's own values below `path`; base: nothing, 0.
    virtual int read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path);
    // pass 0: the stored format, 1: the label. kRecordWritten, kNothingWritten or kNeedsBitmap;
    // `refused` (when given) takes the refusal of this call's data, and is left as it is otherwise.
    virtual int write_record(int pass, int dpi, int width_mm, int height_mm, int* label_started, CommandFile& file,
                             const ObjectList& objects, Refusal* refused);
    // Base: asks needs_bitmap; drawn becomes 0 when the printer prints the object itself. `refused`
    // (when given) takes the refusal of the data drawn, and is left as it is otherwise.
    virtual int draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn, const ObjectList& objects,
                            Refusal* refused);
    virtual int needs_bitmap(int* flag, int dpi);
    virtual int varies_by_sequence(int* flag, int sequence_count);
    // STX "L", "D11", "PG", "pG", "SG", the recall of the stored format when there is one, then "A2"
    // unless no_a2.
    virtual int write_label_start(CommandFile& file, int no_a2);
    virtual int turn_origin_alt(int direction, int dpi, int width_mm, int height_mm, int x, int y,
                                platform::CPoint* out, int* angle);
    // Direction 1 keeps point and angle; any other gives (W - y, x) with W the label width in dots
    // and turns the angle by 90 degrees.
    virtual int turn_origin(int direction, int dpi, int width_mm, int height_mm, int x, int y, platform::CPoint* out,
                            int* angle);
    virtual void set_database(CAllDataBaseEx* database);
    virtual void set_control_info(const CPrint_ControlInfo& info);
    virtual int has_counter(int* flag);
    virtual int is_variable(int* flag, const ObjectList& objects);
    // The data sources of a text or barcode; none for other objects.
    virtual CDataSource_Manager* data_sources() { return nullptr; }

    // Appends a record to the command file, with the label start first when the label has none yet.
    void write_with_label_start(const std::string& record, int* label_started, CommandFile& file);

    std::int32_t kind = -1;
    std::int32_t english = 0;
    std::string name;
    std::string recall_text; // the stored format the label recalls, by name; empty when none
    std::int32_t dpi = 0;
    CAllDataBaseEx* database = nullptr;
};

} // namespace printalk
