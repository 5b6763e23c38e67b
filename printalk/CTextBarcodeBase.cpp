/*
 * Builds the data sources of a text or barcode from the command XML and answers whether its
 * content changes between labels. read_data_sources takes each source's kind and settings from one
 * bracketed text, has create_data_source make the object and hands it to source_manager, which
 * owns it. The later questions about counters and database use go through those same sources. The
 * language flag and the database pointer are passed on while reading, so both must be set before
 * it.
 */
#include "printalk/CTextBarcodeBase.h"

#include <cstdint>

#include "platform/errors/Allocate.h"
#include "printalk/CDataSource_DataBase.h"
#include "printalk/CDataSource_Date.h"
#include "printalk/CDataSource_Label.h"
#include "printalk/CDataSource_ScreenData.h"
#include "printalk/CDataSource_Time.h"
#include "printalk/CGlobal.h"
#include "printalk/CXml.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CTextBarcodeBase, CDrawBase)

CTextBarcodeBase::~CTextBarcodeBase() = default;

// A counter alone is not enough: with a single sequence step its value has nothing to vary over,
// and the flag is 0.
int CTextBarcodeBase::varies_by_sequence(int* flag, int sequence_count) {
    int counts = 0;
    for (auto& s : source_manager.sources) {
        s->is_serial(&counts);
        // Stops at the first counter found, so that a later source cannot overwrite the answer.
        if (counts == 1) break;
    }
    *flag = counts == 1 && sequence_count > 1 ? 1 : 0;
    return 0;
}

// Reaches only sources read afterwards; those already made keep the pointer they were given.
void CTextBarcodeBase::set_database(CAllDataBaseEx* db) { database = db; }

void CTextBarcodeBase::set_control_info(const CPrint_ControlInfo& info) { source_manager.control_info = info; }

int CTextBarcodeBase::has_counter(int* flag) { return source_manager.has_counter(flag); }

// Content is variable when a source uses the database or there is a counter. CText::write_record
// chooses the pass by this answer.
int CTextBarcodeBase::is_variable(int* flag, const ObjectList& objects) {
    int uses = 0;
    for (auto& s : source_manager.sources) {
        uses = s->uses_database(objects);
        if (uses == 1) break;
    }
    int counts = 0;
    has_counter(&counts);
    *flag = counts == 1 ? 1 : uses;
    return 0;
}

// "[Date][...]" gives 3. An unknown name still returns 0 but with kind -1; an empty text returns 1
// and leaves kind untouched.
int CTextBarcodeBase::source_kind_from_text(const std::string& text, int* kind) {
    if (text.empty()) return 1;
    std::size_t open = text.find('[');
    std::string name;
    if (open != std::string::npos && open < 20000) {
        std::size_t close = text.find(']', open + 1);
        name = text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    }
    static const std::pair<const char*, int> kKinds[] = {
        {"ScreenData", 4}, {"Date", 3}, {"Time", 2}, {"DataBase", 1}, {"LabelString", 0}};
    *kind = -1;
    for (auto [n, k] : kKinds)
        if (name == n) *kind = k;
    return 0;
}

// Returns what the second pair of brackets holds: "[Date][abc]" gives "abc". The first closing
// bracket ends it; without one, the rest of the text is taken.
std::string CTextBarcodeBase::settings_from_text(const std::string& text) {
    std::size_t first = text.find('[');
    if (first == std::string::npos) return {};
    std::size_t second = text.find('[', first + 1);
    if (second == std::string::npos) return {};
    std::size_t close = text.find(']', second + 1);
    return text.substr(second + 1, close == std::string::npos ? std::string::npos : close - second - 1);
}

// Adds up from the last character, so "0123" is 3 + 20 + 100 = 123 and an empty text is 0. The
// text must consist of digits; unsigned arithmetic makes an overlong one wrap.
int CTextBarcodeBase::parse_digits(const std::string& text) {
    std::uint32_t value = 0, power = 1;
    for (std::size_t i = text.size(); i-- > 0;) {
        value += static_cast<std::uint32_t>(static_cast<unsigned char>(text[i]) - '0') * power;
        power *= 10u;
    }
    return static_cast<int>(value);
}

int CTextBarcodeBase::create_data_source(int kind, std::unique_ptr<CDataSourceBase>* out) {
    std::unique_ptr<CDataSourceBase> made;
    const bool ok = CGlobal::guard("000003fe", [&] {
        switch (kind) {
        case 0: made = platform::allocate<CDataSource_Label>(0xE8000660u); break;
        case 1: made = platform::allocate<CDataSource_DataBase>(0xE8000660u); break;
        case 2: made = platform::allocate<CDataSource_Time>(0xE8000660u); break;
        case 3: made = platform::allocate<CDataSource_Date>(0xE8000660u); break;
        case 4: made = platform::allocate<CDataSource_ScreenData>(0xE8000660u); break;
        // Thrown inside the guard, so an unknown kind shows the error box, and the caller gets 1
        // with its pointer unchanged.
        default: platform::throw_code(0xE8000660u);
        }
    });
    if (!ok || !made) return 1;
    *out = std::move(made);
    return 0;
}

void CTextBarcodeBase::read_data_sources(CXml& xml, const std::string& path, bool extra_required) {
    std::string text;
    for (std::size_t k = 0;; ++k) {
        const std::string base = path + "/Detail/PrintData/DataSource [@ID=" + std::to_string(k) + "]";
        const std::string d = base + "/DataSource", e = base + "/ExtraOption";
        // The first missing ID ends the list, so IDs must run from 0 without a gap.
        if (xml.findnode(d) != 0) return;
        xml.getnodetext(d, text);
        int source_kind = -1;
        source_kind_from_text(text, &source_kind);
        std::unique_ptr<CDataSourceBase> source;
        CDataSourceBase* made = nullptr;
        if (create_data_source(source_kind, &source) == 0) {
            made = source.get();
            made->english = english;
            made->set_database(database);
            made->parse_settings(settings_from_text(text));
            // Only ownership moves to the manager; made still points to the same object and is
            // used below.
            source_manager.sources.push_back(std::move(source));
        }
        if (xml.findnode(e) != 0) {
            // The source itself is already in the list; what is given up here is the reading of
            // those after it.
            if (extra_required) return;
            continue;
        }
        // Null when the source could not be made; its counter settings are then passed over and
        // reading goes on.
        if (made) {
            xml.getnodetext(e, text);
            made->parse_counter_settings(text);
        }
    }
}

} // namespace printalk
