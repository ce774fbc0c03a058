#include "queue/NewTaskText.h"

#include "text/TextBytes.h"
#include "text/TextCut.h"

namespace murvel {

std::string NewTaskText(std::string_view given) {
    std::string text(CutToWholeChars(given, NEW_TASK_TAKES));
    for (char& byte : text) {
        if (byte == '\n' || byte == '\r' || byte == CTRL_Z)
            byte = ' ';
    }
    return text;
}

} // namespace murvel
