#pragma once

#include <QString>

class QWidget;

namespace murvel {

/**
 * Tells the user, in one message box over parent, that target (a file or an address) could not
 * be opened because no default handler could be started. Returns when the box is closed.
 */
void ShowOpenFailure(QWidget* parent, const QString& target);

} // namespace murvel
