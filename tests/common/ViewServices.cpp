#include "tests/common/ModelServices.h"
#include "zelmark/editing/CCanvasView.h"

// Apart from the shell services: only programs that link the editing layer pull this in.
namespace testsupport {

int TestViews::edit_mode() { return view ? view->edit_mode : 0; }

} // namespace testsupport
