#include "about/InstallerDigest.h"

#include <QCryptographicHash>
#include <QFile>

namespace {
constexpr qint64 readSize = 1048576;
}

QString fileSha256(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray buffer(readSize, Qt::Uninitialized);
    for (;;) {
        const qint64 count = file.read(buffer.data(), readSize);
        if (count < 0)
            return {};
        if (count == 0)
            break;
        hash.addData(QByteArrayView(buffer.constData(), count));
    }
    return QString::fromLatin1(hash.result().toHex());
}

bool installerDigestMatches(const QString& path, const QString& publishedSha256) {
    const QString expected = publishedSha256.trimmed();
    if (expected.isEmpty())
        return false;
    const QString actual = fileSha256(path);
    return !actual.isEmpty() && actual.compare(expected, Qt::CaseInsensitive) == 0;
}
