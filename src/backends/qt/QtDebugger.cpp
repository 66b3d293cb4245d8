/*
 * Shows what a running game's scripts, variables and sprites hold, and keeps the game waiting at a
 * stop until the user picks how to go on. The constructor hands Stop() to ScriptStops as its
 * handler; Stop() sets held_ and at_, fills the window and sits in a local event loop. A button or
 * the close box ends that loop through go(), which leaves its choice in choice_ for Stop() to
 * return. The panes are refilled from the game, not kept in step with it: by a timer while it
 * runs, by Stop() at a stop.
 */
#include "backends/qt/QtDebugger.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "backends/qt/QtPlatform.h"
#include "backends/qt/QtWindow.h"
#include "formats/datafile/ScriptText.h"
#include "presentation/Game.h"
#include "presentation/GameWindow.h"
#include "presentation/Sprite.h"
#include "script/Numbers.h"
#include "script/Text.h"
#include "script/VariableStores.h"

namespace kl {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// An array's elements shown under it, at most this many (the rest is counted).
constexpr size_t kShownElements = 1000;
// How often the window reads the game again while it runs.
constexpr int kRefreshMs = 250;

const QColor kHeldLine{255, 236, 140}, kBreakLine{255, 205, 205};

}  // namespace

QtDebugger::QtDebugger(QtPlatform& platform, Game& game, ScriptStops& stops)
    : platform_(platform), game_(game), stops_(stops) {
    setWindowTitle("Debugger");
    auto* top = new QVBoxLayout(this);
    status_ = new QLabel;
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(status_);

    auto* buttons = new QHBoxLayout;
    continue_ = new QPushButton("Continue");
    step_ = new QPushButton("Step");
    over_ = new QPushButton("Step Over");
    out_ = new QPushButton("Step Out");
    pause_ = new QPushButton("Pause");
    continue_->setToolTip("Go on to the next breakpoint (F5)");
    step_->setToolTip("Run this line and stop at the next one, in a call too (F11)");
    over_->setToolTip("Run this line, its calls to their end, and stop at the next line (F10)");
    out_->setToolTip("Run to the end of this script and stop in the one that called it (Shift+F11)");
    pause_->setToolTip("Stop at the next line the game runs");
    for (QPushButton* b : {continue_, step_, over_, out_, pause_}) buttons->addWidget(b);
    buttons->addStretch();
    top->addLayout(buttons);
    connect(continue_, &QPushButton::clicked, this, [this] { go(ScriptStops::Go::Continue); });
    connect(step_, &QPushButton::clicked, this, [this] { go(ScriptStops::Go::Step); });
    connect(over_, &QPushButton::clicked, this, [this] { go(ScriptStops::Go::StepOver); });
    connect(out_, &QPushButton::clicked, this, [this] { go(ScriptStops::Go::StepOut); });
    connect(pause_, &QPushButton::clicked, this, [this] {
        stops_.stopAtNextLine();
        FillStatus();
    });
    // Each key clicks its button instead of calling go() itself. click() does nothing on a
    // disabled button, so these keys are dead while FillStatus() has the buttons greyed out.
    auto key = [this](QKeySequence k, QPushButton* b) {
        auto* s = new QShortcut(k, this);
        connect(s, &QShortcut::activated, b, &QPushButton::click);
    };
    key(Qt::Key_F5, continue_);
    key(Qt::Key_F11, step_);
    key(Qt::Key_F10, over_);
    key(QKeySequence(Qt::SHIFT | Qt::Key_F11), out_);

    auto* split = new QSplitter(Qt::Horizontal);
    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    scripts_ = new QComboBox;
    scripts_->setToolTip("The game's scripts, by the location the player runs them at");
    lines_ = new QListWidget;
    lines_->setFont(QFont("DejaVu Sans Mono"));
    lines_->setToolTip("Double-click a line (or F9) to set or clear a breakpoint");
    leftLayout->addWidget(scripts_);
    leftLayout->addWidget(lines_);
    // activated comes from the user's own choice, not from setCurrentIndex(), so showScript() can
    // set the box without being called again. Row i of the box is list_[i].
    connect(scripts_, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && size_t(i) < list_.size()) showScript(list_[size_t(i)].location);
    });
    connect(lines_, &QListWidget::itemActivated, this, &QtDebugger::LineActivated);
    auto* f9 = new QShortcut(Qt::Key_F9, this);
    connect(f9, &QShortcut::activated, this, [this] { LineActivated(lines_->currentItem()); });

    auto* tabs = new QTabWidget;
    auto* vars = new QWidget;
    auto* varsLayout = new QVBoxLayout(vars);
    varsLayout->setContentsMargins(0, 0, 0, 0);
    filter_ = new QLineEdit;
    filter_->setPlaceholderText("Filter by name");
    filter_->setClearButtonEnabled(true);
    variables_ = new QTreeWidget;
    variables_->setHeaderLabels({"Name", "Value"});
    variables_->setUniformRowHeights(true);
    varsLayout->addWidget(filter_);
    varsLayout->addWidget(variables_);
    connect(filter_, &QLineEdit::textChanged, this, [this] { FillVariables(); });
    sprites_ = new QTreeWidget;
    sprites_->setHeaderLabels({"Slot", "Sprite", "X", "Y", "Size", "Shown"});
    sprites_->setRootIsDecorated(false);
    calls_ = new QListWidget;
    calls_->setToolTip("The scripts running, the innermost last");
    tabs->addTab(vars, "Variables");
    tabs->addTab(sprites_, "Sprites");
    tabs->addTab(calls_, "Calls");
    split->addWidget(left);
    split->addWidget(tabs);
    top->addWidget(split, 1);

    refresh_ = new QTimer(this);
    // Not while held: FillLines() centres the held line, so a refill every 250 ms would pull the
    // list back from wherever the user had scrolled.
    connect(refresh_, &QTimer::timeout, this, [this] {
        if (isVisible() && !holding()) refresh();
    });
    // The handler captures this window, so the destructor has to take it out again.
    stops_.setHandler([this](const StopPlace& at) { return Stop(at); });
    resize(640, 520);
}

QtDebugger::~QtDebugger() {
    stops_.setHandler(nullptr);
    if (held_) held_->quit();
}

// On a window already shown, only the timer and the contents are renewed, and it stays where the
// user put it. Stop() calls this too when the window is hidden.
void QtDebugger::start() {
    if (!isVisible()) {
        // Beside the game's window, on its right.
        QtWindow& w = platform_.qtWindow();
        const QRect g = w.frameGeometry();
        move(g.right() + 12, g.top());
        show();
    }
    refresh_->start(kRefreshMs);
    refresh();
}

void QtDebugger::closeEvent(QCloseEvent* e) {
    // Closed, the window stops nothing any more and lets a held game go.
    stops_.detach();
    refresh_->stop();
    go(ScriptStops::Go::Continue);
    e->accept();
}

// Does nothing when no game is held, so closeEvent() may call it at any time. quit() only asks the
// loop to end: Stop() goes on after the calling event handler has returned.
void QtDebugger::go(ScriptStops::Go how) {
    if (!held_) return;
    choice_ = how;
    held_->quit();
}

// Returns only when the loop has ended. held_ and at_ point at a local loop and at the caller's
// StopPlace, so they are good for this call alone and are cleared before it returns.
ScriptStops::Go QtDebugger::Stop(const StopPlace& at) {
    // The nested loop still delivers events; should one of them lead to another stop, that one
    // goes straight on, as held_ has room for one loop.
    if (held_) return ScriptStops::Go::Continue;
    if (!isVisible()) start();
    QEventLoop loop;
    held_ = &loop;
    at_ = &at;
    // The answer if the loop ends without a button, as when the application quits.
    choice_ = ScriptStops::Go::Continue;
    platform_.holdGame();
    // at_ and held_ must be set by now: the held line, the status and the enabled buttons are
    // worked out from them.
    showScript(at.location);
    refresh();
    raise();
    activateWindow();
    // The game's window keeps its painting; this window answers; the game
    // itself waits in this call, before the line.
    loop.exec();
    platform_.releaseGame();
    held_ = nullptr;
    at_ = nullptr;
    refresh();
    return choice_;
}

// Gives the row in list_, or -1. A script matches by its main location or, whatever the case of
// the letters, by one in its also list; the first match in list order wins.
int QtDebugger::ScriptIndexOf(const std::string& location) const {
    for (size_t i = 0; i < list_.size(); ++i) {
        if (StopHolds(list_[i].location, location)) return int(i);
        for (const std::string& a : list_[i].also)
            if (EqualsNoCase(a, location)) return int(i);
    }
    return -1;
}

// The script list comes first because it may change shown_, which FillLines() reads.
void QtDebugger::refresh() {
    FillScriptList();
    FillStatus();
    FillLines();
    FillVariables();
    FillSprites();
    calls_->clear();
    const std::vector<std::string>& calls = at_ ? at_->calls : stops_.calls();
    for (const std::string& c : calls) calls_->addItem(Q(c));
}

void QtDebugger::FillScriptList() {
    std::vector<GameScript> now = GameScripts(game_);
    const bool same = now.size() == list_.size() &&
                      std::equal(now.begin(), now.end(), list_.begin(), [](const GameScript& a, const GameScript& b) {
                          return a.location == b.location && a.text == b.text;
                      });
    if (same) return;
    list_ = std::move(now);
    scripts_->clear();
    for (const GameScript& s : list_) scripts_->addItem(Q(s.location));
    if (shownLocation_.empty() && !list_.empty()) shownLocation_ = list_[0].location;
    // Looked up afresh by location, as a script added ahead of the shown one shifts it, say from
    // row 2 to row 3. A script no longer there gives -1.
    shown_ = ScriptIndexOf(shownLocation_);
    if (shown_ >= 0) scripts_->setCurrentIndex(shown_);
}

// Reads the list again first, so a script added since the last refill can be found. If found, the
// list's own location replaces the one given; if not, the given one stays and the box goes blank.
void QtDebugger::showScript(const std::string& location) {
    FillScriptList();
    shownLocation_ = location;
    shown_ = ScriptIndexOf(location);
    heldLines_.clear();
    if (shown_ >= 0) {
        shownLocation_ = list_[size_t(shown_)].location;
        scripts_->setCurrentIndex(shown_);
    } else {
        scripts_->setCurrentIndex(-1);
    }
    FillLines();
}

void QtDebugger::FillLines() {
    const int scroll = lines_->verticalScrollBar()->value();
    lines_->clear();
    std::vector<std::string> lines;
    std::vector<std::string> locations{shownLocation_};
    if (shown_ >= 0 && size_t(shown_) < list_.size()) {
        lines = ScriptLines(list_[size_t(shown_)].text);
        for (const std::string& a : list_[size_t(shown_)].also) locations.push_back(a);
    } else if (at_) {
        // A script the game made as it ran: only the line held at is known.
        lines.assign(at_->line, std::string());
        if (!lines.empty()) lines.back() = at_->text;
    }
    const bool heldHere = at_ && StopHolds(shownLocation_, at_->location);
    QListWidgetItem* held = nullptr;
    for (size_t n = 1; n <= lines.size(); ++n) {
        const bool stop = std::any_of(locations.begin(), locations.end(),
                                      [&](const std::string& l) { return stops_.has({l, n}); });
        const bool here = heldHere && at_->line == n;
        // The held mark wins over the breakpoint's. The script's text goes in by the last arg(),
        // so a %1 within it is left as it is.
        auto* item = new QListWidgetItem(QString("%1 %2 %3")
                                             .arg(qulonglong(n), 4)
                                             .arg(here ? QChar(0x25B6) : stop ? QChar(0x25CF) : QChar(' '))
                                             .arg(Q(ScriptToText(lines[n - 1]))));
        item->setData(Qt::UserRole, qulonglong(n));
        if (here) item->setBackground(kHeldLine);
        else if (stop) item->setBackground(kBreakLine);
        lines_->addItem(item);
        if (here) held = item;
    }
    // Without a held line the view goes back to where it was before clear(), so the timer's
    // refills do not move it.
    if (held) {
        lines_->setCurrentItem(held);
        lines_->scrollToItem(held, QAbstractItemView::PositionAtCenter);
    } else {
        lines_->verticalScrollBar()->setValue(scroll);
    }
}

void QtDebugger::LineActivated(QListWidgetItem* item) {
    if (!item) return;
    toggleBreakpoint(size_t(item->data(Qt::UserRole).toULongLong()));
}

void QtDebugger::toggleBreakpoint(size_t line) {
    if (shownLocation_.empty() || line == 0) return;
    std::vector<std::string> locations{shownLocation_};
    if (shown_ >= 0 && size_t(shown_) < list_.size())
        for (const std::string& a : list_[size_t(shown_)].also) locations.push_back(a);
    // The shown location alone decides between setting and clearing; the result then goes to the
    // script's other locations too, so they agree afterwards even if they differed before.
    const bool on = !stops_.has({shownLocation_, line});
    for (const std::string& l : locations) {
        if (on) stops_.add({l, line});
        else stops_.remove({l, line});
    }
    // FillLines() rebuilds the rows and loses the current one. With it put back, F9 pressed twice
    // sets and clears the same line.
    const int row = lines_->currentRow();
    FillLines();
    lines_->setCurrentRow(row);
}

void QtDebugger::FillStatus() {
    QString text;
    GameWindow* w = game_.window.get();
    if (w && w->card > 0) text = QString("Card %1").arg(w->card);
    else text = "No card yet";
    // The first case that fits is shown, so an ended game reads as ended even if a stop or a
    // running call is still recorded.
    if (!game_.Running) text += "  \u2014  the game has ended";
    else if (at_) text += QString("  \u2014  held before line %1 of %2").arg(qulonglong(at_->line)).arg(Q(at_->location));
    else if (!stops_.calls().empty()) text += "  \u2014  running " + Q(stops_.calls().back());
    else text += "  \u2014  waiting for an event";
    status_->setText(text);
    for (QPushButton* b : {continue_, step_, over_, out_}) b->setEnabled(holding());
    pause_->setEnabled(!holding() && game_.Running);
}

void QtDebugger::FillVariables() {
    GameWindow* w = game_.window.get();
    if (!w) return;
    const VariableStores& vars = *w->engine.vars;
    const QString filter = filter_->text();
    struct Row {
        std::string name, value;
        // Borrowed from the store's shared_ptr; the rows last only for this call, so they need no
        // share of their own.
        const KLNumArray* array = nullptr;
    };
    std::vector<Row> rows;
    auto wanted = [&](const std::string& name) { return filter.isEmpty() || Q(name).contains(filter, Qt::CaseInsensitive); };
    vars.numvars.ForEach([&](const std::string& name, double v) {
        if (!name.empty() && wanted(name)) rows.push_back({name, Str(v)});
    });
    vars.strvars.ForEach([&](const std::string& name, const std::string& v) {
        if (wanted(name)) rows.push_back({name, "\"" + v + "\""});
    });
    vars.numarrays.ForEach([&](const std::string& name, const std::shared_ptr<KLNumArray>& a) {
        if (wanted(name) && a) rows.push_back({name, std::to_string(a->thearray.size()) + " elements", a.get()});
    });
    // Names that fold alike are ordered by their exact spelling, so their rows do not swap between
    // refills.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        const std::string fa = Fold(a.name), fb = Fold(b.name);
        return fa != fb ? fa < fb : a.name < b.name;
    });
    // Expanded arrays and the scroll position are kept across the refill.
    std::set<QString> open;
    // Remembered by the shown text, "()" included, so an array is not confused with a plain
    // variable of the same name.
    for (int i = 0; i < variables_->topLevelItemCount(); ++i)
        if (variables_->topLevelItem(i)->isExpanded()) open.insert(variables_->topLevelItem(i)->text(0));
    const int scroll = variables_->verticalScrollBar()->value();
    variables_->setUpdatesEnabled(false);
    variables_->clear();
    for (const Row& r : rows) {
        const QString name = r.array ? Q(r.name + "()") : Q(r.name);
        auto* item = new QTreeWidgetItem(variables_, {name, Q(r.value)});
        if (!r.array) continue;
        // An array of 2500 gives 1000 rows and then one saying "1500 more". Labels count from 1,
        // so thearray[0] is shown as (1).
        const size_t n = std::min(r.array->thearray.size(), kShownElements);
        for (size_t k = 0; k < n; ++k)
            new QTreeWidgetItem(item, {Q(r.name + "(" + std::to_string(k + 1) + ")"), Q(Str(r.array->thearray[k]))});
        if (r.array->thearray.size() > n)
            new QTreeWidgetItem(item, {QString("\u2026"), QString("%1 more").arg(qulonglong(r.array->thearray.size() - n))});
        if (open.count(name)) item->setExpanded(true);
    }
    variables_->setUpdatesEnabled(true);
    variables_->verticalScrollBar()->setValue(scroll);
}

void QtDebugger::FillSprites() {
    GameWindow* w = game_.window.get();
    if (!w) return;
    sprites_->clear();
    const auto& slotList = w->sprites.GameSprites;
    // Slot 0 is passed over and empty slots give no row, so the first column holds the slot's own
    // index, not the row's place.
    for (size_t i = 1; i < slotList.size(); ++i) {
        const KLSprite* s = slotList[i].get();
        if (!s) continue;
        const QString size = s->Final ? QString("%1\u00D7%2").arg(s->Final->width()).arg(s->Final->height()) : QString("-");
        new QTreeWidgetItem(sprites_, {QString::number(i), Q(s->Name), QString::number(s->x), QString::number(s->y), size,
                                       s->hidden ? "hidden" : s->TimeToDraw ? "yes" : "not yet"});
    }
}

}  // namespace kl
