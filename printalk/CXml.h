#pragma once
// Printalk's reader of the command XML: a document loaded from a file and elements named by paths
// relative to the root element ("StaticArray/Static [@ID=2]/Detail/Radius").
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include <pugixml.hpp>

namespace printalk {

using KW_HRESULT = std::int32_t; // 0 success, 1 failure

class CXml {
public:
    CXml();
    virtual ~CXml();
    CXml(const CXml&) = delete;
    CXml& operator=(const CXml&) = delete;

    // Drops a document held and makes a new, empty one; 1 after the message box when none can
    // be made.
    KW_HRESULT createdoc();
    bool isdoccreated() const { return doc_ != nullptr; }
    KW_HRESULT releasedoc();
    KW_HRESULT setfilename(const std::string& strfilename);
    // Parses the named file into the document; a file that is missing or not well formed leaves
    // a document without a root element (and the result is still 0, as for the DOM).
    KW_HRESULT loadfile();
    // Whether the last loadfile gave a document with a root element; why not, when it did not.
    bool loaded() const { return loaded_; }
    const std::string& load_error() const { return load_error_; }

    // The root element's name; empty without one.
    std::string root_name() const;
    // 0 when the path selects an element, else 1.
    KW_HRESULT findnode(const std::string& strnode);
    // The text content of the selected element (empty when none); 0.
    KW_HRESULT getnodetext(const std::string& strnodename, std::string& strtext);
    // As getnodetext; with an attribute name, its value into *strvalue (1, value unchanged, when
    // the element lacks it).
    KW_HRESULT _getnodeinfo(const std::string& strnodename, std::string& strtext, const std::string& strattr,
                            std::string* strvalue);
    // Reads the texts of prefix + key for `keys` in order into `fields`, stopping at the first
    // key whose element is missing; the number read.
    int read_texts(const std::string& prefix, std::initializer_list<const char*> keys,
                   std::initializer_list<std::string*> fields);
    // The element the path selects from the root, or none.
    pugi::xml_node _selectnode(const std::string& path);

private:
    std::unique_ptr<pugi::xml_document> doc_;
    std::string filename_;
    bool loaded_ = false;
    std::string load_error_;
};

} // namespace printalk
