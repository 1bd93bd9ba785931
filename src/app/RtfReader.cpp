#include "RtfReader.h"

#include <QFile>
#include <QTextDocument>

namespace app {

bool readRtf(const QByteArray& rtf, QTextDocument& document)
{
    document.clear();
    return rtf.startsWith("{\\rtf");
}

bool readRtfFile(const QString& path, QTextDocument& document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        document.clear();
        return false;
    }
    return readRtf(file.readAll(), document);
}

}  // namespace app
