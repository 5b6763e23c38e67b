#pragma once
// The common base of texts and barcodes: their data sources, and the job's questions whether the
// object varies from label to label or between sequence steps and whether it counts.
#include <cstdint>
#include <memory>
#include <string>

#include "printalk/CDataSource_Manager.h"
#include "printalk/CDrawBase.h"

namespace printalk {

class CTextBarcodeBase : public CDrawBase {
    DECLARE_DYNAMIC(CTextBarcodeBase)
public:
    CTextBarcodeBase() = default;
    ~CTextBarcodeBase() override;

    int varies_by_sequence(int* flag, int sequence_count) override;
    void set_database(CAllDataBaseEx* db) override;
    void set_control_info(const CPrint_ControlInfo& info) override;
    int has_counter(int* flag) override;
    // 1 when a source takes a database field (directly or through a followed object) or counts.
    int is_variable(int* flag, const ObjectList& objects) override;
    CDataSource_Manager* data_sources() override { return &source_manager; }

    // Kinds 0 label object, 1 database field, 2 time, 3 date, 4 screen data; 1 and none after
    // the error box for any other kind.
    static int create_data_source(int kind, std::unique_ptr<CDataSourceBase>* out);
    // The source kind of a bracketed settings text for the factory: "ScreenData" 4, "Date" 3,
    // "Time" 2, "DataBase" 1, "LabelString" 0, any other -1; 1 (kind untouched) for an empty text.
    static int source_kind_from_text(const std::string& text, int* kind);
    // The characters after the second "[" up to the next "]".
    static std::string settings_from_text(const std::string& text);
    // Each character's value (code - '0') times its power of ten, in wrapping 32-bit arithmetic.
    static int parse_digits(const std::string& text);

    // Reads the "DataSource" elements below `path` + "/Detail/PrintData". A text's list ends at
    // the first source without its "ExtraOption" (`extra_required`); a barcode's does not.
    void read_data_sources(CXml& xml, const std::string& path, bool extra_required);

    std::int32_t drawn_as_bitmap = 0;
    std::string HasJudgeDirection;
    CDataSource_Manager source_manager;
};

} // namespace printalk
