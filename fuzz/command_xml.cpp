// Command XML files: the input is "command.xml"; it is loaded through the XML wrapper and read the
// way the command-file generator reads it (frame elements by ID, their Detail texts and data
// sources), then changed and saved and loaded again.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "zelmark/export/formats/CXml.h"

namespace {

void read_elements(zelmark::CXml& xml, const char* array, const char* element, int first) {
    std::string text;
    for (int n = first; n < first + 16; ++n) {
        const std::string p = std::string(array) + "/" + element + " [@ID=" + std::to_string(n) + "]";
        if (xml.findnode(p) != 0) break;
        xml.getnodetext(p + "/Type", text);
        xml.getnodetext(p + "/Detail", text);
        for (const char* key : {"RotationAngle", "BarcodeType", "FontName", "StartX1", "Content"})
            if (xml.findnode(p + "/Detail/" + key) == 0) xml.getnodetext(p + "/Detail/" + key, text);
        for (int k = 0; k < 4; ++k) {
            const std::string s = p + "/Detail/PrintData/DataSource [@ID=" + std::to_string(k) + "]";
            if (xml.findnode(s) != 0) break;
            xml.getnodetext(s + "/DataSource", text);
            xml.getnodetext(s + "/ExtraOption/SequenceSetup", text);
            std::string id = "unchanged";
            xml.getnodeattr_value(s, "ID", &id);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setup();
    const std::string path =
        fuzz::write_temp("command.xml", std::string_view(reinterpret_cast<const char*>(data), size)).string();
    zelmark::CXml xml;
    if (xml.createdoc() != 0) __builtin_trap();
    xml.setfilename(path);
    xml.loadfile();
    std::string text;
    for (const char* key : {"Width", "Height", "PrinterDPI", "LabelDirection", "ZelFormat"}) xml.getnodetext(key, text);
    read_elements(xml, "StaticArray", "Static", 0);
    read_elements(xml, "DynamicArray", "Dynamic", 1);

    // What the wrapper writes it reads back the same.
    xml.addnode("ZelFormat", "Added", "a < b & \"c\"\r\n", "ID", "7");
    const std::string saved = xml.savetext();
    zelmark::CXml again;
    again.createdoc();
    again.loadtext(saved);
    if (again.savetext() != saved) __builtin_trap();
    xml.removenode("Added");
    xml.setnodeinfo("ZelFormat", "x", "ID", "1");
    return 0;
}
