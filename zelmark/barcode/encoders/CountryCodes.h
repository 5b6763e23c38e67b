#pragma once
// Countries by their ISO 3166-1 names and codes, for the MaxiCode encoder, which takes a country as
// its numeric code: a label's country text may hold a number, a two- or three-letter code, or the
// country's English short, official or common name or its Chinese name.
#include <optional>
#include <string_view>

namespace zelmark {

// The ISO 3166-1 numeric code of a country text (blanks around it and ASCII case ignored); a text
// of 1 to 3 digits is taken as the number it writes. Nothing for a text that names no country.
std::optional<int> iso_country_number(std::string_view text);

} // namespace zelmark
