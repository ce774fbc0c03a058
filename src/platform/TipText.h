#pragma once

#include <QString>

namespace murvel {

// Qt's tool tips, message boxes and labels guess whether a text is markup, and a task's text
// may look like markup: these keep what the user wrote as it is.

/** A tool tip that Qt shows as exactly this text, whatever it holds; empty stays empty. */
inline QString PlainTip(const QString& text) {
    if (text.isEmpty())
        return {};
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

/** Text for a reader of the markup subset of tray tips: escaped, line ends as breaks. */
inline QString TipMarkup(const QString& text) {
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    return escaped;
}

} // namespace murvel
