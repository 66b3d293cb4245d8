// The menu bar on Qt: a QMenuBar that follows the platform's menu model.
// Command keys become Ctrl shortcuts; each menu refreshes the enabling just
// before it opens; a triggered action is a choice in the model.
#pragma once

#include <QObject>
#include <QString>
#include <map>
#include <string>
#include <vector>

#include "base/Menus.h"

class QAction;
class QMenu;
class QMenuBar;

namespace kl {

class QtMenuView : public MenuView {
public:
    // The main view holds the command keys as application-wide shortcuts; a
    // second view (another window's copy of the menus) only shows them, so
    // that no key has two shortcuts.
    QtMenuView(MenuBar& model, QMenuBar* bar, bool ownsShortcuts = true);
    ~QtMenuView() override;
    QMenuBar* bar() const { return bar_; }
    QAction* action(const MenuItem& item) const;
    QMenu* menu(const Menu& m) const;

    void menuAdded(Menu& m) override;
    void itemAdded(Menu& m, MenuItem& item) override;
    void menuChanged(Menu& m) override;
    void itemChanged(MenuItem& item) override;

private:
    MenuBar& model_;
    QMenuBar* bar_;
    bool ownsShortcuts_;
    std::map<const Menu*, QMenu*> menus_;
    std::map<const MenuItem*, QAction*> actions_;
};

// A menu's title as the model has it; own: the player's own title, whose
// "&" marks its mnemonic (a game's title shows "&" as itself).
struct MenuTitle {
    std::string text;
    bool own = true;
};
// The titles as the menu bar shows them, each with a mnemonic of its own
// where it has a letter or digit no other title took; "" for an empty title.
std::vector<QString> MenuTitles(const std::vector<MenuTitle>& menus);

// "Command-N" on the original platform: Ctrl+N here.
QString MenuShortcut(const std::string& commandKey);

}  // namespace kl
