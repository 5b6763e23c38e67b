/*
 * Asks CGlobal for the folder inside its guard; the result stays empty if nothing is assigned.
 */
#include "zelmark/shell/ProgramFolder.h"

#include "zelmark/model/CGlobal.h"

namespace zelmark {

std::string program_folder() {
    std::string folder;
    CGlobal::guard(0x2C0, [&] { folder = CGlobal::get_program_folder(); });
    return folder;
}

} // namespace zelmark
