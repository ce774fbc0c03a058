#include "platform/PathText.h"

#include <QByteArray>
#include <QFile>

#include <system_error>

namespace murvel {

QString PathText(const std::filesystem::path& path) {
    // path.u16string() throws on a name that is not UTF-8; decoding as Qt names files never
    // does (such bytes become replacement characters, so that name cannot be reached exactly).
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

QUrl FileUrlOf(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path whole =
        path.is_absolute() ? path : std::filesystem::absolute(path, error);
    if (error)
        whole = path;
    // Percent-encoded bytes go through to the handler as they are; decoding them to text first
    // would turn a name that is not UTF-8 into another name.
    const QByteArray bytes = QByteArray::fromStdString(whole.native());
    return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"), QUrl::StrictMode);
}

} // namespace murvel
