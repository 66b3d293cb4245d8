// The menu bar as the core sees it: menus and items found by name, with
// text, command key, visibility, enabled state and an action. The bar keeps
// the state; a platform shows it (a QMenuBar on Qt) through a MenuView and
// routes the user's choices back through choose().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kl {

class MenuBar;

class MenuItem {
public:
    MenuItem(MenuBar& bar, std::string name, std::string text, std::string commandKey);
    const std::string& name() const { return name_; }
    const std::string& text() const { return text_; }
    void setText(const std::string& t);
    // The key pressed together with Command (Ctrl on Linux), e.g. "N"; empty for none.
    const std::string& commandKey() const { return key_; }
    bool separator() const { return text_ == "-"; }
    bool visible() const { return visible_; }
    void setVisible(bool v);
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    // The handler: returns true when the choice is handled.
    void setAction(std::function<bool()> a) { action_ = std::move(a); }
    bool hasAction() const { return bool(action_); }
    bool runAction() { return action_ ? action_() : false; }

private:
    MenuBar& bar_;
    std::string name_, text_, key_;
    bool visible_ = true, enabled_ = false;
    std::function<bool()> action_;
};

class Menu {
public:
    Menu(MenuBar& bar, std::string name, std::string text) : bar_(bar), name_(std::move(name)), text_(std::move(text)) {}
    const std::string& name() const { return name_; }
    const std::string& text() const { return text_; }
    void setText(const std::string& t);
    bool visible() const { return visible_; }
    void setVisible(bool v);
    MenuItem& addItem(const std::string& name, const std::string& text, const std::string& commandKey = "");
    const std::vector<std::unique_ptr<MenuItem>>& items() const { return items_; }

private:
    MenuBar& bar_;
    std::string name_, text_;
    bool visible_ = true;
    std::vector<std::unique_ptr<MenuItem>> items_;
};

// Told about every change so that a toolkit's menus can follow the model.
class MenuView {
public:
    virtual ~MenuView() = default;
    virtual void menuAdded(Menu& m) = 0;
    virtual void itemAdded(Menu& m, MenuItem& item) = 0;
    virtual void menuChanged(Menu& m) = 0;
    virtual void itemChanged(MenuItem& item) = 0;
};

class MenuBar {
public:
    Menu& addMenu(const std::string& name, const std::string& text);
    Menu* menu(const std::string& name) const;
    MenuItem* item(const std::string& name) const;
    // An item by its name or, failing that, by its text (the game's own
    // items have no names); letter case is ignored.
    MenuItem* find(const std::string& nameOrText) const;
    Menu* menuOf(const MenuItem& item) const;
    const std::vector<std::unique_ptr<Menu>>& menus() const { return menus_; }

    // Run each time the menus are about to be shown (or a choice is made):
    // it refreshes enabling and texts.
    void setEnablingHook(std::function<void()> hook) { hook_ = std::move(hook); }
    void refresh() {
        if (hook_) hook_();
    }
    // What the platform does with a choice its handler did not handle
    // (Quit quits, the edit items act on the focused control).
    void setDefaultHandler(std::function<void(MenuItem&)> fn) { default_ = std::move(fn); }

    enum class Choice { NotFound, Unavailable, Handled, NotHandled };
    // A choice as the user makes it: the enabling is refreshed first; an item
    // that is hidden (or in a hidden menu), disabled or a separator cannot be chosen.
    Choice choose(MenuItem& item);
    // Whether the item can be chosen as the menus stand now (no refresh).
    bool canChoose(const MenuItem& item) const;
    Choice choose(const std::string& nameOrText);

    // The window that holds the menu bar shows it through its view; other
    // windows may show the same menus through views added beside it.
    void setView(MenuView* v) {
        views_.clear();
        if (v) views_.push_back(v);
    }
    MenuView* view() const { return views_.empty() ? nullptr : views_.front(); }
    void addView(MenuView* v) { views_.push_back(v); }
    void removeView(MenuView* v) { std::erase(views_, v); }
    // Tells every view about a change.
    template <typename F>
    void notify(F&& f) {
        for (MenuView* v : std::vector<MenuView*>(views_)) f(*v);
    }

private:
    std::vector<std::unique_ptr<Menu>> menus_;
    std::function<void()> hook_;
    std::function<void(MenuItem&)> default_;
    std::vector<MenuView*> views_;
};

}  // namespace kl
