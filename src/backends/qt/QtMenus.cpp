/*
 * Mirrors the menu model into a QMenuBar and sends the player's choices back to it. The view first
 * replays the menus and items that exist, then registers with the model to be told of later
 * changes; two maps lead from model objects to their Qt counterparts. Additions record the new
 * object and then run the matching change handler, which sets text, visibility and enabling in one
 * place. Mnemonic letters are shared out over the whole bar, so a change to one menu sets the
 * titles of the others again.
 */
#include "backends/qt/QtMenus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

namespace kl {

namespace {
// An ampersand in a game's text is shown as itself; the menus' own titles
// ("&File") keep their mnemonic.
QString ItemText(const MenuItem& i) { return QString::fromStdString(i.text()).replace("&", "&&"); }

// The letter after a title's mnemonic mark, or 0.
QChar MnemonicOf(const QString& title) {
    // A doubled mark is a literal ampersand and is skipped as a pair: in "R&&D &Go" the pair is
    // passed over and the result is G. A mark at the very end has no letter and is not looked at.
    for (qsizetype i = 0; i + 1 < title.size(); ++i) {
        if (title[i] != '&') continue;
        if (title[i + 1] != '&') return title[i + 1].toUpper();
        ++i;
    }
    return {};
}
}  // namespace

std::vector<QString> MenuTitles(const std::vector<MenuTitle>& menus) {
    std::vector<QString> out(menus.size());
    std::vector<QChar> used;
    // The player's own marks first ("&File"), then each other title gets
    // the first of its letters or digits no title has taken yet.
    for (size_t n = 0; n < menus.size(); ++n) {
        const QString text = QString::fromStdString(menus[n].text);
        if (menus[n].own && !MnemonicOf(text).isNull()) {
            out[n] = text;
            used.push_back(MnemonicOf(text));
        }
    }
    // With "&File" already holding F, a game's title "Fun" becomes "F&un". Letters are compared in
    // upper case. A title whose letters are all taken is shown without a mnemonic, and an empty
    // one stays empty.
    for (size_t n = 0; n < menus.size(); ++n) {
        if (!out[n].isEmpty()) continue;
        const QString text = QString::fromStdString(menus[n].text);
        bool marked = false;
        for (QChar c : text) {
            if (!marked && c.isLetterOrNumber() && std::find(used.begin(), used.end(), c.toUpper()) == used.end()) {
                out[n] += '&';
                used.push_back(c.toUpper());
                marked = true;
            }
            out[n] += c;
            if (c == '&') out[n] += '&';  // shown as itself
        }
    }
    return out;
}

QString MenuShortcut(const std::string& commandKey) {
    // "n" becomes "Ctrl+N"; an item without a command key gets an empty shortcut.
    if (commandKey.empty()) return {};
    return "Ctrl+" + QString::fromStdString(commandKey).toUpper();
}

QtMenuView::QtMenuView(MenuBar& model, QMenuBar* bar, bool ownsShortcuts)
    : model_(model), bar_(bar), ownsShortcuts_(ownsShortcuts) {
    bar_->setNativeMenuBar(false);
    for (auto& m : model.menus()) {
        menuAdded(*m);
        for (auto& i : m->items()) itemAdded(*m, *i);
    }
    if (ownsShortcuts_) model.setView(this);
    else model.addView(this);
}

// Unregisters from the model, which would otherwise keep a pointer to a destroyed view.
QtMenuView::~QtMenuView() { model_.removeView(this); }

QAction* QtMenuView::action(const MenuItem& item) const {
    auto it = actions_.find(&item);
    return it == actions_.end() ? nullptr : it->second;
}

QMenu* QtMenuView::menu(const Menu& m) const {
    auto it = menus_.find(&m);
    return it == menus_.end() ? nullptr : it->second;
}

void QtMenuView::menuAdded(Menu& m) {
    QMenu* qm = bar_->addMenu(QString::fromStdString(m.text()));
    qm->setObjectName(QString::fromStdString(m.name()));
    // Recorded before menuChanged runs, which looks the menu up here and does nothing when it is
    // not found.
    menus_[&m] = qm;
    QObject::connect(qm, &QMenu::aboutToShow, qm, [this] { model_.refresh(); });
    menuChanged(m);
}

void QtMenuView::itemAdded(Menu& m, MenuItem& item) {
    QMenu* qm = menu(m);
    if (!qm) return;
    QAction* a = item.separator() ? qm->addSeparator() : qm->addAction(ItemText(item));
    if (!item.name().empty()) a->setObjectName(QString::fromStdString(item.name()));
    if (!item.separator()) {
        if (ownsShortcuts_) {
            a->setShortcut(QKeySequence(MenuShortcut(item.commandKey())));
            a->setShortcutContext(Qt::ApplicationShortcut);
        }
        if (item.name() == "FileQuit") a->setMenuRole(QAction::QuitRole);
        if (item.name() == "AboutGame") a->setMenuRole(QAction::AboutRole);
        // The connection keeps the item's address, as actions_ does, so the item must live as long
        // as its action can be triggered.
        MenuItem* ip = &item;
        QObject::connect(a, &QAction::triggered, a, [this, ip] { model_.choose(*ip); });
    }
    actions_[&item] = a;
    itemChanged(item);
}

void QtMenuView::menuChanged(Menu& m) {
    QMenu* qm = menu(m);
    if (!qm) return;
    // A menu without a title cannot be shown.
    qm->menuAction()->setVisible(m.visible() && !m.text().empty());
    // Alt+letter opens a menu: the shown titles share out their letters.
    std::vector<MenuTitle> titles;
    std::vector<QMenu*> shown;
    // Every menu takes part, because a title that changes or disappears can free or take a letter
    // that another one uses.
    for (auto& each : model_.menus()) {
        QMenu* q = menu(*each);
        if (!q) continue;
        titles.push_back({each->text(), each->name() != "GameMenu"});
        shown.push_back(q);
        // A hidden menu's title is emptied but keeps its place, so that it takes no letter and
        // texts still runs parallel to shown. Its old title is left alone below.
        if (!each->visible() || each->text().empty()) titles.back().text.clear();
    }
    const std::vector<QString> texts = MenuTitles(titles);
    for (size_t n = 0; n < shown.size(); ++n)
        if (!texts[n].isEmpty()) shown[n]->setTitle(texts[n]);
}

void QtMenuView::itemChanged(MenuItem& item) {
    QAction* a = action(item);
    if (!a) return;
    if (!item.separator()) {
        QString text = ItemText(item);
        // A menu shows what follows a tab as the item's shortcut.
        if (!ownsShortcuts_ && !item.commandKey().empty()) text += "\t" + MenuShortcut(item.commandKey());
        a->setText(text);
    }
    a->setVisible(item.visible());
    // A separator counts as enabled whatever the model says of it.
    a->setEnabled(item.separator() || item.enabled());
}

}  // namespace kl
