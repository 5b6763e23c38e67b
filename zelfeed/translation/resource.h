// Resource ids of Zelfeed (used by zelfeed.rc and the code).
#pragma once

#define IDD_ERROR_DLG             5000
#define IDD_ERROR_INFO_DLG        5001

#define IDC_ERRORDLG_INFO         5000
#define IDC_ERRORDLG_LIST         5002
#define IDC_ERRORDLG_PLACE        5009
#define IDC_ERRORDLG_INFO_LABEL   5010

#define IDC_ERRORINFO_SOURCE_LABEL      5012
#define IDC_ERRORINFO_SQLSTATE_LABEL    5013
#define IDC_ERRORINFO_SOURCE            5014
#define IDC_ERRORINFO_SQLSTATE          5015
#define IDC_ERRORINFO_HELPFILE          5016
#define IDC_ERRORINFO_HELPCONTEXT       5017
#define IDC_ERRORINFO_HELPFILE_LABEL    5018
#define IDC_ERRORINFO_HELPCONTEXT_LABEL 5019
