/*
 * Holds one pugixml tree and lets callers build, change, query, load and save it through string
 * paths. createdoc has to run first, since without doc_ the tree operations fail or find nothing;
 * after that the content comes from addrootnode and addnode, or from loadfile or loadtext. Paths
 * are resolved by selectnode with the root element as context, so nothing can be selected before a
 * root exists. current_ is a handle into the tree and is dropped whenever the whole tree is thrown
 * away. The static conversions at the end touch none of this state.
 */
#include "zelmark/export/formats/CXml.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <pugixml.hpp>
#include <sstream>

#include "platform/text/Text.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

namespace {

// Loading keeps texts as they were saved: line ends and blank-only texts are not touched.
constexpr unsigned kXmlParse = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_eol;

// The text of an element and its descendants, in document order.
void append_text(const pugi::xml_node& node, std::string& out) {
    // Child elements are entered where they stand, so the text x, a child holding y and the text z
    // give "xyz"; comments and processing instructions add nothing.
    for (pugi::xml_node c : node.children()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
        else if (c.type() == pugi::node_element) append_text(c, out);
    }
}

// The temporary name lies in the same directory as the target, so the rename stays within one file
// system and swaps the file in one step.
bool write_private_file(const std::string& path, const std::string& bytes) {
    const std::string tmp = path + ".tmp";
    // O_TRUNC clears what an interrupted earlier run may have left under the temporary name.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::size_t done = 0;
    bool ok = true;
    // write may accept fewer bytes than offered, so done advances by the accepted count; a call
    // interrupted by a signal is simply repeated.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // Flushing before the rename keeps the final name from pointing at data that has not reached
    // the disk.
    if (::fsync(fd) != 0) ok = false;
    // close runs even after an earlier error, to release the descriptor, and its own failure also
    // blocks the rename.
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

} // namespace

CXml::CXml() = default;
CXml::~CXml() = default;

KW_HRESULT CXml::createdoc() {
    releasedoc();
    try {
        doc_ = std::make_unique<pugi::xml_document>();
        return 0;
    } catch (...) {
        doc_.reset();
        platform::message_box(zelfeed::CLanguage::TranslateTab_s("Doc Create Instance fail"), {},
                              platform::MB_ICONERROR);
        return 1;
    }
}

// current_ refers to memory owned by doc_, so the two are dropped together.
int CXml::releasedoc() {
    current_.reset();
    doc_.reset();
    return 0;
}

KW_HRESULT CXml::setfilename(const std::string& strfilename) {
    filename_ = strfilename;
    return 0;
}

// Returns 1 only when there is no document. A file that cannot be parsed still gives 0, and the
// caller notices it when later path lookups find nothing.
KW_HRESULT CXml::loadfile() {
    if (!doc_) {
        CGlobal::log_error("CXml::loadfile");
        return 1;
    }
    // The reset below frees the nodes, which would leave current_ pointing at released memory.
    current_.reset();
    doc_->reset();
    // A missing or damaged file leaves the document without a root, as the DOM does.
    if (!doc_->load_file(filename_.c_str(), kXmlParse, pugi::encoding_utf8)) doc_->reset();
    return 0;
}

KW_HRESULT CXml::loadtext(const std::string& text) {
    if (!doc_) return 1;
    current_.reset();
    doc_->reset();
    // A parse error can leave the part read so far in the tree; the second reset discards it, so
    // no half document is seen.
    if (!doc_->load_buffer(text.data(), text.size(), kXmlParse, pugi::encoding_utf8)) doc_->reset();
    return 0;
}

std::string CXml::savetext() const {
    if (!doc_) return {};
    std::ostringstream out;
    // Children are indented with tabs, and pugixml puts an XML declaration in front when the tree
    // has none.
    doc_->save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

KW_HRESULT CXml::savefile() {
    if (!doc_ || filename_.empty()) {
        CGlobal::log_error("CXml::savefile");
        return 1;
    }
    return write_private_file(filename_, savetext()) ? 0 : 1;
}

KW_HRESULT CXml::addrootnode(const std::string& strrootnode, const std::string& strtext) {
    // An XML document has a single root element, so a second call fails until the first root is
    // removed or the document is made anew.
    if (!doc_ || doc_->document_element() || strrootnode.empty()) {
        CGlobal::log_error("CXml::addrootnode");
        return 1;
    }
    pugi::xml_node root = doc_->append_child(strrootnode.c_str());
    if (!root) return 1;
    if (!strtext.empty()) root.text().set(strtext.c_str());
    current_ = std::make_unique<pugi::xml_node>(root);
    return 0;
}

// When several elements match, the first in document order is taken, so paths that must be exact
// need a predicate such as [@ID=2].
std::optional<pugi::xml_node> CXml::selectnode(const std::string& path) const {
    if (!doc_) return std::nullopt;
    pugi::xml_node root = doc_->document_element();
    if (!root) return std::nullopt;
    try {
        pugi::xpath_node found = root.select_node(path.c_str());
        if (found) {
            // A match on an attribute yields an empty node() and a match on text yields another
            // node type; both count as not found.
            if (found.node() && found.node().type() == pugi::node_element) return found.node();
            return std::nullopt;
        }
    } catch (const pugi::xpath_exception&) {
        // A path XPath refuses can still be the root's own name.
    }
    // With the root as context its own name would look for a child of that name, so the root is
    // compared by hand. A real child of the same name has already won above.
    if (path == root.name()) return root;
    return std::nullopt;
}

// The attribute value is ignored when the attribute name is empty.
KW_HRESULT CXml::addnode(const std::string& strparent, const std::string& strchild, const std::string& strchildtext,
                         const std::string& strchildattr, const std::string& strchildvalue) {
    std::optional<pugi::xml_node> parent = selectnode(strparent);
    if (!parent || strchild.empty()) return 1;
    // current_ becomes the parent, not the new child.
    current_ = std::make_unique<pugi::xml_node>(*parent);
    pugi::xml_node child = parent->append_child(strchild.c_str());
    if (!child) return 1;
    if (!strchildtext.empty()) child.text().set(strchildtext.c_str());
    if (!strchildattr.empty()) child.append_attribute(strchildattr.c_str()).set_value(strchildvalue.c_str());
    return 0;
}

// Empty arguments mean "leave alone", so this call cannot clear an existing text.
KW_HRESULT CXml::setnodeinfo(const std::string& strnodename, const std::string& strchildtext,
                             const std::string& strchildattr, const std::string& strchildvalue) {
    std::optional<pugi::xml_node> node = selectnode(strnodename);
    if (!node) return 1;
    if (!strchildtext.empty()) node->text().set(strchildtext.c_str());
    if (!strchildattr.empty()) {
        pugi::xml_attribute a = node->attribute(strchildattr.c_str());
        // The attribute is appended only when absent, so repeated calls change one attribute
        // instead of adding duplicates.
        if (!a) a = node->append_attribute(strchildattr.c_str());
        a.set_value(strchildvalue.c_str());
    }
    return 0;
}

KW_HRESULT CXml::removenode(const std::string& strnode) {
    std::optional<pugi::xml_node> node = selectnode(strnode);
    if (node) {
        // When current_ is the very element being removed, its handle has to go before the node is
        // freed.
        if (current_ && *current_ == *node) current_.reset();
        node->parent().remove_child(*node);
    }
    return 0;
}

KW_HRESULT CXml::findnode(const std::string& strnode) { return selectnode(strnode) ? 0 : 1; }

// A missing element gives 0 with both outputs cleared, while a missing attribute gives 1 with the
// text already filled and the value untouched. strvalue may be null.
KW_HRESULT CXml::_getnodeinfo(const std::string& strnodename, std::string& strtext, const std::string& strattr,
                              std::string* strvalue) {
    std::optional<pugi::xml_node> node = selectnode(strnodename);
    if (!node) {
        strtext.clear();
        if (strvalue) strvalue->clear();
        return 0;
    }
    strtext.clear();
    append_text(*node, strtext);
    if (!strattr.empty()) {
        pugi::xml_attribute a = node->attribute(strattr.c_str());
        if (!a) return 1;
        if (strvalue) *strvalue = a.value();
    }
    return 0;
}

KW_HRESULT CXml::getnodetext(const std::string& strnodename, std::string& strtext) {
    _getnodeinfo(strnodename, strtext, {}, nullptr);
    return 0;
}

KW_HRESULT CXml::getnodeattr_value(const std::string& strnodename, const std::string& strattr, std::string* strvalue) {
    std::string scratch;
    // The element and attribute are checked first because _getnodeinfo would clear the value for a
    // missing element.
    std::optional<pugi::xml_node> node = selectnode(strnodename);
    // A missing element or attribute leaves the value as it was.
    if (!node || !node->attribute(strattr.c_str())) return 0;
    _getnodeinfo(strnodename, scratch, strattr, strvalue);
    return 0;
}

// ---- Conversions --------------------------------------------------------------------------------

std::uint16_t CXml::gbktounicode(const char* two_bytes) {
    // The result is the first UTF-16 unit of the decoded pair, or 0 when decoding yields nothing.
    const std::u16string u = platform::text::utf8_to_utf16(platform::text::gb18030_to_utf8({two_bytes, 2}));
    return u.empty() ? 0 : u.front();
}

std::string CXml::unicodetogbk(std::uint16_t unit) {
    return platform::text::utf8_to_cp936(platform::text::utf16_to_utf8(std::u16string(1, unit)));
}

std::string CXml::hextobinary(const std::string& hex) {
    static const char* const kBits[] = {"0000", "0001", "0010", "0011", "0100", "0101", "0110", "0111",
                                        "1000", "1001", "1010", "1011", "1100", "1101", "1110", "1111"};
    // Takes exactly one digit, in lower case: "a" gives "1010", while "A", "" and "10" give an
    // empty text.
    if (hex.size() != 1) return {};
    const char c = hex[0];
    if (c >= '0' && c <= '9') return kBits[c - '0'];
    if (c >= 'a' && c <= 'f') return kBits[c - 'a' + 10];
    return {};
}

std::string CXml::binarytohex(const std::string& bits) {
    // Inverts hextobinary by trying all sixteen digits, so the bits must be exactly four
    // characters: "1010" gives "a", "101" nothing.
    for (int v = 0; v < 16; ++v) {
        const std::string h(1, "0123456789abcdef"[v]);
        if (hextobinary(h) == bits) return h;
    }
    return {};
}

int CXml::binarytobyte(const std::string& bits) {
    int v = 0;
    // The first character is the highest bit, so "101" gives 128 + 32 = 160; characters after the
    // eighth are ignored.
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i] == '1' && i < 8) v += 1 << (7 - i);
    return v;
}

// Splits the unit into 4, 6 and 6 bits: 0x4E2D gives E4 B8 AD.
std::string CXml::unicodetoutf8(std::uint16_t unit) {
    return {static_cast<char>(0xE0 | (unit >> 12)), static_cast<char>(0x80 | ((unit >> 6) & 0x3F)),
            static_cast<char>(0x80 | (unit & 0x3F))};
}

// Reads three bytes without checking their lead bits, so the caller must supply all three: E4 B8
// AD gives 0x4E2D again.
std::uint16_t CXml::utf8tounicode(const unsigned char* b) {
    return static_cast<std::uint16_t>(((b[0] & 0x0F) << 12) | ((b[1] & 0x3F) << 6) | (b[2] & 0x3F));
}

std::string CXml::gbktoutf8(const std::string& text) {
    std::string out;
    // Two input bytes become at most three output bytes, which is where the factor 3 / 2 comes
    // from.
    out.reserve(text.size() * 3 / 2 + 1);
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The second condition keeps the pair read below from running past the end; a last byte
        // without a partner is copied as it is.
        if (c < 0x80 || i + 1 >= text.size()) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        out += unicodetoutf8(gbktounicode(text.data() + i));
        i += 2;
    }
    return out;
}

} // namespace zelmark
