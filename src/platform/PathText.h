#pragma once

#include <QString>
#include <QUrl>

#include <filesystem>

namespace murvel {

/** A path as Qt text, decoded as the system names files; never throws, whatever the bytes. */
QString PathText(const std::filesystem::path& path);

/**
 * A file URL naming path exactly: on POSIX the name's own bytes, percent-encoded, whatever
 * encoding they are in; relative paths are taken from the working directory.
 */
QUrl FileUrlOf(const std::filesystem::path& path);

/**
 * The address a build-time link setting names: an absolute local path becomes a file URL, with
 * every character of the path kept; anything else is taken as a URL.
 */
QUrl LinkUrl(const QString& setting);

} // namespace murvel
