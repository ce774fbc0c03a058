#pragma once

#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>

namespace murvel {

// Task texts are bytes in the system's encoding; these are the only crossings to Qt's text.

inline std::string ToSystemBytes(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

inline QString FromSystemBytes(std::string_view bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline QByteArray ByteArrayOf(std::string_view bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace murvel
