#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace murvel {

/** One message box over parent, captioned with the program's name; returns when it closes. */
void ShowNotice(QWidget* parent, const QString& text, QMessageBox::Icon icon);

/**
 * Tells the user that target (a file or an address) could not be opened because no default
 * handler could be started, in the words every front end uses.
 */
void ShowOpenFailure(QWidget* parent, const QString& target);

} // namespace murvel
