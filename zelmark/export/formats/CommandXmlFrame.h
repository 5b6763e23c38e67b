#pragma once
// The frame that every element of the command XML begins with.
#include <string>
#include <vector>

namespace zelmark {

class CXml;

// "Static" with the attribute ID = number under "StaticArray", then its "Number", "Name" (the
// word), "StartX", "StartY", "Width", "Hight", "Type" (the word), "SubType" and "Detail". Returns
// the element's path "StaticArray/Static [@ID=n]".
std::string write_shape_frame(CXml& xml, int number, const std::string& word);
// The path of an element of an array: "StaticArray/Static [@ID=n]" or "DynamicArray/Dynamic [@ID=n]".
std::string static_path(int number);
std::string dynamic_path(int number);
// The data sources below "<path>/Detail/PrintData": for each k, "DataSource" ID k holding
// "DataSource" (its settings text) and "ExtraOption" with "SequenceSetup" (its counter settings).
void write_print_data(CXml& xml, const std::string& path, const std::vector<std::string>& settings,
                      const std::vector<std::string>& sequences);

} // namespace zelmark
