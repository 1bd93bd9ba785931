#include "MainShell.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

namespace ui_common {

namespace {
MainShell*& current()
{
    static MainShell* shell = nullptr;
    return shell;
}
} // namespace

MainShell* mainShell()
{
    return current();
}
void setMainShell(MainShell* shell)
{
    current() = shell;
}

void enableInstallationMenus()
{
    if (MainShell* s = mainShell()) {
        s->setMenuEnabled(QStringLiteral("mnuacciones"), true);
        s->setMenuEnabled(QStringLiteral("mnuImprimir"), true);
        s->setMenuEnabled(QStringLiteral("mnudoc"), true);
    }
}

void disableMenusAfterDeletion()
{
    if (MainShell* s = mainShell()) {
        s->setMenuEnabled(QStringLiteral("mnuacciones"), false);
        s->setMenuEnabled(QStringLiteral("mnuImprimir"), false);
    }
}

void applyDocumentsMenus(bool needsMemory)
{
    if (MainShell* s = mainShell()) {
        s->setMenuEnabled(QStringLiteral("mnuMT"), needsMemory);
        s->setMenuEnabled(QStringLiteral("mnuCIBT"), needsMemory);
        s->setMenuEnabled(QStringLiteral("mnuCDBT"), !needsMemory);
        s->setMenuEnabled(QStringLiteral("mnuSoli"), !needsMemory);
    }
}

void setCaption(const QString& caption)
{
    if (MainShell* s = mainShell())
        s->setCaption(caption);
}

void showStatus(const QString& text)
{
    if (MainShell* s = mainShell())
        s->showStatus(text);
}

int twipsToPixels(int twips, const QWidget* widget)
{
    qreal dpi = 96;
    if (widget)
        dpi = widget->logicalDpiY();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        dpi = screen->logicalDotsPerInchY();
    return qRound(twips * dpi / 1440.0);
}

void closeWorkingWindow(QWidget* window)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        sub->close();
    else
        window->close();
}

void CenterOnMainWindow(QWidget* window)
{
    MainShell* s = mainShell();
    if (!window || !s)
        return;
    const int lift = twipsToPixels(300, window);
    QWidget* placed = window;
    QSize area;
    QPoint origin;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()); sub && s->workspace()) {
        placed = sub;
        area = s->workspace()->viewport()->size();
    } else {
        area = s->frame()->size();
        origin = s->frame()->pos();
    }
    const QSize size = placed->frameGeometry().size();
    placed->move(
        origin.x() + (area.width() - size.width()) / 2, origin.y() + (area.height() - size.height()) / 2 - lift);
}

} // namespace ui_common
