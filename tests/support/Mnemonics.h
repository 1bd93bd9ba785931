#pragma once

// The Alt+letter keys a window offers: its menu bar's menus, and its buttons, labels with a
// buddy, group boxes and tabs that are on screen. Two of them on one letter make the key do
// something else than its caption says, or nothing.

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

#include <map>

namespace testing_support {

// The mnemonic letter of a caption ("Sa&lir" -> 'L'), or a null character; "&&" is an ampersand.
inline QChar mnemonicOf(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return {};
}

// Each letter with the captions that use it.
using MnemonicUse = std::map<QChar, QStringList>;

inline void addMnemonic(MnemonicUse& use, const QString& caption)
{
    if (const QChar letter = mnemonicOf(caption); !letter.isNull())
        use[letter] << caption;
}

inline MnemonicUse menuBarMnemonics(const QMenuBar* bar)
{
    MnemonicUse use;
    for (const QAction* action : bar->actions())
        if (action->isVisible())
            addMnemonic(use, action->text());
    return use;
}

// What the widgets of `window` that are on screen add to `use`.
inline void addWidgetMnemonics(MnemonicUse& use, const QWidget* window)
{
    auto shown = [window](const QWidget* w) { return w->isVisibleTo(window); };
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (shown(b))
            addMnemonic(use, b->text());
    for (const QLabel* l : window->findChildren<QLabel*>())
        if (shown(l) && l->buddy())
            addMnemonic(use, l->text());
    for (const QGroupBox* g : window->findChildren<QGroupBox*>())
        if (shown(g))
            addMnemonic(use, g->title());
    for (const QTabBar* t : window->findChildren<QTabBar*>())
        if (shown(t))
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i))
                    addMnemonic(use, t->tabText(i));
}

// The letters used more than once, as "L: Sa&lir, E&liminar".
inline QStringList clashes(const MnemonicUse& use)
{
    QStringList out;
    for (const auto& [letter, captions] : use)
        if (captions.size() > 1)
            out << QString(letter) + QStringLiteral(": ") + captions.join(QStringLiteral(", "));
    return out;
}

// The clashes inside each drop-down menu under `bar`, menu by menu.
inline QStringList menuClashes(const QMenuBar* bar)
{
    QStringList out;
    for (const QMenu* menu : bar->findChildren<QMenu*>()) {
        MnemonicUse use;
        for (const QAction* action : menu->actions())
            if (action->isVisible() && !action->isSeparator())
                addMnemonic(use, action->text());
        for (const QString& clash : clashes(use))
            out << menu->title() + QStringLiteral(" → ") + clash;
    }
    return out;
}

} // namespace testing_support
