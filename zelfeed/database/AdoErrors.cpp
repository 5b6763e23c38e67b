/*
 * Turns a data-access error into what the user sees: a fixed sentence picked by its code, then a
 * dialog joining code, sentence, description and place.
 */
#include "zelfeed/database/AdoErrors.h"

#include "platform/errors/ErrorCode.h"
#include "zelfeed/database/ConnectionText.h"
#include "zelfeed/database/DatabaseMessages.h"

namespace zelfeed {

std::string _com_error::ErrorMessage() const {
    if (code_ == adErrProviderNotFound) return "Provider cannot be found. It may not be properly installed.";
    if (code_ == adErrObjectOpen) return "Operation is not allowed when the object is open.";
    if (code_ == adErrObjectClosed) return "Operation is not allowed when the object is closed.";
    if (code_ == adErrNoCurrentRecord) return "Either BOF or EOF is True, or the current record has been deleted.";
    if (code_ == adErrItemNotFound) return "Item cannot be found in the collection.";
    if (code_ == E_POINTER) return "Invalid pointer";
    return "Unspecified error";
}

void show_com_error(const _com_error& e, const std::string& place) {
    // The description alone is masked; the place text is passed as given, so a caller must not put
    // a connection text in it.
    report_error_dialog(e.Error(), e.ErrorMessage(), conntext::mask_passwords(e.Description()), place, std::string());
}

} // namespace zelfeed
