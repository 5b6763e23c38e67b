// Resource ids of the program (used by its resource scripts and the code).
#pragma once

// --- Main frame, menus, accelerators, status bar ---------------------------------------------
#define IDR_MAINFRAME            128   // no-document menu (Chinese), accelerators, frame title
// Resource scripts read this header as well, so the ids have to stay preprocessor constants; an
// enum would mean nothing to them. The Chinese menu and the English one, 422, are separate
// resources, and switching between these languages swaps the frame's menu instead of translating
// it.
#define IDR_ZELMARKTYPE_CN       129   // document menu (Chinese)
#define IDR_ZELMARKTYPE          412   // document template (its icon)
// Language files address this menu by its number: in a section [422], the entry 57600=&Neu renames
// the File New item. Renumbering either id would leave such translations without effect.
#define IDR_MENU_DOCUMENT_EN     422
#define IDR_MENU_DEFAULT_EN      423
#define IDS_APP_NAME             57344
#define IDS_STATUS_PANE0         1729
#define IDS_STATUS_PANE1         1730
#define IDS_STATUS_PANE2         1731
// Language files replace this text through the entry 1732 in their [String] section, so the number
// is part of their format too.
#define IDS_SERVICE_LINE         1732
// 0xE001 is 57345, the number right after IDS_APP_NAME; allow for the hexadecimal form when
// looking for a free id.
#define IDS_IDLE_PROMPT          0xE001
#define IDB_SEARCH_LABEL         183

// Framework commands
#define ID_FILE_NEW              57600
#define ID_FILE_OPEN             57601
#define ID_FILE_CLOSE            57602
#define ID_FILE_SAVE             57603
#define ID_FILE_SAVE_AS          57604
#define ID_FILE_PAGE_SETUP       57606
#define ID_FILE_PRINT            57607
#define ID_FILE_PRINT_DIRECT     57608
#define ID_FILE_PRINT_PREVIEW    57609
// The item for the most recent file, shown as "&1 kept.sav". The next higher id in this list is
// 57634.
#define ID_FILE_MRU_FILE1        57616
#define ID_EDIT_COPY             57634
#define ID_EDIT_CUT              57635
#define ID_EDIT_PASTE            57637
#define ID_EDIT_UNDO             57643
#define ID_EDIT_REDO             57644
#define ID_WINDOW_NEW            57648
#define ID_WINDOW_TILE_VERT      57649
#define ID_WINDOW_CASCADE        57650
#define ID_WINDOW_TILE_HORZ      57651
#define ID_APP_ABOUT             57664
#define ID_APP_EXIT              57665
#define ID_NEXT_PANE             57680
#define ID_PREV_PANE             57681
#define ID_VIEW_TOOLBAR          59392
#define ID_VIEW_STATUS_BAR       59393

// Language commands: the first is the built-in texts, the rest come from the language files.
#define ID_LANGUAGE_FIRST        30058
// With both ends counted, 30058 to 30107 holds 50 numbers: one for the built-in texts and 49 for
// language files. Tests pass 30058 to CLanguage::Initialize as a plain number, so moving the range
// means changing them as well.
#define ID_LANGUAGE_LAST         30107

// Application commands
#define ID_RESET_PASSWORD        32961
#define ID_VIEW_TOOLBOX          32863
#define ID_VIEW_MAIN_TOOLBAR     32881
#define ID_VIEW_LABEL_TOOLBAR    32882

// View commands
#define ID_ZOOM_IN               32771
// The _MENU ids are commands with numbers of their own, not aliases. toolbar_action looks up
// exactly the id in the button's table, so a button carrying this id does not find the action of
// ID_ZOOM_IN.
#define ID_ZOOM_IN_MENU          32783
#define ID_ZOOM_OUT              32772
#define ID_ZOOM_OUT_MENU         32782
// The fitted zoom follows the window when it is resized, while a zoom reached through the steps
// stays as chosen.
#define ID_LABEL_FULL            32773
#define ID_LABEL_FULL_MENU       32784
#define ID_DRAW_LINE             32774
#define ID_DRAW_LINE_MENU        32788
#define ID_DRAW_ELLIPSE          32831
#define ID_DRAW_ELLIPSE_MENU     32790
#define ID_DRAW_RECT             32833
#define ID_DRAW_RECT_MENU        32789
// The text tool gives way to Select after one placement; the rectangle tool stays in force until a
// right click or Escape.
#define ID_DRAW_TEXT             32834
#define ID_DRAW_TEXT_MENU        32787
#define ID_DRAW_IMAGE            32859
#define ID_DRAW_IMAGE_MENU       32791
#define ID_DRAW_BARCODE_MENU     32786
#define ID_DRAW_BARCODE          32828
#define ID_MODE_ROTATE           32830
#define ID_MODE_INITIAL          32832
#define ID_MODE_SELECT           32839
#define ID_MODE_DATA_EDIT        32841
#define ID_PASTE_AT_POINT        32776
#define ID_PASTE_AT_POINT_2      32795
#define ID_SELECT_ALL            32778
#define ID_CLEAR                 32797
#define ID_ROTATE_LEFT           32836
#define ID_ROTATE_RIGHT          32837
#define ID_ROTATE_180            32838
#define ID_ALIGN_LEFT            32869
#define ID_ALIGN_RIGHT           32870
// Among several selected objects, the one pressed last is the reference the others line up with.
#define ID_ALIGN_TOP             32871
#define ID_ALIGN_BOTTOM          32872
#define ID_ALIGN_CENTER_VERT     32873
#define ID_ALIGN_CENTER_HORZ     32874
#define ID_CENTER_AREA_VERT      32875
#define ID_CENTER_AREA_HORZ      32876
#define ID_MOVE_FORE             32803
#define ID_MOVE_BACK             32804
#define ID_PROPERTY              32801
#define ID_CREATE_MODULE         32802
#define ID_PAGE_SETUP_MENU       32785
#define ID_EXPORT_PICTURE        32798
#define ID_HELP_TOPICS           32925
#define ID_NOTHING               32927
#define ID_CORNER_NOTHING        32775
#define ID_TEXT_BOLD             32969
#define ID_TEXT_STRIKEOUT        32970
#define ID_TEXT_UNDERLINE        32971
#define ID_FONT_FACE             32972
#define ID_TEXT_ITALIC           32973
#define ID_FONT_SIZE             32974

// Symbology commands
#define ID_BC_PDF417             32840
// The symbology ids do not form a closed block, so they cannot be recognised by a range check:
// ID_DRAW_RECT, 32833, lies between ID_BC_CODE93, 32829, and ID_BC_CODE39, 32835. While a
// symbology's tool is in force, both its own command and ID_DRAW_BARCODE_MENU report as checked.
#define ID_BC_QRCODE             32892
#define ID_BC_DATAMATRIX         32900
#define ID_BC_MICROQR            32926
#define ID_BC_CODE93             32829
#define ID_BC_CODE39             32835
#define ID_BC_I2OF5              32864
#define ID_BC_CODE128            32866
#define ID_BC_CODE39_ASCII       32893
#define ID_BC_UPCA               32894
#define ID_BC_UPCE               32895
#define ID_BC_EAN13              32896
#define ID_BC_EAN8               32897
#define ID_BC_EANUPC2            32898
#define ID_BC_EANUPC5            32899
#define ID_BC_CODABAR            32924
#define ID_BC_POSTNET            32901
#define ID_BC_MSI                32780
#define ID_BC_RM4SCC             32902
#define ID_BC_KIX4SCC            32903
#define ID_BC_JP4SCC             32904
#define ID_BC_TELEPEN            32905
#define ID_BC_AP4SCC             32906
#define ID_BC_MAXICODE           32907

// Context menus of the canvas: the background and an object.
#define IDR_CONTEXT_BACKGROUND   137
#define IDR_CONTEXT_OBJECT       139
