// Resource ids of the editing controllers (used by their resource script and the code).
#pragma once

#define IDB_DEFAULT_PICTURE 203
