/*
 * Keeps the menu model and reports changes to the views through MenuBar::notify. Setters store the
 * new value before notifying, so a view reads the current state, and setting an equal value
 * notifies no one. Lookups walk the menus in the order they were added and return the first match.
 * A choice runs through choose(): the enabling hook, the canChoose test, the item's action, then
 * the default handler.
 */
#include "base/Menus.h"

#include <algorithm>
#include <cctype>

namespace kl {

namespace {
bool SameNoCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

// An item starts visible but disabled, so it cannot be chosen until setEnabled(true), for example
// from the enabling hook.
MenuItem::MenuItem(MenuBar& bar, std::string name, std::string text, std::string commandKey)
    : bar_(bar), name_(std::move(name)), text_(std::move(text)), key_(std::move(commandKey)) {}

void MenuItem::setText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    bar_.notify([&](MenuView& v) { v.itemChanged(*this); });
}
void MenuItem::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    // Inside the lambda v is the view and hides the bool parameter.
    bar_.notify([&](MenuView& v) { v.itemChanged(*this); });
}
void MenuItem::setEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    bar_.notify([&](MenuView& v) { v.itemChanged(*this); });
}

void Menu::setText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    bar_.notify([&](MenuView& v) { v.menuChanged(*this); });
}
void Menu::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    bar_.notify([&](MenuView& v) { v.menuChanged(*this); });
}
MenuItem& Menu::addItem(const std::string& name, const std::string& text, const std::string& commandKey) {
    // Items are held by pointer, so references handed out earlier stay valid when the vector
    // grows.
    items_.push_back(std::make_unique<MenuItem>(bar_, name, text, commandKey));
    bar_.notify([&](MenuView& v) { v.itemAdded(*this, *items_.back()); });
    return *items_.back();
}

Menu& MenuBar::addMenu(const std::string& name, const std::string& text) {
    menus_.push_back(std::make_unique<Menu>(*this, name, text));
    notify([&](MenuView& v) { v.menuAdded(*menus_.back()); });
    return *menus_.back();
}

Menu* MenuBar::menu(const std::string& name) const {
    for (auto& m : menus_)
        if (SameNoCase(m->name(), name)) return m.get();
    return nullptr;
}

MenuItem* MenuBar::item(const std::string& name) const {
    // Items may have no name, and an empty search would match the first of those.
    if (name.empty()) return nullptr;
    for (auto& m : menus_)
        for (auto& i : m->items())
            if (SameNoCase(i->name(), name)) return i.get();
    return nullptr;
}

MenuItem* MenuBar::find(const std::string& nameOrText) const {
    // A name in any menu wins over a matching text, even one in an earlier menu.
    if (MenuItem* i = item(nameOrText)) return i;
    for (auto& m : menus_)
        for (auto& i : m->items())
            if (!i->separator() && SameNoCase(i->text(), nameOrText)) return i.get();
    return nullptr;
}

Menu* MenuBar::menuOf(const MenuItem& item) const {
    for (auto& m : menus_)
        for (auto& i : m->items())
            if (i.get() == &item) return m.get();
    return nullptr;
}

bool MenuBar::canChoose(const MenuItem& item) const {
    Menu* m = menuOf(item);
    // An item that belongs to no menu of this bar is judged by its own state alone.
    return !item.separator() && item.visible() && item.enabled() && (!m || m->visible());
}

MenuBar::Choice MenuBar::choose(MenuItem& item) {
    refresh();
    if (!canChoose(item)) return Choice::Unavailable;
    // False means either that no action is set or that the action declined.
    if (item.runAction()) return Choice::Handled;
    // The result stays NotHandled even when the default handler acts on the item.
    if (default_) default_(item);
    return Choice::NotHandled;
}

MenuBar::Choice MenuBar::choose(const std::string& nameOrText) {
    MenuItem* i = find(nameOrText);
    return i ? choose(*i) : Choice::NotFound;
}

}  // namespace kl
