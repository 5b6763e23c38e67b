#include "printalk/CBarcode_DataMatrix.h"

#include "platform/text/Text.h"
#include "zelmark/barcode/encoders/CDataMatrixEncoder.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_DataMatrix, CBarcode)

CBarcode_DataMatrix::~CBarcode_DataMatrix() = default;

int CBarcode_DataMatrix::read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) {
    CBarcode::read_xml(xml_path, id, xml, path);
    option = Special;
    return 0;
}

int CBarcode_DataMatrix::needs_bitmap(int* flag, int) {
    const std::string six = last_six();
    *flag = six == "AUTOSQ" || (six.size() == 6 && six.compare(0, 3, six, 3, 3) == 0) ? 0 : 1;
    return 0;
}

int CBarcode_DataMatrix::filter_data(std::string data, std::string* out, const ObjectList& objects) {
    out->clear();
    const std::string six = last_six();
    const std::string text = compose_print_data(objects);
    if (six == "AUTOSQ" || six == "AUTORE") {
        zelmark::CDataMatrixEncoder encoder;
        int columns = 0, rows = 0;
        if (auto m = encoder.GetDataMatrixEcc200Result(text, 0, 0, six == "AUTOSQ")) {
            columns = m->columns();
            rows = m->rows();
        }
        auto three = [](int v) {
            std::string s = platform::text::format("%3d", v);
            for (char& c : s)
                if (c == ' ') c = '0';
            return s;
        };
        option = option.substr(0, 4) + three(columns) + three(rows);
    }
    *out = option + data;
    return 0;
}

int CBarcode_DataMatrix::draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn,
                                     const ObjectList& objects) {
    return draw_with_glyphcast(dc, params, drawn, objects, "W1c");
}

} // namespace printalk
