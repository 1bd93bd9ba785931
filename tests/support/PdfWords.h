#pragma once

// The words of a PDF file as the PDF reader (pdftotext -bbox) places them, in millimetres
// from the paper's top left corner.

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <vector>

namespace testing_support {

struct PdfWord {
    int page; // from 1
    QString text;
    QRectF box;
};

inline std::vector<PdfWord> pdfWords(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression tag(QStringLiteral(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    int page = 0;
    const double mm = 25.4 / 72;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        text.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
        text.replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&amp;"), QLatin1String("&"));
        words.push_back({page, text,
            QRectF(QPointF(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm),
                QPointF(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm))});
    }
    return words;
}

// Words in reading order: line by line (the words within 1.5 mm of the height of a line's
// first one), each line from left to right.
inline QString pdfReadingOrder(std::vector<PdfWord> in)
{
    std::sort(in.begin(), in.end(),
        [](const PdfWord& a, const PdfWord& b) { return a.box.center().y() < b.box.center().y(); });
    QStringList out;
    for (std::size_t first = 0; first < in.size();) {
        std::size_t last = first + 1;
        while (last < in.size() && in[last].box.center().y() - in[first].box.center().y() < 1.5)
            ++last;
        std::sort(in.begin() + qsizetype(first), in.begin() + qsizetype(last),
            [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
        for (std::size_t i = first; i < last; ++i)
            out << in[i].text;
        first = last;
    }
    return out.join(u' ');
}

// The words of a page (from 1) in reading order.
inline QString pdfPage(const std::vector<PdfWord>& words, int page)
{
    std::vector<PdfWord> in;
    std::copy_if(words.begin(), words.end(), std::back_inserter(in), [&](const PdfWord& w) { return w.page == page; });
    return pdfReadingOrder(std::move(in));
}

// The words of a numbered section, below its heading ("3." ...) and above the next one, in
// reading order.
inline QString pdfSection(const std::vector<PdfWord>& words, int number)
{
    const auto headingOf = [&](int n) -> const PdfWord* {
        for (const PdfWord& w : words)
            if (w.text == QStringLiteral("%1.").arg(n) && w.box.left() < 20)
                return &w;
        return nullptr;
    };
    const PdfWord* top = headingOf(number);
    if (!top)
        return {};
    const PdfWord* next = headingOf(number + 1);
    const double bottom = next && next->page == top->page ? next->box.top() : 297;
    std::vector<PdfWord> in;
    for (const PdfWord& w : words)
        if (w.page == top->page && w.box.top() > top->box.bottom() && w.box.bottom() < bottom)
            in.push_back(w);
    return pdfReadingOrder(std::move(in));
}

} // namespace testing_support
