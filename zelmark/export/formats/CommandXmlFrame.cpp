/*
 * Creates the fixed element skeletons of the command XML through CXml::addnode, leaving most
 * values blank. Each step addresses its parent by path, so parents have to be added before their
 * children, and "StaticArray" must exist before write_shape_frame runs.
 */
#include "zelmark/export/formats/CommandXmlFrame.h"

#include "zelmark/export/formats/CXml.h"

namespace zelmark {

std::string static_path(int number) { return "StaticArray/Static [@ID=" + std::to_string(number) + "]"; }
std::string dynamic_path(int number) { return "DynamicArray/Dynamic [@ID=" + std::to_string(number) + "]"; }

// The number must not be in use yet: paths select the first match, so the children of a repeated
// ID would land in the earlier element.
std::string write_shape_frame(CXml& xml, int number, const std::string& word) {
    const std::string n = std::to_string(number);
    xml.addnode("StaticArray", "Static", "", "ID", n);
    const std::string p = static_path(number);
    // Children are appended in list order, which fixes their order in the file.
    for (const auto& [name, text] : {std::pair<const char*, std::string>{"Number", n},
                                     {"Name", word},
                                     {"StartX", ""},
                                     {"StartY", ""},
                                     {"Width", ""},
                                     {"Hight", ""},
                                     {"Type", word},
                                     {"SubType", ""},
                                     {"Detail", ""}})
        xml.addnode(p, name, text, "", "");
    return p;
}

void write_print_data(CXml& xml, const std::string& path, const std::vector<std::string>& settings,
                      const std::vector<std::string>& sequences) {
    // PrintData must already exist below Detail; this function does not create it.
    const std::string parent = path + "/Detail/PrintData";
    for (std::size_t k = 0; k < settings.size(); ++k) {
        const std::string id = std::to_string(k);
        xml.addnode(parent, "DataSource", "", "ID", id);
        const std::string s = parent + "/DataSource [@ID=" + id + "]";
        xml.addnode(s, "DataSource", settings[k], "", "");
        xml.addnode(s, "ExtraOption", "", "", "");
        // sequences may be shorter than settings; the remaining sources get an empty
        // SequenceSetup.
        xml.addnode(s + "/ExtraOption", "SequenceSetup", k < sequences.size() ? sequences[k] : std::string(), "", "");
    }
}

} // namespace zelmark
