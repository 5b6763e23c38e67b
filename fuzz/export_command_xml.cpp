// Command XML files for the export driver: the input is "command.xml"; it is loaded through the XML wrapper and read
// the way the command-file generator reads it (frame elements by ID, their Detail texts and data sources), changed,
// saved and loaded again, and turned into a DPL command file by the export driver's in-process generator.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "zelmark/export/CCtrlDrawScan.h"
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

    zelmark::CCtrlDrawScan scan;
    {
        std::FILE* f = std::fopen(scan.work_file(zelmark::CCtrlDrawScan::kCommandXml).c_str(), "wb");
        if (!f) __builtin_trap();
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    scan.generate_command_file("");
    // Every command file starts with the system block and ends a label.
    std::FILE* out = std::fopen(scan.work_file(zelmark::CCtrlDrawScan::kCommandFile).c_str(), "rb");
    if (!out) __builtin_trap();
    char head[3] = {};
    if (std::fread(head, 1, 3, out) != 3 || head[0] != 0x02 || head[1] != 0x1B || head[2] != 'G') __builtin_trap();
    std::fclose(out);
    return 0;
}
