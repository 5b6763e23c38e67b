#include "printalk/CXml.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/paths/RegularFile.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/database/DatabaseMessages.h"

namespace printalk {

namespace {

// The text of an element and its descendants, in document order.
void append_text(const pugi::xml_node& node, std::string& out) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
        else if (c.type() == pugi::node_element) append_text(c, out);
    }
}

} // namespace

CXml::CXml() = default;
CXml::~CXml() = default;

KW_HRESULT CXml::createdoc() {
    doc_.reset();
    loaded_ = false;
    try {
        doc_ = std::make_unique<pugi::xml_document>();
    } catch (const std::bad_alloc&) {
        platform::message_box(zelfeed::translate("Doc CreateInstance 失败"), {}, platform::MB_ICONERROR);
        return 1;
    }
    return 0;
}

KW_HRESULT CXml::releasedoc() {
    doc_.reset();
    return 0;
}

KW_HRESULT CXml::setfilename(const std::string& strfilename) {
    filename_ = strfilename;
    return 0;
}

KW_HRESULT CXml::loadfile() {
    if (!doc_) return 1;
    loaded_ = false;
    load_error_.clear();
    // Only a regular file is read: a pipe or device is not waited on.
    std::string bytes, why;
    if (platform::files::read_regular(filename_, UINT64_MAX, bytes, why) != platform::files::ReadResult::ok) {
        doc_->reset();
        load_error_ = why == std::strerror(ENOENT) ? "the file is missing" : why;
        return 0;
    }
    pugi::xml_parse_result r = doc_->load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
    if (!r) {
        doc_->reset();
        load_error_ = r.description();
        return 0;
    }
    loaded_ = static_cast<bool>(doc_->document_element());
    if (!loaded_) load_error_ = "the file holds no root element";
    return 0;
}

pugi::xml_node CXml::_selectnode(const std::string& path) {
    if (!doc_) return {};
    pugi::xml_node root = doc_->document_element();
    pugi::xml_node found;
    if (root) {
        try {
            pugi::xpath_node n = root.select_node(path.c_str());
            found = n.node();
        } catch (const pugi::xpath_exception&) {
            found = pugi::xml_node();
        }
    }
    if (!found) {
        pugi::xml_node first = doc_->first_child();
        // Its name without prefix equals the path: the root named by its own name.
        if (first) {
            std::string name = first.name();
            if (auto colon = name.find(':'); colon != std::string::npos) name = name.substr(colon + 1);
            if (name == path) found = first;
        }
    }
    if (found && found.type() != pugi::node_element) return {};
    return found;
}

std::string CXml::root_name() const { return doc_ ? std::string(doc_->document_element().name()) : std::string(); }

KW_HRESULT CXml::findnode(const std::string& strnode) { return _selectnode(strnode) ? 0 : 1; }

KW_HRESULT CXml::_getnodeinfo(const std::string& strnodename, std::string& strtext, const std::string& strattr,
                              std::string* strvalue) {
    pugi::xml_node n = _selectnode(strnodename);
    if (!n) {
        strtext.clear();
        if (strvalue) strvalue->clear();
        return 0;
    }
    strtext.clear();
    append_text(n, strtext);
    if (!strattr.empty() && strvalue) {
        pugi::xml_attribute a = n.attribute(strattr.c_str());
        if (!a) return 1;
        *strvalue = a.value();
    }
    return 0;
}

KW_HRESULT CXml::getnodetext(const std::string& strnodename, std::string& strtext) {
    _getnodeinfo(strnodename, strtext, std::string(), nullptr);
    return 0;
}

} // namespace printalk

namespace printalk {

int CXml::read_texts(const std::string& prefix, std::initializer_list<const char*> keys,
                     std::initializer_list<std::string*> fields) {
    auto field = fields.begin();
    int n = 0;
    for (const char* key : keys) {
        if (field == fields.end()) break;
        const std::string p = prefix + key;
        if (findnode(p) != 0) break;
        getnodetext(p, **field++);
        ++n;
    }
    return n;
}

} // namespace printalk
