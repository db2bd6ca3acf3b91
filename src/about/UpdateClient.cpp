#include "about/UpdateClient.h"

#include "about/UpdateManifest.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

namespace {

constexpr int maximumRedirects = 5;

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

// State of one request, shared by the reply's handlers.
struct UpdateClient::Transfer {
    bool download = false;
    qint64 limit = 0;
    QByteArray body;                 // manifest
    std::unique_ptr<QSaveFile> file; // installer; discarded unless committed
    QString destination;
    qint64 received = 0;
    QString failure; // set when the client itself ends the request
    bool done = false;
};

UpdateClient::UpdateClient(QObject* parent)
    : QObject(parent)
    , network(new QNetworkAccessManager(this)) {
    qRegisterMetaType<UpdateInfo>();
}

UpdateClient::~UpdateClient() {
    // Aborting must not reach the handlers; dropping them discards partial files.
    const auto replies = network->findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : replies) {
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
    }
}

void UpdateClient::setServerUrl(const QUrl& url) {
    server = url;
}

void UpdateClient::setIdentification(const QString& name) {
    product = name;
}

void UpdateClient::setTransferTimeout(int milliseconds) {
    timeoutMs = qMax(0, milliseconds);
}

void UpdateClient::setManifestSizeLimit(qint64 bytes) {
    manifestLimit = qMax<qint64>(0, bytes);
}

void UpdateClient::setDownloadSizeLimit(qint64 bytes) {
    downloadLimit = qMax<qint64>(0, bytes);
}

void UpdateClient::setAllowInsecureLoopback(bool allow) {
    insecureLoopback = allow;
}

bool UpdateClient::isPermittedUrl(const QUrl& url) const {
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return insecureLoopback && scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

void UpdateClient::failLater(const QString& message) {
    QMetaObject::invokeMethod(
        this, [this, message] { emit networkError(message); }, Qt::QueuedConnection);
}

QString UpdateClient::tooLargeText(const Transfer& transfer) {
    return transfer.download
               ? QStringLiteral("The installer is larger than the permitted size.")
               : QStringLiteral("The release manifest is larger than the permitted size.");
}

void UpdateClient::stop(QNetworkReply* reply, Transfer& transfer, const QString& why) {
    if (transfer.failure.isEmpty())
        transfer.failure = why;
    reply->abort();
}

void UpdateClient::drain(QNetworkReply* reply, Transfer& transfer) {
    if (!transfer.failure.isEmpty() || !reply->isReadable())
        return;
    const QByteArray chunk = reply->readAll();
    transfer.received += chunk.size();
    if (transfer.received > transfer.limit) {
        stop(reply, transfer, tooLargeText(transfer));
        return;
    }
    if (!transfer.download)
        transfer.body += chunk;
    else if (transfer.file->write(chunk) != chunk.size())
        stop(reply, transfer,
             QStringLiteral("The installer could not be written to %1.").arg(transfer.destination));
}

QNetworkReply* UpdateClient::startGet(const QUrl& url, const std::shared_ptr<Transfer>& transfer) {
    QNetworkRequest request(url);
    QString agent = product.isEmpty() ? QStringLiteral("UpdateClient") : product;
    if (!productVersion.isEmpty())
        agent += u'/' + productVersion;
    request.setHeader(QNetworkRequest::UserAgentHeader, agent);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(maximumRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(timeoutMs);
    // Uncompressed bodies, so that sizes and the announced length mean the bytes received.
    request.setRawHeader("Accept-Encoding", "identity");
    if (!transfer->download)
        request.setRawHeader("Accept", "application/json");

    QNetworkReply* reply = network->get(request);
    connect(reply, &QNetworkReply::redirected, this, [this, reply, transfer](const QUrl& target) {
        if (isPermittedUrl(reply->url().resolved(target)))
            emit reply->redirectAllowed();
        else
            stop(reply, *transfer,
                 QStringLiteral("The update server redirected to an address that is not https."));
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, transfer] {
        bool known = false;
        const qint64 length =
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && length > transfer->limit)
            stop(reply, *transfer, tooLargeText(*transfer));
    });
    connect(reply, &QNetworkReply::readyRead, this, [reply, transfer] { drain(reply, *transfer); });
    return reply;
}

QString UpdateClient::failureText(QNetworkReply* reply, const Transfer& transfer) const {
    if (!transfer.failure.isEmpty())
        return transfer.failure;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    switch (reply->error()) {
    case QNetworkReply::NoError:
        break;
    case QNetworkReply::OperationCanceledError: // only the transfer timeout cancels silently
    case QNetworkReply::TimeoutError:
        return QStringLiteral("The update server did not answer in time.");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("The connection to the update server was interrupted.");
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("The update server redirected too many times.");
    default:
        if (status >= 300)
            return QStringLiteral("The update server answered with HTTP status %1.").arg(status);
        return QStringLiteral("Network error: %1").arg(reply->errorString());
    }
    if (status != 200)
        return QStringLiteral("The update server answered with HTTP status %1.").arg(status);
    // A body shorter than announced means the connection broke off.
    bool known = false;
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && length != transfer.received)
        return QStringLiteral("The connection to the update server was interrupted.");
    return {};
}

void UpdateClient::checkForUpdate(const QString& installedVersion, const QString& channel) {
    productVersion = installedVersion.trimmed();
    const QUrl url = manifestUrl(server, product, channel, productVersion);
    if (!url.isValid()) {
        failLater(QStringLiteral("The update server address or channel is not valid."));
        return;
    }
    if (!isPermittedUrl(url)) {
        failLater(QStringLiteral("The update server must be reached over https."));
        return;
    }
    auto transfer = std::make_shared<Transfer>();
    transfer->limit = manifestLimit;
    QNetworkReply* reply = startGet(url, transfer);
    connect(reply, &QNetworkReply::finished, this, [this, reply, transfer] {
        if (transfer->done)
            return;
        transfer->done = true;
        reply->deleteLater();
        drain(reply, *transfer);
        const QString failure = failureText(reply, *transfer);
        if (!failure.isEmpty()) {
            emit networkError(failure);
            return;
        }
        const ManifestResult manifest = parseUpdateManifest(transfer->body, product);
        if (!manifest.ok) {
            emit networkError(manifest.error);
            return;
        }
        emit updateChecked(manifest.info);
    });
}

void UpdateClient::downloadUpdate(const QUrl& url, const QString& destinationPath) {
    if (!isPermittedUrl(url)) {
        failLater(QStringLiteral("The download link must use https."));
        return;
    }
    auto transfer = std::make_shared<Transfer>();
    transfer->download = true;
    transfer->limit = downloadLimit;
    transfer->destination = destinationPath;
    transfer->file = std::make_unique<QSaveFile>(destinationPath);
    if (!transfer->file->open(QIODevice::WriteOnly)) {
        failLater(QStringLiteral("The installer could not be written to %1.").arg(destinationPath));
        return;
    }
    QNetworkReply* reply = startGet(url, transfer);
    connect(reply, &QNetworkReply::finished, this, [this, reply, transfer] {
        if (transfer->done)
            return;
        transfer->done = true;
        reply->deleteLater();
        drain(reply, *transfer);
        QString failure = failureText(reply, *transfer);
        // Flush first: commit() alone does not notice buffered data that
        // failed to reach the disk.
        if (failure.isEmpty() &&
            (!transfer->file->flush() || transfer->file->error() != QFileDevice::NoError ||
             !transfer->file->commit()))
            failure = QStringLiteral("The installer could not be written to %1.")
                          .arg(transfer->destination);
        if (!failure.isEmpty()) {
            transfer->file->cancelWriting();
            transfer->file.reset(); // removes the temporary file
            emit networkError(failure);
            return;
        }
        transfer->file.reset();
        emit updateDownloaded(transfer->destination);
    });
}
