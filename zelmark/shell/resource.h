// Resource ids of the program (used by its resource scripts and the code).
#pragma once
