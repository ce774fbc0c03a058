// The resource script's numbers are the ones the core's template table and the Qt program
// use: a mismatch stops the build.
#include "controller/ControlIds.h"

namespace {

// Taken before the resource header turns the names into plain numbers.
constexpr int TEMPLATE_IDS[] = {
    murvel::IDD_QUEUE,          murvel::IDC_ADD,
    murvel::IDC_NEW_TASK,       murvel::IDC_DEL,
    murvel::IDC_SKIP,           murvel::IDC_NOW_TEXT,
    murvel::IDC_COUNT,          murvel::IDC_NEXT_LIST,
    murvel::IDC_APPLY,          murvel::IDC_OPEN_ENTRY,
    murvel::IDC_CLOSE_ENTRY,    murvel::IDC_OPEN_SETTINGS,
    murvel::IDC_CLOSE_SETTINGS, murvel::IDC_COLOR_R,
    murvel::IDC_COLOR_G,        murvel::IDC_COLOR_B,
    murvel::IDC_ALPHA,          murvel::IDC_NOW_LABEL,
};

} // namespace

#include "win/ResourceIds.h"

static_assert(TEMPLATE_IDS[0] == IDD_QUEUE);
static_assert(TEMPLATE_IDS[1] == IDC_ADD);
static_assert(TEMPLATE_IDS[2] == IDC_NEW_TASK);
static_assert(TEMPLATE_IDS[3] == IDC_DEL);
static_assert(TEMPLATE_IDS[4] == IDC_SKIP);
static_assert(TEMPLATE_IDS[5] == IDC_NOW_TEXT);
static_assert(TEMPLATE_IDS[6] == IDC_COUNT);
static_assert(TEMPLATE_IDS[7] == IDC_NEXT_LIST);
static_assert(TEMPLATE_IDS[8] == IDC_APPLY);
static_assert(TEMPLATE_IDS[9] == IDC_OPEN_ENTRY);
static_assert(TEMPLATE_IDS[10] == IDC_CLOSE_ENTRY);
static_assert(TEMPLATE_IDS[11] == IDC_OPEN_SETTINGS);
static_assert(TEMPLATE_IDS[12] == IDC_CLOSE_SETTINGS);
static_assert(TEMPLATE_IDS[13] == IDC_COLOR_R);
static_assert(TEMPLATE_IDS[14] == IDC_COLOR_G);
static_assert(TEMPLATE_IDS[15] == IDC_COLOR_B);
static_assert(TEMPLATE_IDS[16] == IDC_ALPHA);
static_assert(TEMPLATE_IDS[17] == IDC_NOW_LABEL);
