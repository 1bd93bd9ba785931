/*
 * Tests whether a host accepts TCP connections and downloads a URL into a file. Both calls return
 * only when the work is done or has failed, and report failure by value with a text. The test
 * blocks its thread, while the download waits in a local event loop.
 */
#include "Desktop.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTcpSocket>
#include <QTimer>

namespace platform {

bool TcpConnectionTest::connected(const QUrl& service, QString* reason)
{
    // A port in the address wins; otherwise http gives 80 and every other scheme 443.
    const int port = service.port(service.scheme() == QLatin1String("http") ? 80 : 443);
    if (!service.isValid() || service.host().isEmpty()) {
        if (reason)
            *reason = QStringLiteral("La dirección «%1» no es válida.").arg(service.toString());
        return false;
    }
    QTcpSocket socket;
    socket.connectToHost(service.host(), quint16(port));
    // The connection is the whole test: no data is sent, so it says nothing about the service
    // behind the port.
    if (socket.waitForConnected(m_timeoutMs)) {
        socket.disconnectFromHost();
        return true;
    }
    if (reason)
        *reason = QStringLiteral("No se puede conectar con %1 (puerto %2): %3")
                      .arg(service.host())
                      .arg(port)
                      .arg(socket.errorString());
    return false;
}

DownloadResult HttpDownloader::download(const QUrl& url, const QString& filePath)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Redirects are followed, except from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(m_timeoutMs);
    // The manager owns the reply and deletes it when this function ends.
    QNetworkReply* reply = manager.get(request);

    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop lets the network and repainting go on, but holds back clicks and keys so that the
    // user cannot act on the windows meanwhile.
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    DownloadResult result;
    // Stays 0 when no HTTP answer came, for example when the host was not found.
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError) {
        result.error = reply->errorString();
    } else {
        // QSaveFile writes to a temporary file and replaces the target only in commit(), so a
        // failed write leaves an existing file as it was.
        QSaveFile file(filePath);
        if (!file.open(QIODevice::WriteOnly) || file.write(reply->readAll()) < 0 || !file.commit())
            result.error = file.errorString();
        else
            result.ok = true;
    }
    return result;
}

} // namespace platform
