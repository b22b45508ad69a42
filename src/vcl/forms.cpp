// Forms and the application object.
#include "vcl/forms.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QScreen>
#include <QStyleFactory>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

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

// While the display is being opened: Qt's own warnings are held back and a fatal error becomes
// one line and exit status 1 instead of an abort.
void OpenDisplayMessages(QtMsgType type, const QMessageLogContext&, const QString&) {
  if (type != QtFatalMsg) return;
  std::fprintf(stderr,
               "%s: cannot open a display; set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to a "
               "running display server\n",
               g_programName);
  std::fflush(stderr);
  std::_Exit(1);
}
}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner) {}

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
  QWidget* w = Widget();
  if (borderStyle_ == TBorderStyle::Single) {
    w->setFixedSize(Width(), Height());
  } else {
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    w->resize(Width(), Height());
  }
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
    app_ = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
  }
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

void TApplication::SetDesktopEntry(const QString& name) {
  QGuiApplication::setDesktopFileName(name);
}

int TApplication::Run() { return QApplication::exec(); }

}  // namespace vcl
