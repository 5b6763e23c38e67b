// Resource ids of the label setup: the wizard frame and the new-label wizard's pages, the password
// wizards, the label setup sheet's pages and the program's file dialog (used by label_setup.rc
// and the code).
#pragma once

// The wizard frame.
#define IDD_WIZARD_FRAME 151
#define IDC_WZ_BACK 1071
#define IDC_WZ_NEXT 1072
#define IDC_WZ_FINISH 1073
#define IDC_WZ_CANCEL 1074
#define IDC_WZ_CLOSE 1098
#define IDC_WZ_CLOSE_PICTURE 1628
#define IDC_WZ_TOP_RULE 1077
#define IDC_WZ_BOTTOM_RULE 1076

// Pages of the new-label wizard.
#define IDD_WZ_SELECT_LABEL 152
#define IDD_WZ_SELECT_PRINTER 153
#define IDD_WZ_SELECT_VOLUME 154
#define IDD_WZ_SIDE_MARGIN 155
#define IDD_WZ_PAPER_SIZE 156
#define IDD_WZ_FINISH 157
#define IDD_WZ_WELCOME 158
#define IDD_WZ_LABEL_SHAPE 159
#define IDD_WZ_SINGLE_MULTI 440
#define IDD_WZ_LABEL_SIZE 441
#define IDD_WZ_SEQUENCE 442
#define IDD_WZ_PAGE_MARGIN 443
#define IDD_WZ_ROWS_COLUMNS 444
#define IDD_WZ_ROLL_LABEL_SIZE 446

// The password page.
#define IDD_WZ_PASSWORD 437

// The program's file dialog.
#define IDD_FILE_DIALOG 160

// Pages of the label setup sheet.
#define IDD_LS_PAGE 107
#define IDD_LS_LAYOUT 109
#define IDD_LS_SHAPE 110
#define IDD_LS_SEQUENCE 112

// Controls shared by the pages.
#define IDC_PREVIEW 1111
