#pragma once
// Dialog templates of the database dialogs (the Database set dialog, its pages, the templates the
// tree builds into the State and Option pages, and the alias and table-type dialogs).

#define IDD_DS_STATE_ROOT 102
#define IDD_DS_PROPERTY 257
#define IDD_DS_PAGE_STATE 258
#define IDD_DS_PAGE_BROWSE 259
#define IDD_DS_PAGE_SEARCH 260
#define IDD_DS_PAGE_OPTION 261
#define IDD_DS_PAGE_MULT_JOIN 262
#define IDD_DS_TABLE_TYPE 264
#define IDD_DS_PAGE_TABLE 280
#define IDD_DS_PAGE_JOIN 281
#define IDD_DS_PAGE_SORT 282
#define IDD_DS_PAGE_SQL 283
#define IDD_DS_STATE_ODBC 285
#define IDD_DS_EDIT_ALIAS 288
#define IDD_DS_STATE_TABLE 290
#define IDD_DS_STATE_FIELD 291
#define IDD_DS_STATE_FILE 292
#define IDD_DS_ALIAS_IN_USE_CN 293
#define IDD_DS_ALIAS_IN_USE_EN 294
#define IDD_DS_OPTION_FILE 295
#define IDD_DS_OPTION_ODBC 302
#define IDD_DS_OPTION_OLEDB 304
#define IDD_DS_STATE_OLEDB 305
#define IDD_DS_READING 311
// The connection settings editor that stands in for the platform's data link dialog.
#define IDD_DS_CONNECTION_SETTINGS 5100
// The machine's ODBC data sources, one chosen on the Option page of an ODBC database.
#define IDD_DS_ODBC_SOURCES 5102
// The database wizard.
#define IDD_WZ_WELCOME 229
#define IDD_WZ_KIND 231
#define IDD_WZ_TEXT_FILE 232
#define IDD_WZ_DELIMITER 233
#define IDD_WZ_FIRST_ROW 234
#define IDD_WZ_ODBC 265
#define IDD_WZ_ODBC_LIST 266
#define IDD_WZ_ODBC_FILE 267
#define IDD_WZ_TABLE 268
#define IDD_WZ_OLEDB 303
#define IDD_WZ_ACCESS 306
#define IDD_WZ_EXCEL 307
#define IDD_WZ_SQLSERVER 308
#define IDD_WZ_ORACLE 310
#define IDD_WZ_JOIN 314
// The password hint of the connection pages.
#define IDD_DS_PROMPT 419
// The save question and the label-count notice.
#define IDD_DS_SAVE_FILE 354
#define IDD_DS_LABEL_COUNT 418
