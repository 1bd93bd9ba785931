#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <map>
#include <memory>

namespace testing_support {

// A small web server on 127.0.0.1 that answers one request per connection, on the test's
// own thread: the downloader's local event loop runs it. Each path has a scripted answer
// (the raw bytes written back); unknown paths get a 404.
class LoopbackServer {
public:
    enum class Then { HangUp, StaySilent };

    LoopbackServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    bool listening() const { return m_server.isListening(); }

    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }

    // What a path answers: `response` is written as it is, then the connection is closed
    // (HangUp) or left open with nothing more said (StaySilent).
    void answer(const QByteArray& path, const QByteArray& response, Then then = Then::HangUp)
    {
        m_routes[path] = {response, then};
    }
    // A path that never answers at all.
    void neverAnswer(const QByteArray& path) { answer(path, {}, Then::StaySilent); }

    // The heads of the requests received, in order ("GET /x HTTP/1.1\r\nHost: ...").
    const QList<QByteArray>& requests() const { return m_requests; }

    // Drops every open connection at once (the watchdog's way out of a hung download).
    void abortAll()
    {
        for (const QPointer<QTcpSocket>& socket : m_sockets)
            if (socket)
                socket->abort();
    }

private:
    struct Route {
        QByteArray response;
        Then then = Then::HangUp;
    };

    void accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            m_sockets << socket;
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            auto received = std::make_shared<QByteArray>();
            auto handled = std::make_shared<bool>(false);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received, handled] {
                received->append(socket->readAll());
                const qsizetype end = received->indexOf("\r\n\r\n");
                if (*handled || end < 0)
                    return;
                *handled = true;
                respond(socket, received->left(end));
            });
        }
    }

    void respond(QTcpSocket* socket, const QByteArray& head)
    {
        m_requests << head;
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        const QByteArray path = requestLine.size() > 1 ? requestLine[1] : QByteArray();
        const auto it = m_routes.find(path);
        if (it == m_routes.end()) {
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        socket->write(it->second.response);
        if (it->second.then == Then::HangUp)
            socket->disconnectFromHost();
        else
            socket->flush();
    }

    QTcpServer m_server;
    std::map<QByteArray, Route> m_routes;
    QList<QByteArray> m_requests;
    QList<QPointer<QTcpSocket>> m_sockets;
};

inline QByteArray httpResponse(
    int status, const QByteArray& reason, const QByteArray& body, const QByteArray& extraHeaders = {})
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
        + "\r\n"
          "Content-Type: application/octet-stream\r\n"
          "Content-Length: "
        + QByteArray::number(body.size())
        + "\r\n"
          "Connection: close\r\n"
        + extraHeaders + "\r\n" + body;
}

} // namespace testing_support
