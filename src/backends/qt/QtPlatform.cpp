#include "backends/qt/QtPlatform.h"

#include <QApplication>
#include <cstdlib>
#include <QDesktopServices>
#include <QMenuBar>
#include <QTextEdit>
#include <QUrl>
#include <QElapsedTimer>
#include <QImage>
#include <QFontDatabase>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <random>
#include <utility>

#include "automation/RecordedMovie.h"
#include "automation/ShellRecords.h"
#include "media/DecodedMovie.h"
#include "base/Menus.h"
#include "base/PcmSound.h"
#include "backends/qt/QtDialogs.h"
#include "backends/qt/QtMenus.h"
#include "formats/text/Visible.h"
#include "backends/qt/PlayerIcon.h"
#include "backends/qt/QtPlayerStyle.h"
#include "backends/qt/QtShell.h"
#include "backends/qt/QtModules.h"
#include "backends/qt/QtStartupGuard.h"
#include "backends/qt/QtSpeech.h"
#include "backends/qt/QtVolume.h"
#include "backends/qt/QtTextWindow.h"
#include "backends/qt/QtWindow.h"
#include "backends/qt/QtPlainText.h"

namespace kl {

namespace {

class QtTimer : public Timer {
public:
    QtTimer() {
        t_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&t_, &QTimer::timeout, [this] {
            if (callback_) callback_();
        });
    }
    void start(int ms) override { t_.start(std::max(ms, 1)); }
    void stop() override { t_.stop(); }
    void setCallback(std::function<void()> c) override { callback_ = std::move(c); }

private:
    QTimer t_;
    std::function<void()> callback_;
};

// A sound that notes its starts and the stops that cut it off, as the
// headless platform's sounds do.
class RecordedSound : public SoundPlayer {
public:
    RecordedSound(QtPlatform& p, std::string name, std::unique_ptr<SoundPlayer> inner)
        : p_(p), name_(std::move(name)), inner_(std::move(inner)) {}
    void play(bool looping) override {
        inner_->play(looping);
        p_.record("sound", SoundRecord(looping ? "loop" : "play", name_));
    }
    void stop() override {
        if (inner_->isPlaying()) p_.record("sound", SoundRecord("stop", name_));
        inner_->stop();
    }
    bool isPlaying() const override { return inner_->isPlaying(); }
    double position() const override { return inner_->position(); }
    double duration() const override { return inner_->duration(); }

private:
    QtPlatform& p_;
    std::string name_;
    std::unique_ptr<SoundPlayer> inner_;
};

// Without the media module: a sound of its length that never plays.
class SilentSound : public SoundPlayer {
public:
    explicit SilentSound(const PcmSound& pcm)
        : seconds_(double(pcm.samples.size()) / std::max(pcm.channels, 1) / std::max(pcm.sampleRate, 1)) {}
    void play(bool) override {}
    void stop() override {}
    bool isPlaying() const override { return false; }
    double position() const override { return 0; }
    double duration() const override { return seconds_; }

private:
    double seconds_;
};

// The media module, loaded with the first sound, plays at the player's volume
// from then on.
QtMediaModule* SoundModule() {
    const bool loaded = LoadedMediaModule() != nullptr;
    QtMediaModule* m = MediaModule();
    if (m && !loaded) {
        PlayerVolume& volume = PlayerVolume::Get();
        m->setGain(volume.gain());
        QObject::connect(&volume, &PlayerVolume::changed, &volume, [m](float gain) { m->setGain(gain); });
    }
    return m;
}

std::unique_ptr<SoundPlayer> PcmSoundOf(const PcmSound& pcm) {
    if (QtMediaModule* m = SoundModule()) return m->createSound(pcm);
    return std::make_unique<SilentSound>(pcm);
}

// Without the net module: a socket that cannot be opened, which says so from
// the event loop as a socket's failures are told.
class UnavailableSocket : public Socket {
public:
    explicit UnavailableSocket(Platform& p) : p_(p) {}
    ~UnavailableSocket() override { *alive_ = false; }
    void setEvents(SocketEvents events) override { ev_ = std::move(events); }
    void connect(const std::string&, int) override { fail(SocketError::CannotOpen); }
    void listen(int, bool) override { fail(SocketError::CannotOpen); }
    void send(std::string_view) override { fail(SocketError::WrongState); }
    void close() override { ++generation_; }
    SocketState state() const override { return SocketState::Closed; }
    int port() const override { return 0; }
    std::string localAddress() const override { return "127.0.0.1"; }
    size_t pendingOutput() const override { return 0; }

private:
    void fail(int code) {
        p_.post([this, alive = alive_, code, g = generation_] {
            if (*alive && g == generation_ && ev_.error) ev_.error(code);
        });
    }
    Platform& p_;
    SocketEvents ev_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int generation_ = 0;  // close() drops what was waiting
};

std::unique_ptr<SoundPlayer> Recorded(QtPlatform& p, const std::string& name, std::unique_ptr<SoundPlayer> s) {
    if (!s || !p.transcript()) return s;
    return std::make_unique<RecordedSound>(p, name, std::move(s));
}

}  // namespace

struct QtPlatform::Impl {
    std::unique_ptr<QApplication> ownedApp;
    QElapsedTimer clock;
    std::unique_ptr<QtWindow> window;
    std::unique_ptr<QtDialogs> dialogs;
    MenuBar menuBar;
    std::unique_ptr<QtMenuView> menuView;
    std::unique_ptr<QtAboutBox> about;
    std::unique_ptr<QtDesktopShield> shield;
    std::unique_ptr<QtTextWindow> textWindow;
    std::unique_ptr<Speaker> speaker;
    bool speakerMade = false;
    int nested = 0;  // script yields in progress
    int64_t heldNs = 0;       // the game's clock stood still this long
    int64_t heldSince = -1;   // while the debugger holds the game: since when
    int64_t gameNs() const { return (heldSince >= 0 ? heldSince : clock.nsecsElapsed()) - heldNs; }
    int64_t lastYieldUs = 0;
    int linesSinceClock = 0;
    int exitStatus = 0;
    bool quitRequested = false;
    bool ending = false, ended = false;  // userQuit was called; endNow was
    std::unique_ptr<QObject> endingTimers = std::make_unique<QObject>();  // their context: gone with the platform
    Transcript* transcript = nullptr;
    QString appName;  // the game's name
    std::function<void()> onFirstPaint;  // for the window, when it is made
};

namespace {
// What Qt does with a menu choice the game did not handle: Quit quits, and
// the edit items act on the focused text control.
void MenuDefault(QtPlatform& p, MenuItem& item) {
    const std::string& n = item.name();
    if (n == "FileQuit") {
        p.quit(0);
        return;
    }
    auto* te = qobject_cast<QTextEdit*>(QApplication::focusWidget());
    if (!te) return;
    if (n == "EditCut") te->cut();
    else if (n == "EditCopy") te->copy();
    else if (n == "EditPaste") te->paste();
    else if (n == "EditSelectAll") te->selectAll();
    else if (n == "EditClear" && !te->isReadOnly()) te->textCursor().removeSelectedText();
}
}  // namespace

namespace {
std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv) {
    QtStartupGuard guard;
    return std::make_unique<QApplication>(argc, argv);
}
}  // namespace

QtPlatform::QtPlatform(int& argc, char** argv) : d(std::make_unique<Impl>()) {
    if (!QApplication::instance()) d->ownedApp = MakeApplication(argc, argv);
    UsePlayerIcon();
    UsePlayerStyle();
    d->clock.start();
    d->dialogs = std::make_unique<QtDialogs>(d->nested);
    d->dialogs->setParentWindow([this]() -> QWidget* { return d->window.get(); });
    d->dialogs->setOnQuitKey([this] { userQuit(); });
    d->menuBar.setDefaultHandler([this](MenuItem& item) { MenuDefault(*this, item); });
}

QtPlatform::~QtPlatform() {
    d->textWindow.reset();
    d->menuBar.setView(nullptr);
    d->menuView.reset();
    d->window.reset();
    d->about.reset();
    d->shield.reset();
    d->speaker.reset();
    d->dialogs.reset();
}

bool QtPlatform::insideScript() const { return d->nested > 0; }

Picture QtPlatform::grabWindow() {
    QImage img = qtWindow().grab().toImage().convertToFormat(QImage::Format_RGB32);
    Picture p(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) p.setPixel(x, y, row[x] & 0xFFFFFFu);
    }
    return p;
}

bool QtPlatform::quitRequested() const { return d->quitRequested; }

void QtPlatform::setTranscript(Transcript* t) {
    d->transcript = t;
    if (t) d->dialogs->setRecorder([this](const std::string& type, const Json& f) { record(type, f); });
    else d->dialogs->setRecorder(nullptr);
}
Transcript* QtPlatform::transcript() const { return d->transcript; }
void QtPlatform::record(const std::string& type, const Json& fields) {
    if (d->transcript) d->transcript->record(ticks(), type, fields);
}
QtDialogs& QtPlatform::qtDialogs() { return *d->dialogs; }
MenuBar& QtPlatform::menuBar() { return d->menuBar; }

QtMenuView& QtPlatform::menuView() {
    qtWindow();
    return *d->menuView;
}

QtAboutBox& QtPlatform::qtAboutBox() {
    if (!d->about) {
        d->about = std::make_unique<QtAboutBox>();
        if (!d->appName.isEmpty()) d->about->setWindowTitle(d->appName);
    }
    return *d->about;
}
AboutBox& QtPlatform::aboutBox() { return qtAboutBox(); }

DesktopShield& QtPlatform::desktopShield() {
    if (!d->shield) d->shield = std::make_unique<QtDesktopShield>();
    return *d->shield;
}

QtTextWindow& QtPlatform::qtTextWindow() {
    if (!d->textWindow) {
        d->textWindow = std::make_unique<QtTextWindow>(d->menuBar);
        d->textWindow->setOnShown([this](const std::string& title, const std::string& text, const Rect& g) {
            record("textwindow", TextWindowRecord(title, text, g.width, g.height));
        });
    }
    return *d->textWindow;
}
TextWindow& QtPlatform::textWindow() { return qtTextWindow(); }

void QtPlatform::speak(const std::string& text) {
    record("speak", {{"text", text}});
    if (Speaker* s = speaker()) s->say(QString::fromStdString(text));
}

Speaker* QtPlatform::speaker() {
    // Made on first use; with no speech engine installed nothing is said.
    if (!std::exchange(d->speakerMade, true)) d->speaker = MakeSpeaker();
    return d->speaker.get();
}

void QtPlatform::setSpeaker(std::unique_ptr<Speaker> s) {
    d->speaker = std::move(s);
    d->speakerMade = true;
}

void QtPlatform::openURL(const std::string& url) {
    record("url", {{"url", url}});
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void QtPlatform::launch(const std::string& path) {
    record("launch", {{"path", path}});
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

int QtPlatform::run() {
    int rc = QApplication::exec();
    return d->exitStatus ? d->exitStatus : rc;
}

void QtPlatform::post(std::function<void()> fn) {
    // Runs when the event loop is free: not inside a script's yield.
    QTimer::singleShot(0, qApp, [this, fn = std::move(fn)]() mutable {
        if (d->nested > 0) post(std::move(fn));
        else fn();
    });
}

void QtPlatform::quit(int status) {
    d->exitStatus = std::max(d->exitStatus, status);
    d->quitRequested = true;
    // Leave the loop once control is back in it.
    QTimer::singleShot(0, qApp, [] { QApplication::exit(0); });
}

namespace {
// Every modal dialog up, innermost first: their loops return.
void CloseModalDialogs() {
    for (int i = 0; i < 64; ++i) {
        QWidget* m = QApplication::activeModalWidget();
        if (!m) return;
        if (auto* dialog = qobject_cast<QDialog*>(m)) dialog->reject();
        else m->hide();
    }
}
}  // namespace

// A game's close scripts, an alert in a loop or a script that never yields
// to input must not keep the player from ending: a second way out is always
// there (asking again), and a second after the first ask the game ends.
bool QtPlatform::startEnding() {
    if (d->ending) {
        endNow();
        return false;
    }
    d->ending = true;
    QTimer::singleShot(1000, d->endingTimers.get(), [this] { endNow(); });
    return true;
}

void QtPlatform::userQuit() {
    if (!startEnding()) return;
    if (MenuItem* q = d->menuBar.item("FileQuit")) d->menuBar.choose(*q);
    else quit(0);
    CloseModalDialogs();
}

void QtPlatform::endNow() {
    if (d->ended) return;
    d->ended = true;
    d->dialogs->setEnding();
    if (d->window)
        if (WindowEvents* sink = d->window->eventSink()) sink->onEndNow();
    CloseModalDialogs();
    quit(d->exitStatus);
}

void QtPlatform::backgroundTask() {
    // Keep the window painted and the menus answering during long scripts,
    // but do not spend the script's time in the event loop on every line, nor
    // reading the clock: it is read every 64th line (far below 20 ms of lines).
    if (++d->linesSinceClock < 64) return;
    d->linesSinceClock = 0;
    int64_t now = microseconds();
    if (now - d->lastYieldUs < 20000) return;
    d->lastYieldUs = now;
    ++d->nested;
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    --d->nested;
}

void QtPlatform::waitUntil(int64_t targetTicks) { waitUntil(targetTicks, [] { return false; }); }

void QtPlatform::waitUntil(int64_t targetTicks, const std::function<bool()>& stop) {
    // The window stays painted and the menus answer; the game's own controls
    // take no input meanwhile.
    ++d->nested;
    if (d->window) d->window->setInputBlocked(true);
    while (ticks() < targetTicks && !stop()) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (ticks() < targetTicks) QThread::msleep(1);
    }
    if (d->window) d->window->setInputBlocked(d->nested > 1);
    --d->nested;
}

int64_t QtPlatform::ticks() const { return d->gameNs() * 60 / 1000000000; }
int64_t QtPlatform::microseconds() const { return d->gameNs() / 1000; }

void QtPlatform::holdGame() {
    if (d->heldSince >= 0) return;
    ++d->nested;
    d->heldSince = d->clock.nsecsElapsed();
    if (d->window) {
        d->window->setInputBlocked(true);
        if (auto* bar = d->window->findChild<QMenuBar*>()) bar->setEnabled(false);
    }
}

void QtPlatform::releaseGame() {
    if (d->heldSince < 0) return;
    d->heldNs += d->clock.nsecsElapsed() - d->heldSince;
    d->heldSince = -1;
    if (d->window) {
        d->window->setInputBlocked(d->nested > 1);
        if (auto* bar = d->window->findChild<QMenuBar*>()) bar->setEnabled(true);
    }
    --d->nested;
}
std::unique_ptr<Timer> QtPlatform::createTimer() { return std::make_unique<QtTimer>(); }
// Socket events wait, like timer ticks, while a script yields.
std::unique_ptr<Socket> QtPlatform::createSocket() {
    if (QtNetModule* m = NetModule()) return m->createSocket(d->nested);
    return std::make_unique<UnavailableSocket>(*this);
}

Rect QtPlatform::mainScreen() const {
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return {0, 0, 1024, 768};
    QRect g = s->geometry();
    return {0, 0, g.width(), g.height()};
}

int QtPlatform::screenDepth() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->depth() : 32;
}

QtWindow& QtPlatform::qtWindow() {
    if (!d->window) {
        d->window = std::make_unique<QtWindow>();
        // Closing the window asks the game to end as the menu's Quit does;
        // closing it again while the game is ending ends it at once.
        d->window->setOnCloseAsked([this] { startEnding(); });
        if (d->onFirstPaint) d->window->setOnFirstPaint(std::move(d->onFirstPaint));
        auto* bar = new QMenuBar;
        d->menuView = std::make_unique<QtMenuView>(d->menuBar, bar);
        d->window->setMenuBar(bar);
    }
    return *d->window;
}
Window& QtPlatform::gameWindow() { return qtWindow(); }
void QtPlatform::setOnFirstPaint(std::function<void()> fn) {
    if (d->window) d->window->setOnFirstPaint(std::move(fn));
    else d->onFirstPaint = std::move(fn);
}
void QtPlatform::exitAfterFirstPaint() {
    setOnFirstPaint([] { QTimer::singleShot(1, qApp, [] { std::_Exit(0); }); });
}
void QtPlatform::raiseWindow() {
    QtWindow& w = qtWindow();
    if (w.isMinimized()) w.setWindowState(w.windowState() & ~Qt::WindowMinimized);
    w.bringToFront();
}
Dialogs& QtPlatform::dialogs() { return *d->dialogs; }
void QtPlatform::setApplicationName(const std::string& name) {
    const QString title = PlainTitle(name);
    d->appName = title;
    d->dialogs->setTitle(title);
    if (d->about && !title.isEmpty()) d->about->setWindowTitle(title);
}

void QtPlatform::beep() {
    record("beep");
    QApplication::beep();
}

std::vector<std::string> QtPlatform::fontNames() const {
    std::vector<std::string> out;
    for (const QString& f : QFontDatabase::families()) out.push_back(f.toStdString());
    return out;
}

// The core decodes movies with FFmpeg's libraries, loaded when a movie is
// first opened (a missing library is told then, naming the movie).
bool QtPlatform::hasMovieSupport() const { return true; }

std::unique_ptr<SoundPlayer> QtPlatform::createSound(const std::string& name, const PcmSound& pcm) {
    return Recorded(*this, name, PcmSoundOf(pcm));
}

std::unique_ptr<SoundPlayer> QtPlatform::createMovieAudio(const PcmSound& pcm) { return PcmSoundOf(pcm); }

std::unique_ptr<MoviePlayer> QtPlatform::createMoviePlayer() {
    // Decoded ahead on a thread: the window's thread only shows the frame due.
    auto movie = MakeDecodedMovie(*this, MovieDecoding::Ahead);
    if (!transcript()) return movie;
    return RecordedMovie(std::move(movie), [this](const Json& r) { record("movie", r); });
}

}  // namespace kl

namespace kl {

// Qt's own mapping: on macOS ControlModifier is the Command key and
// MetaModifier the Control key; elsewhere Command is the Ctrl key.
bool QtPlatform::modifierDown(Modifier m) const {
    Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    switch (m) {
        case Modifier::Option: return mods & Qt::AltModifier;
        case Modifier::Command: return mods & Qt::ControlModifier;
        case Modifier::Control: return mods & Qt::MetaModifier;
        case Modifier::Shift: return mods & Qt::ShiftModifier;
    }
    return false;
}

bool QtPlatform::mouseButtonDown() const { return QGuiApplication::mouseButtons() != Qt::NoButton; }

int QtPlatform::screenCount() const { return int(QGuiApplication::screens().size()); }

int QtPlatform::screenDepthOf(int n) const {
    auto screens = QGuiApplication::screens();
    return n >= 1 && n <= screens.size() ? screens[n - 1]->depth() : 0;
}

uint64_t QtPlatform::randomSeed() const {
    std::random_device rd;
    return (uint64_t(rd()) << 32) ^ rd();
}

}  // namespace kl
