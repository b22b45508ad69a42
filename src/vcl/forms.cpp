// TForm: the top-level window, its caption, its controls' tab order and how it is built. Its
// size and placement on the screen are in form_placement.cpp.
#include "vcl/forms.h"

#include <QEvent>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QShortcut>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>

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
}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner) { WatchWindow(); }

namespace {
// Gives a window its whole icon once the window has been drawn for the first time: every size
// is then decoded and converted for the desktop after the first picture, not before it.
class IconAfterFirstFrame final : public QObject {
 public:
  IconAfterFirstFrame(QWidget* window, QIcon icon)
      : QObject(window), window_(window), icon_(std::move(icon)) {
    apply_.setSingleShot(true);
    connect(&apply_, &QTimer::timeout, this, [this] {
      window_->setWindowIcon(icon_);
      deleteLater();
    });
    window_->installEventFilter(this);
  }
  void SetIcon(QIcon icon) { icon_ = std::move(icon); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      window_->removeEventFilter(this);
      // Queued, so that the frame being painted reaches the screen first.
      apply_.start(0);
    }
    return false;
  }

 private:
  QWidget* window_;
  QIcon icon_;
  QTimer apply_;
};
}  // namespace

void TForm::SetIcon(const QIcon& icon) {
  QWidget* window = Widget();
  IconAfterFirstFrame* pending = nullptr;
  for (QObject* child : window->children()) {
    if (auto* waiting = dynamic_cast<IconAfterFirstFrame*>(child)) pending = waiting;
  }
  if (window->isVisible() && !pending) {
    window->setWindowIcon(icon);
    return;
  }
  // Until then the smallest size alone, so that the window never goes without its own icon.
  const QList<QSize> sizes = icon.availableSizes();
  const auto smallest = std::min_element(sizes.begin(), sizes.end(), [](QSize a, QSize b) {
    return a.width() * a.height() < b.width() * b.height();
  });
  window->setWindowIcon(QIcon(icon.pixmap(smallest == sizes.end() ? QSize(16, 16) : *smallest)));
  if (pending)
    pending->SetIcon(icon);
  else
    new IconAfterFirstFrame(window, icon);
}

void TForm::SetCaption(const QString& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  Widget()->setWindowTitle(caption_);
}

void TForm::Create() {
  ReadState();
  ApplyTabOrder();
  if (onCreate_) onCreate_(this);
  if (Visible()) Show();
}

void TForm::AddShortCut(int key, TNotifyEvent handler) {
  // Owned by the window's widget.
  auto* shortcut = new QShortcut(QKeySequence(key), Widget());
  shortcut->setContext(Qt::WindowShortcut);
  shortcut->setAutoRepeat(false);
  QObject::connect(shortcut, &QShortcut::activated, shortcut,
                   [this, handler = std::move(handler)] { handler(this); });
}

void TForm::Show() {
  PlaceOnScreen();
  Widget()->show();
  CorrectSizeHints();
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

}  // namespace vcl
