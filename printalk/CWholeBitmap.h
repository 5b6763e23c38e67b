#pragma once
// A graphic image that the printer cannot draw itself: the whole-label picture of the command XML
// (downloaded once, placed in the stored format) or the picture of one label's bitmap objects.
// Its bytes go to the printer as a PCX image; it is placed at the label's origin and deleted again.
#include <cstdint>
#include <string>

#include <QImage>

#include "printalk/CDrawBase.h"

namespace printalk {

class CWholeBitmap : public CDrawBase {
    DECLARE_DYNAMIC(CWholeBitmap)
public:
    CWholeBitmap() { kind = kWholeBitmap; }
    ~CWholeBitmap() override;

    // The bytes of an image file given as Base64.
    int set_content(const std::string& base64);
    // The bytes of an image file.
    int set_bytes(std::string bytes);
    // A picture held as it is (the label's bitmap).
    int set_image(QImage image);
    // Converts what it holds into black-and-white PCX bytes; 1, bytes unchanged, when they are not
    // a picture.
    int to_pcx();
    // The download record (every pass): STX "ICP", the name, CR, the PCX bytes, CR LF. Nothing is
    // written for bytes that are not a picture. Counts one toward the label-started count.
    int write_record(int pass, int dpi, int width_mm, int height_mm, int* label_started, CommandFile& file,
                     const ObjectList& objects, Refusal* refused) override;
    // "1Y11000" at row 0 and column 0 with the name, once downloaded.
    int place_image(CommandFile& file);
    // STX "xCG" and the name, then STX "zC" (pack) unless no_pack is 1.
    int delete_image(CommandFile& file, int no_pack);

    // The name of an image: the process id (+1 for a label's image) followed by the thread id, at
    // most its last 16 characters.
    static std::string image_name_for(long process_id, long thread_id, bool per_label);

    std::string data; // image file bytes, after conversion the PCX bytes
    QImage image;     // a picture held before conversion
    std::int32_t label_no = 0;
    std::string image_name;
    std::int32_t per_label = 0;
    bool converted = false;
};

} // namespace printalk
