#include "zelfeed/database/CEachField.h"

#include "platform/archive/TypedCopy.h"
#include "zelfeed/database/TemplateText.h"

namespace zelfeed {

using platform::CObject;
IMPLEMENT_SERIAL(CEachField, CObject, 1)

CEachField::CEachField() = default;
CEachField::~CEachField() = default;

void CEachField::clone(CEachField** out) const { *out = platform::clone_of(*this, 0xE800059B).release(); }

void CEachField::copy(void* target) const { platform::copy_checked(*this, target); }

void CEachField::copy(CEachField& t) const {
    t.second_name = second_name;
    t.name = name;
    t.type = type;
    t.size = size;
}

std::string CEachField::get_content_for_template() const {
    return name + "," + second_name + "," + size + "," + type + ";";
}

int CEachField::build_content_from_template(const std::string& text) {
    templ::read_content(text, {&name, &second_name, &size, &type});
    return 0;
}

void CEachField::set_message(int part, const std::string& text) {
    if (part == 0) build_content_from_template(text);
}

void CEachField::Serialize(platform::CArchive& ar) { ar.fields(name, second_name, size, type); }

} // namespace zelfeed
