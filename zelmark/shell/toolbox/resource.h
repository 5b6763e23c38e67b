// Resource ids of the tool box (used by its resource script and the code).
#pragma once

#define IDR_TOOLBOX_TREE_MENU        195
#define IDR_TOOLBOX_OBJECT_MENU      199

#define ID_TOOLBOX_ADD_TO_LABEL      32849
#define ID_TOOLBOX_PROPERTY          32850
#define ID_TOOLBOX_TREE_RENAME       32851
#define ID_TOOLBOX_TREE_DELETE       32852
#define ID_TOOLBOX_TREE_CUT          32853
#define ID_TOOLBOX_TREE_COPY         32854
#define ID_TOOLBOX_TREE_PASTE        32855
#define ID_TOOLBOX_TREE_NEW_FOLDER   32856
#define ID_TOOLBOX_TREE_FRESH        32857
#define ID_TOOLBOX_TREE_NEW_GROUPWARE 32858
