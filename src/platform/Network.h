#pragma once

#include <QString>
#include <QUrl>

namespace platform {

// Whether a service on the network can be reached from this machine (its host accepts a
// connection on the address's port within a few seconds), with a text for the user when not.
class ConnectionTest {
public:
    virtual ~ConnectionTest() = default;
    virtual bool connected(const QUrl& service, QString* reason = nullptr) = 0;
};

struct DownloadResult {
    bool ok = false;
    int httpStatus = 0;
    QString error; // empty when ok
};

// Downloads a web address into a local file (replacing it). The file is written only
// when the whole body arrived with a success status.
class Downloader {
public:
    virtual ~Downloader() = default;
    virtual DownloadResult download(const QUrl& url, const QString& filePath) = 0;
};

} // namespace platform
