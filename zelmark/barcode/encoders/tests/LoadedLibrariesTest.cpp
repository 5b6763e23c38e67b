// The outside encoders are loaded at run time: the library loaded is the one the build found (and
// compiled against), whatever other versions the machine holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "zelmark/barcode/encoders/CMaxiCodeEncoder.h"
#include "zelmark/barcode/encoders/CQRCodeEncoder.h"

namespace {

// True when the file is mapped into this process.
bool mapped(const std::string& library) {
    const std::string real = std::filesystem::canonical(library).string();
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.size() >= real.size() && line.compare(line.size() - real.size(), real.size(), real) == 0) return true;
    return false;
}

TEST(LoadedLibraries, TheEncodersOpenTheLibrariesFoundByTheBuild) {
    zelmark::CMaxiMessage m;
    m.mode = "4";
    m.secondary_message = "Loaded";
    zelmark::CMaxiCodeEncoder maxi;
    ASSERT_TRUE(maxi.encode_message(m)) << maxi.GetErrorMessage();
    EXPECT_TRUE(mapped(ZM_ZINT_LIBRARY)) << ZM_ZINT_LIBRARY;
    zelmark::CQRCodeEncoder qr;
    ASSERT_TRUE(qr.GetMicroQrResult("12345", zelmark::CQRCodeEncoder::kLevelL)) << qr.error_text();
    EXPECT_TRUE(mapped(ZM_QRENCODE_LIBRARY)) << ZM_QRENCODE_LIBRARY;
}

} // namespace
