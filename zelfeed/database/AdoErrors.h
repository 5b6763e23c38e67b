#pragma once
// How the database kinds handle an error of the data-access layer: the error dialog with the
// error's code, its system text, its description and the place text, and the one catch of such
// errors.
#include <string>

#include "zelfeed/database/_com_error.h"

namespace zelfeed {

void show_com_error(const _com_error& e, const std::string& place);

// Runs `body`; an error of the data-access layer it throws goes to `on_failure(error)` instead.
// True when body ran to its end.
template <class Body, class OnFailure> bool com_guarded(Body&& body, OnFailure&& on_failure) {
    try {
        body();
        return true;
    } catch (const _com_error& e) {
        on_failure(e);
        return false;
    }
}

// The usual failure handling: the error dialog with the place text.
inline auto shown_at(std::string place) {
    return [place = std::move(place)](const _com_error& e) { show_com_error(e, place); };
}

// A failure that only makes com_guarded return false.
inline void ignored(const _com_error&) {}

} // namespace zelfeed
