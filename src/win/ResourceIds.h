#pragma once

// Numbers of the Windows resources and of the controls in them, shared by murvel.rc and the
// front end; plain defines because the resource compiler reads nothing else.

#define IDD_QUEUE 102
#define IDI_MAIN 128
#define IDD_ABOUT 129
#define IDB_ABOUT 131

#define IDC_ADD 1000
#define IDC_NEW_TASK 1001
#define IDC_DEL 1002
#define IDC_SKIP 1003
#define IDC_NOW_TEXT 1004
#define IDC_COUNT 1006
#define IDC_NEXT_LIST 1007
#define IDC_APPLY 1008
#define IDC_OPEN_ENTRY 1009
#define IDC_CLOSE_ENTRY 1010
#define IDC_OPEN_SETTINGS 1011
#define IDC_CLOSE_SETTINGS 1012
#define IDC_COLOR_R 1014
#define IDC_COLOR_G 1015
#define IDC_COLOR_B 1016
#define IDC_ALPHA 1017
#define IDC_NOW_LABEL 1018
#define IDC_LINK_SITE 1019
#define IDC_LINK_SITE2 1020
#define IDC_LINK_MANUAL 1021

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
