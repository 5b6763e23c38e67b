#include "zelfeed/database/CEachField.h"

#include <new>

#include "zelfeed/database/DatabaseMessages.h"
#include "zelfeed/database/TemplateText.h"

namespace zelfeed {

using platform::CObject;
IMPLEMENT_SERIAL(CEachField, CObject, 1)

CEachField::CEachField() = default;
CEachField::~CEachField() = default;

void CEachField::clone(CEachField** out) const {
    auto* f = new (std::nothrow) CEachField;
    if (!f) platform::throw_code(0xE800059B);
    copy(f);
    *out = f;
}

void CEachField::copy(void* target) const {
    auto* t = static_cast<CEachField*>(target);
    t->second_name = second_name;
    t->name = name;
    t->type = type;
    t->size = size;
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

void CEachField::Serialize(platform::CArchive& ar) {
    if (ar.IsStoring())
        ar << name << second_name << size << type;
    else
        ar >> name >> second_name >> size >> type;
}

} // namespace zelfeed
