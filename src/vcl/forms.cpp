// Forms and the application object.
#include "vcl/forms.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "vcl/display_failure.h"
#include "window_system.h"
#include "vcl/translate.h"

namespace vcl {

namespace {
void CollectTabStops(const TWinControl* parent, std::vector<TWinControl*>& out) {
  std::vector<TWinControl*> windowed;
  for (TControl* c : parent->Controls()) {
    if (c->IsWindowed()) windowed.push_back(static_cast<TWinControl*>(c));
  }
  std::stable_sort(
      windowed.begin(), windowed.end(),
      [](const TWinControl* a, const TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
  for (TWinControl* w : windowed) {
    if (w->CanFocus()) out.push_back(w);
    CollectTabStops(w, out);
  }
}

const char* g_programName = "program";
// Standard error while the display is being opened; the process's own fd 2 then goes nowhere,
// since libraries below Qt (libwayland, libxcb) may write to it directly.
int g_stderr = STDERR_FILENO;
// What Qt said while the display was being opened, for the failure line.
std::vector<PlatformMessage> g_platformMessages;

// While the display is being opened: Qt's own messages are held back, and a fatal error becomes
// one line that says what failed, and exit status 1 instead of an abort.
void OpenDisplayMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  g_platformMessages.push_back({QString::fromUtf8(context.category ? context.category : ""), text});
  if (type != QtFatalMsg) return;
  DisplayEnvironment environment;
  environment.x11Display = qEnvironmentVariable("DISPLAY");
  environment.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
  environment.runtimeDirSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
  const QString cause = DescribeDisplayFailure(g_platformMessages, environment);
  const QByteArray line = QByteArray(g_programName) + ": " + cause.toLocal8Bit() + '\n';
  // unsigned: the count's type on Windows, and no wider than any line here
  (void)!write(g_stderr, line.constData(), static_cast<unsigned>(line.size()));
  std::_Exit(1);
}
}  // namespace

// Watches the form's window for what the window manager does to it: the frame becoming known
// after the window is first shown, and changes of size and state.
class FormWindowWatcher final : public QObject {
 public:
  FormWindowWatcher(TForm* form, QObject* parent) : QObject(parent), form_(form) {
    normalSize_.setSingleShot(true);
    // The window manager may report the new size before the new state: the check waits for
    // both to arrive.
    normalSize_.setInterval(kSettle);
    // A request the window manager may ignore (as during a drag) is checked again later.
    QObject::connect(&normalSize_, &QTimer::timeout, this, [this] {
      if (form_->KeepNormalSize()) normalSize_.start(kRecheck);
    });
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Move:
        if (form_->fitPending_) form_->FitToScreen();
        break;
      case QEvent::Resize:
      case QEvent::WindowStateChange:
        if (form_->borderStyle_ == TBorderStyle::Single) normalSize_.start(kSettle);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  static constexpr int kSettle = 100, kRecheck = 300;  // milliseconds
  TForm* form_;
  QTimer normalSize_;
};

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  Widget()->installEventFilter(new FormWindowWatcher(this, Widget()));
}

void TForm::SetIcon(const QIcon& icon) { Widget()->setWindowIcon(icon); }

void TForm::SetCaption(const QString& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  Widget()->setWindowTitle(caption_);
}

void TForm::SetClientSize(int width, int height) {
  SetBounds(Left(), Top(), width, height);
  ApplySize();
}

void TForm::SetScreenPosition(int left, int top) {
  screenLeft_ = left;
  screenTop_ = top;
  positioned_ = true;
}

void TForm::SetBorderStyle(TBorderStyle style) {
  if (borderStyle_ == style) return;
  borderStyle_ = style;
  ApplySize();
}

void TForm::ApplySize() {
  // Equal minimum and maximum sizes would make X11 window managers refuse to maximise, and a
  // Wayland compositor end the connection when its maximised size is not taken. So the fixed
  // frame is kept by the window itself (KeepNormalSize); the minimum only spares a window
  // manager's drag the trouble of shrinking it.
  QWidget* w = Widget();
  w->setMinimumSize(borderStyle_ == TBorderStyle::Single ? QSize(Width(), Height()) : QSize(0, 0));
  w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  w->resize(Width(), Height());
}

bool TForm::KeepNormalSize() {
  QWidget* w = Widget();
  const Qt::WindowStates enlarged =
      Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;
  if (borderStyle_ != TBorderStyle::Single || (w->windowState() & enlarged)) return false;
  const QSize designed(Width(), Height());
  if (w->size() != designed) {
    w->resize(designed);
    return true;
  }
  // Qt believes the size it asked for; the window system may still hold another.
  const QSize native = (QSizeF(designed) * w->devicePixelRatioF()).toSize();
  const std::optional<QSize> actual = window_system::ActualSize(w);
  if (!actual || *actual == native) return false;
  window_system::RequestSize(w, native);
  return true;
}

void TForm::FitToScreen() {
  QWidget* w = Widget();
  const QScreen* screen = w->screen();
  if (!screen) return;
  const QRect frame = w->frameGeometry();
  // A frame is known once the window manager has put one round the window.
  if (frame != w->geometry()) fitPending_ = false;
  const QRect area = screen->availableGeometry();
  // At a fractional scale the frame's size in device-independent pixels is rounded, perhaps
  // down: the fit allows for one more.
  const qreal ratio = screen->devicePixelRatio();
  const int slack = ratio == std::floor(ratio) ? 0 : 1;
  auto fit = [slack](int start, int length, int areaStart, int areaLength) {
    if (length + slack >= areaLength) return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length - slack);
  };
  const QPoint place(fit(frame.x(), frame.width(), area.x(), area.width()),
                     fit(frame.y(), frame.height(), area.y(), area.height()));
  if (place != frame.topLeft()) w->move(place);
}

void TForm::Create() {
  ReadState();
  ApplyTabOrder();
  if (onCreate_) onCreate_(this);
  if (Visible()) Show();
}

void TForm::Show() {
  QWidget* w = Widget();
  if (positioned_) {
    // The position is in screen pixels; Qt places windows in device-independent ones.
    const QScreen* screen = w->screen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    w->move(qRound(screenLeft_ / ratio), qRound(screenTop_ / ratio));
    // Fitted now for the client area, and again once the window manager's frame is known.
    FitToScreen();
    fitPending_ = true;
  }
  w->show();
}

TWinControl* TForm::FirstTabStop() const {
  std::vector<TWinControl*> stops;
  CollectTabStops(this, stops);
  return stops.empty() ? nullptr : stops.front();
}

void TForm::ApplyTabOrder() {
  std::vector<TWinControl*> stops;
  CollectTabStops(this, stops);
  for (std::size_t i = 1; i < stops.size(); ++i) {
    QWidget::setTabOrder(stops[i - 1]->Widget(), stops[i]->Widget());
  }
  if (!stops.empty()) stops.front()->Widget()->setFocus(Qt::OtherFocusReason);
}

TApplication* Application = nullptr;

TApplication::TApplication() : TComponent(nullptr) {
  if (!Application) Application = this;
}

TApplication::~TApplication() {
  DestroyComponents();  // the forms, while the Qt session they live in still exists
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize(int& argc, char** argv) {
  if (QCoreApplication::instance() == nullptr) {
    static QByteArray name;
    name = argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toLocal8Bit()
                    : QByteArray("program");
    g_programName = name.constData();
    const QtMessageHandler previous = qInstallMessageHandler(OpenDisplayMessages);
    std::fflush(stderr);
#ifndef _WIN32  // no library below Qt on Windows writes to the standard error by itself
    g_stderr = dup(STDERR_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (g_stderr >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) close(nowhere);
    if (g_stderr < 0) g_stderr = STDERR_FILENO;
#endif
    app_ = std::make_unique<QApplication>(argc, argv);
#ifndef _WIN32
    if (g_stderr != STDERR_FILENO) {
      dup2(g_stderr, STDERR_FILENO);
      close(g_stderr);
      g_stderr = STDERR_FILENO;
    }
#endif
    qInstallMessageHandler(previous);
    g_platformMessages.clear();
  }
  if (QTranslator* translation = LoadedTranslation())
    QCoreApplication::installTranslator(translation);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // Qt's default font is the library's default font, so that nothing (a widget measuring its text
  // before its own font is set, a hint) reaches for a platform face the program does not name.
  QApplication::setFont(TFont().ToQFont());
}

void TApplication::SetDesktopEntry(const QString& name) {
  QGuiApplication::setDesktopFileName(name);
}

void TApplication::SetWindowClass(const QString& name) {
  // Qt's X11 platform takes the class from the application name when the first window is made.
  QCoreApplication::setApplicationName(name);
}

int TApplication::Run() { return QApplication::exec(); }

}  // namespace vcl
