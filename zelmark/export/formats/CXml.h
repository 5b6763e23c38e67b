#pragma once
// The XML document of the command XML: one document at a time, elements named by paths relative
// to the root element ("StaticArray/Static [@ID=0]/Detail", XPath with the root as context), texts
// handed over as they stand. The export builds "command.xml" with it; the in-process command-file
// generator reads it back. Every operation returns 0 for success and 1 for failure.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

namespace zelmark {

using KW_HRESULT = std::int32_t;

class CXml {
public:
    CXml();
    virtual ~CXml();
    CXml(const CXml&) = delete;
    CXml& operator=(const CXml&) = delete;

    // Drops a document held and makes a new, empty one.
    KW_HRESULT createdoc();
    bool isdoccreated() const { return doc_ != nullptr; }
    int releasedoc();
    KW_HRESULT setfilename(const std::string& strfilename);
    const std::string& getfilename() const { return filename_; }
    // Parses the named file into the document; a missing or damaged file leaves it without root.
    KW_HRESULT loadfile();
    // Parses text into the document in the same way (the fuzz target reads through it).
    KW_HRESULT loadtext(const std::string& text);
    // Writes the whole document to the named file (mode 0600), replacing it: a temporary file
    // beside it renamed over it, so a failed write keeps the old file. 1 when it cannot be written.
    KW_HRESULT savefile();
    // The document as text, as savefile writes it.
    std::string savetext() const;
    // The root element; 1 when the document already has one.
    KW_HRESULT addrootnode(const std::string& strrootnode, const std::string& strtext);
    // Appends an element with the text (none when empty) and one attribute (none when the name is
    // empty) as the last child of the element `strparent` selects; 1, appending nothing, when the
    // path selects nothing.
    KW_HRESULT addnode(const std::string& strparent, const std::string& strchild, const std::string& strchildtext,
                       const std::string& strchildattr, const std::string& strchildvalue);
    // A non-empty text replaces the element's text; a non-empty attribute name sets that attribute.
    KW_HRESULT setnodeinfo(const std::string& strnodename, const std::string& strchildtext,
                           const std::string& strchildattr, const std::string& strchildvalue);
    // Removes the element with its content; 0 whether or not the path selects one.
    KW_HRESULT removenode(const std::string& strnode);
    // 0 when the path selects an element, else 1.
    KW_HRESULT findnode(const std::string& strnode);
    // The element's text (with its descendants'); empty when the path selects nothing. 0.
    KW_HRESULT getnodetext(const std::string& strnodename, std::string& strtext);
    // The attribute's value; left as it was when the attribute or the element is missing. 0.
    KW_HRESULT getnodeattr_value(const std::string& strnodename, const std::string& strattr, std::string* strvalue);
    KW_HRESULT _getnodeinfo(const std::string& strnodename, std::string& strtext, const std::string& strattr,
                            std::string* strvalue);

    // Conversions of the wrapper between double-byte ANSI text (code page 936), UTF-16 units and
    // UTF-8 bytes in the three-byte form; none is used by the operations above.
    static std::string gbktoutf8(const std::string& text);
    static std::uint16_t gbktounicode(const char* two_bytes);
    static std::string unicodetogbk(std::uint16_t unit);
    static std::string unicodetoutf8(std::uint16_t unit);
    static std::uint16_t utf8tounicode(const unsigned char* three_bytes);
    static std::string hextobinary(const std::string& hex);
    static std::string binarytohex(const std::string& bits);
    static int binarytobyte(const std::string& bits);

private:
    // The element the path selects (XPath from the root; else the root when the path is its
    // name); none for no match, a node of another kind or a path XPath refuses.
    std::optional<pugi::xml_node> selectnode(const std::string& path) const;

    std::unique_ptr<pugi::xml_document> doc_;
    std::unique_ptr<pugi::xml_node> current_;
    std::string filename_;
};

} // namespace zelmark
