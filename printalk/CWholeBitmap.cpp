#include "printalk/CWholeBitmap.h"

#include <sys/syscall.h>
#include <unistd.h>

#include "platform/image/CxImage.h"
#include "platform/image/PcxWriter.h"
#include "platform/text/CBase64.h"
#include "printalk/CommandFile.h"
#include "zelmark/export/dpl/DplRecords.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CWholeBitmap, CDrawBase)

CWholeBitmap::~CWholeBitmap() = default;

int CWholeBitmap::set_content(const std::string& base64) { return set_bytes(platform::text::CBase64::decode(base64)); }

int CWholeBitmap::set_bytes(std::string bytes) {
    data = std::move(bytes);
    image = QImage();
    converted = false;
    return 0;
}

int CWholeBitmap::set_image(QImage picture) {
    data.clear();
    image = std::move(picture);
    converted = false;
    return 0;
}

int CWholeBitmap::to_pcx() {
    if (converted) return 0;
    QImage picture = image;
    if (picture.isNull()) {
        platform::CxImage decoded;
        if (data.empty() || !decoded.Decode(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(),
                                            platform::CXIMAGE_FORMAT_UNKNOWN))
            return 1;
        picture = decoded.image();
    }
    if (picture.format() != QImage::Format_Mono)
        picture = picture.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    std::string pcx = platform::PcxWriter::encode(picture);
    if (pcx.empty()) return 1;
    data = std::move(pcx);
    image = QImage();
    converted = true;
    return 0;
}

std::string CWholeBitmap::image_name_for(long process_id, long thread_id, bool per_label) {
    std::string name = std::to_string(process_id + (per_label ? 1 : 0)) + std::to_string(thread_id);
    if (name.size() > 16) name = name.substr(name.size() - 16);
    return name;
}

int CWholeBitmap::write_record(int, int, int, int, int* label_started, CommandFile& file, const ObjectList&, Refusal*) {
    if (to_pcx() != 0) return 0; // not a picture: nothing to download, place or delete
    const std::string name =
        image_name_for(static_cast<long>(getpid()), static_cast<long>(syscall(SYS_gettid)), per_label == 1);
    ++*label_started;
    file.append(zelmark::dpl::pcx_download(name, data));
    image_name = name;
    return 0;
}

int CWholeBitmap::place_image(CommandFile& file) {
    if (!image_name.empty()) file.append(zelmark::dpl::image_placement(image_name));
    return 0;
}

int CWholeBitmap::delete_image(CommandFile& file, int no_pack) {
    if (image_name.empty()) return 0;
    file.append(zelmark::dpl::image_delete(image_name, no_pack != 1));
    return 0;
}

} // namespace printalk
