/*
 * Runs the HTTP downloader against a server on the loopback address and checks both the result it
 * returns and the files left on disk. A test registers an answer for a path, downloads it into a
 * temporary folder and compares the file byte for byte. The rule behind most tests is that a
 * target changes only when the whole body of a good answer has arrived; otherwise the old file
 * stays, or no file appears. A last test checks the separate connection probe, which reports a
 * reason when it cannot connect.
 */
#include "platform/desktop/Desktop.h"
#include "support/LoopbackServer.h"
#include "support/QtPrint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using platform::DownloadResult;
using platform::HttpDownloader;

namespace {

using testing_support::httpResponse;
using testing_support::LoopbackServer;

// A body that no text conversion or line-end translation leaves alone: every byte value,
// CRLF, lone CR and LF, UTF-8 and Latin-1 accents and a NUL in the middle.
QByteArray binaryBody()
{
    QByteArray body;
    for (int i = 0; i < 256; ++i)
        body.append(char(i));
    body += "línea uno\r\nlínea dos\rtres\nfin";
    // The length is given because the bytes contain a NUL: built from the bare literal, the array
    // would end just before it.
    body += QByteArray("\xf1\xe1\xe9\x00\xff\xfe", 6);
    body += QStringLiteral("Instalación de baja tensión — 230 V ±10 %\r\n").toUtf8();
    return body;
}

QByteArray readFile(const QString& path)
{
    // A file that cannot be opened gives a marker text, not an empty array, so a missing file
    // cannot pass for an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no se puede leer>");
}

void writeFile(const QString& path, const QByteArray& contents)
{
    // A failed ASSERT here ends only this helper, not the test that called it. The file is closed
    // when the helper returns, so the contents are on disk before a download starts.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(contents), contents.size());
}

// A port on 127.0.0.1 where nothing listens: one the system just handed out and freed.
quint16 closedPort()
{
    QTcpServer probe;
    // Port 0 asks the system for any free port. A return of 0 means none was given, and the caller
    // checks for it.
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

class HttpDownloaderTest : public ::testing::Test {
protected:
    HttpDownloaderTest()
    {
        // Loopback only, whatever proxy the machine's environment names.
        m_previousProxy = QNetworkProxy::applicationProxy();
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);

        // Every download ends within a bound even if the downloader's own timeout failed:
        // the watchdog drops the server's connections.
        m_watchdog.setSingleShot(true);
        // Three times the 5000 given to the shared downloader, so the downloader's own timeout
        // should come first. The timer starts once and is not restarted, so the bound covers a
        // whole test, not each download.
        m_watchdog.setInterval(15000);
        QObject::connect(&m_watchdog, &QTimer::timeout, &m_watchdog, [this] {
            m_watchdogFired = true;
            m_server.abortAll();
        });
        m_watchdog.start();
    }
    ~HttpDownloaderTest() override
    {
        EXPECT_FALSE(m_watchdogFired) << "a download did not end on its own";
        // The proxy setting belongs to the whole application, so the earlier one is put back for
        // the tests that follow.
        QNetworkProxy::setApplicationProxy(m_previousProxy);
    }

    // This check stands here and not in the constructor because ASSERT needs a function returning
    // void, and a fatal failure in SetUp keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(m_server.listening()); }

    QString target(const QString& name = QStringLiteral("descarga.bin")) const { return m_dir.filePath(name); }
    QStringList filesInFolder() const
    {
        // Hidden files are listed too, so a temporary file with a dot name would not go unnoticed.
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
    // Declared before the watchdog and so destroyed after it: the timer's handler uses the server
    // and must not outlive it.
    LoopbackServer m_server;
    HttpDownloader m_downloader{5000};
    QTimer m_watchdog;
    bool m_watchdogFired = false;
    QNetworkProxy m_previousProxy;
};

TEST_F(HttpDownloaderTest, ASuccessfulAnswerIsWrittenByteForByte)
{
    const QByteArray body = binaryBody();
    // The query is part of the registered path, so the test also shows that it reaches the server
    // unchanged.
    m_server.answer("/datos/tabla.bin?v=3", httpResponse(200, "OK", body));

    const DownloadResult result = m_downloader.download(m_server.url("/datos/tabla.bin?v=3"), target());

    EXPECT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.httpStatus, 200);
    EXPECT_TRUE(result.error.isEmpty());
    EXPECT_EQ(readFile(target()), body);
    // Exactly one request: a download that worked is not asked for again.
    ASSERT_EQ(m_server.requests().size(), 1);
    EXPECT_TRUE(m_server.requests().first().startsWith("GET /datos/tabla.bin?v=3 HTTP/1.1\r\n"))
        << m_server.requests().first().toStdString();
}

TEST_F(HttpDownloaderTest, TheDownloadReplacesAnExistingFileWhole)
{
    // The old file is far longer than the new body of 7 bytes, so writing over its start without
    // cutting it would leave a tail of x.
    writeFile(target(), QByteArray(10000, 'x'));
    m_server.answer("/corto", httpResponse(200, "OK", "corto\r\n"));

    const DownloadResult result = m_downloader.download(m_server.url("/corto"), target());

    EXPECT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(readFile(target()), QByteArray("corto\r\n"));
    EXPECT_EQ(filesInFolder(), QStringList{"descarga.bin"}); // no temporary file left behind
}

// The ways a server may frame a whole body: all give the same file.
struct Framing {
    // Becomes the suffix of the test name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // A plain function pointer: it takes chunkedResponse as well as the lambdas, which convert
    // because they capture nothing.
    QByteArray (*response)(const QByteArray& body);
};

class HttpDownloaderFramingTest : public HttpDownloaderTest, public ::testing::WithParamInterface<Framing> { };

TEST_P(HttpDownloaderFramingTest, TheWholeBodyIsWritten)
{
    const QByteArray body = binaryBody().repeated(50); // several TCP segments
    m_server.answer("/f", GetParam().response(body));

    const DownloadResult result = m_downloader.download(m_server.url("/f"), target());

    EXPECT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.httpStatus, 200);
    EXPECT_EQ(readFile(target()), body);
}

QByteArray chunkedResponse(const QByteArray& body)
{
    QByteArray out = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    for (qsizetype at = 0; at < body.size(); at += 777) {
        const QByteArray chunk = body.mid(at, 777);
        // Each chunk is preceded by its size in hexadecimal. A body of 1000 bytes goes out as 777
        // and 223 bytes, with the sizes 309 and df, and a chunk of size 0 closes it. An empty body
        // gives only that closing chunk.
        out += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    return out + "0\r\n\r\n";
}

INSTANTIATE_TEST_SUITE_P(Framings, HttpDownloaderFramingTest,
    ::testing::Values(Framing{"ContentLength", [](const QByteArray& b) { return httpResponse(200, "OK", b); }},
        Framing{"Chunked", chunkedResponse},
        Framing{"UntilClose",
            [](const QByteArray& b) -> QByteArray {
                // With neither a length nor chunks, the closing of the connection is what marks
                // the end of the body.
                return QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n") + b;
            }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpDownloaderTest, AnEmptyBodyGivesAnEmptyFile)
{
    // The old contents show that an empty answer still counts as a download: the file must end up
    // empty, not untouched.
    writeFile(target(), "viejo");
    m_server.answer("/vacio", httpResponse(200, "OK", {}));

    const DownloadResult result = m_downloader.download(m_server.url("/vacio"), target());

    EXPECT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_TRUE(QFile::exists(target()));
    EXPECT_EQ(readFile(target()), QByteArray());
}

TEST_F(HttpDownloaderTest, ARedirectOnTheSameServerIsFollowed)
{
    // The address in the header is absolute. The status reported is that of the final answer, 200,
    // and not the 302 on the way.
    m_server.answer(
        "/antes", httpResponse(302, "Found", {}, "Location: " + m_server.url("/despues").toEncoded() + "\r\n"));
    m_server.answer("/despues", httpResponse(200, "OK", "destino"));

    const DownloadResult result = m_downloader.download(m_server.url("/antes"), target());

    EXPECT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.httpStatus, 200);
    EXPECT_EQ(readFile(target()), QByteArray("destino"));
}

// An error status: nothing is written, neither over an existing file nor as a new one.
struct FailingStatus {
    int status;
    const char* reason;
};

class HttpDownloaderStatusTest : public HttpDownloaderTest, public ::testing::WithParamInterface<FailingStatus> { };

TEST_P(HttpDownloaderStatusTest, LeavesTheTargetAsItWas)
{
    const auto [status, reason] = GetParam();
    // The error answer has a body of its own, which must not end up in the target even though it
    // arrives complete.
    m_server.answer("/x", httpResponse(status, reason, "<html>página de error</html>\r\n"));

    const QByteArray before = "el archivo de antes\r\n";
    writeFile(target("existe.bin"), before);
    // The same failing address is tried twice, over a file that exists and towards one that does
    // not, because leaving the target as it was means something different in each case.
    const DownloadResult overExisting = m_downloader.download(m_server.url("/x"), target("existe.bin"));
    EXPECT_FALSE(overExisting.ok);
    EXPECT_EQ(overExisting.httpStatus, status);
    EXPECT_FALSE(overExisting.error.isEmpty());
    EXPECT_EQ(readFile(target("existe.bin")), before);

    const DownloadResult asNew = m_downloader.download(m_server.url("/x"), target("nuevo.bin"));
    EXPECT_FALSE(asNew.ok);
    EXPECT_EQ(asNew.httpStatus, status);
    EXPECT_FALSE(QFile::exists(target("nuevo.bin")));

    // The folder listing also catches a temporary file that a failed attempt might leave behind.
    EXPECT_EQ(filesInFolder(), QStringList{"existe.bin"});
}

INSTANTIATE_TEST_SUITE_P(Statuses, HttpDownloaderStatusTest,
    ::testing::Values(FailingStatus{404, "Not Found"}, FailingStatus{403, "Forbidden"}, FailingStatus{410, "Gone"},
        FailingStatus{500, "Internal Server Error"}, FailingStatus{503, "Service Unavailable"}),
    [](const auto& info) { return std::to_string(info.param.status); });

TEST_F(HttpDownloaderTest, ABodyCutShortIsNotWritten)
{
    // Promises 5000 bytes, sends 100 and hangs up.
    const QByteArray full = binaryBody().repeated(10).left(5000);
    QByteArray response = httpResponse(200, "OK", full);
    // Cutting from the end keeps the header whole, still announcing the full length, with exactly
    // 100 bytes of body after it.
    response.chop(full.size() - 100);
    m_server.answer("/cortado", response);

    const QByteArray before = "intacto";
    writeFile(target(), before);
    const DownloadResult result = m_downloader.download(m_server.url("/cortado"), target());

    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(readFile(target()), before);
}

TEST_F(HttpDownloaderTest, AServerThatNeverAnswersTimesOutWithoutWriting)
{
    m_server.neverAnswer("/mudo");
    // A limit of 300 instead of the fixture's 5000 keeps the test short and well inside the
    // watchdog's time.
    HttpDownloader impatient(300);

    const DownloadResult result = impatient.download(m_server.url("/mudo"), target());

    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_FALSE(QFile::exists(target()));
    // The request did reach the server, so the failure comes from waiting for the answer, and it
    // was not sent a second time.
    EXPECT_EQ(m_server.requests().size(), 1);
}

TEST_F(HttpDownloaderTest, ABodyThatStallsHalfwayTimesOutWithoutWriting)
{
    QByteArray response = httpResponse(200, "OK", QByteArray(5000, 'a'));
    // Leaves the header and 1000 of the 5000 bytes. As the server then keeps the connection open,
    // only the timeout can end the download, unlike the cut body above, where the hang-up does.
    response.chop(4000);
    m_server.answer("/lento", response, LoopbackServer::Then::StaySilent);
    HttpDownloader impatient(300);

    const DownloadResult result = impatient.download(m_server.url("/lento"), target());

    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_FALSE(QFile::exists(target()));
}

TEST_F(HttpDownloaderTest, ARefusedConnectionIsAnErrorWithAReason)
{
    const quint16 port = closedPort();
    ASSERT_NE(port, 0);
    writeFile(target(), "antes");

    const DownloadResult result
        = m_downloader.download(QUrl(QStringLiteral("http://127.0.0.1:%1/tabla.bin").arg(port)), target());

    EXPECT_FALSE(result.ok);
    // No HTTP answer ever arrived, so there is no status to report and it stays at 0.
    EXPECT_EQ(result.httpStatus, 0);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(readFile(target()), QByteArray("antes"));
}

TEST_F(HttpDownloaderTest, ATargetInAFolderThatDoesNotExistIsAnError)
{
    // The answer is a good one, so the error can only come from the target. The missing folders
    // must not be created on the way either.
    m_server.answer("/f", httpResponse(200, "OK", "contenido"));
    const QString missing = m_dir.filePath("no-existe/tampoco/descarga.bin");

    const DownloadResult result = m_downloader.download(m_server.url("/f"), missing);

    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("no-existe")));
}

TEST_F(HttpDownloaderTest, ATargetThatIsAFolderIsAnError)
{
    m_server.answer("/f", httpResponse(200, "OK", "contenido"));
    // The target name is already taken by a folder, which must still be a folder after the failed
    // download.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("carpeta"));

    const DownloadResult result = m_downloader.download(m_server.url("/f"), m_dir.filePath("carpeta"));

    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(QFileInfo(m_dir.filePath("carpeta")).isDir());
}

TEST_F(HttpDownloaderTest, OneDownloaderServesSeveralDownloadsInTurn)
{
    m_server.answer("/uno", httpResponse(200, "OK", "1"));
    m_server.answer("/dos", httpResponse(200, "OK", "22"));

    EXPECT_TRUE(m_downloader.download(m_server.url("/uno"), target("uno")).ok);
    // No answer is registered for this path. The failure sits between two good downloads to show
    // that it leaves nothing behind that spoils the next one.
    EXPECT_FALSE(m_downloader.download(m_server.url("/falta"), target("falta")).ok);
    EXPECT_TRUE(m_downloader.download(m_server.url("/dos"), target("dos")).ok);

    EXPECT_EQ(readFile(target("uno")), QByteArray("1"));
    EXPECT_EQ(readFile(target("dos")), QByteArray("22"));
    EXPECT_FALSE(QFile::exists(target("falta")));
}

// The service is reached when its host takes a connection on its port; a "no" always comes
// with a reason and a "yes" leaves the caller's text alone.
TEST(TcpConnectionTest, ReachesAListeningHostAndSaysWhyNot)
{
    QTcpServer listening;
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost));
    // Both servers listen at the same time, so they get different ports; closing this one then
    // leaves a port that refuses connections.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();

    platform::TcpConnectionTest test(2000);
    // A recognisable text, so that any write to the reason on success would be noticed.
    QString reason = QStringLiteral("sin tocar");
    EXPECT_TRUE(test.connected(QUrl(QStringLiteral("http://127.0.0.1:%1/o35").arg(listening.serverPort())), &reason));
    EXPECT_EQ(reason, QStringLiteral("sin tocar"));

    // One address with nobody listening, one text that is no address and an empty one. Only a part
    // of each reason is compared, so the rest of its wording may change.
    const struct {
        QString url;
        const char* reason;
    } refused[] = {
        {QStringLiteral("http://127.0.0.1:%1/").arg(closedPort), "No se puede conectar con 127.0.0.1"},
        {QStringLiteral("no es una dirección"), "no es válida"},
        {QString(), "no es válida"},
    };
    for (const auto& r : refused) {
        reason.clear();
        EXPECT_FALSE(test.connected(QUrl(r.url), &reason)) << r.url.toStdString();
        EXPECT_TRUE(reason.contains(QString::fromUtf8(r.reason))) << reason.toStdString();
        EXPECT_FALSE(test.connected(QUrl(r.url), nullptr)); // no place for the reason is fine too
    }
}

} // namespace
