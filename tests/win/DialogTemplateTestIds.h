#pragma once

// Numbers of the templates and controls in DialogTemplateTest.rc.

#define IDD_WHOLE 100
#define IDD_FIRST 101
#define IDD_REST 102
#define IDD_PLAIN 103
#define IDD_MISSING 199

#define IDC_FRAMED 1000
#define IDC_LABEL 1001
#define IDC_ADD_BUTTON 1002
#define IDC_ENTRY 1003
#define IDC_FIRST_BUTTON 1004
#define IDC_SECOND_BUTTON 1005
#define IDC_LIST 1006
#define IDC_OPEN_ARROW 1007
#define IDC_SETTINGS_LABEL 1008
#define IDC_BOX 1009
#define IDC_APPLY_BUTTON 1010

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
