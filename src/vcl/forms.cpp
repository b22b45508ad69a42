// TForm: the top-level window, its caption, its controls' tab order and how it is built. Its
// size and placement on the screen are in form_placement.cpp.
#include "vcl/forms.h"

#include <QIcon>
#include <algorithm>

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

void TForm::SetIcon(const QIcon& icon) { Widget()->setWindowIcon(icon); }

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

void TForm::Show() {
  PlaceOnScreen();
  Widget()->show();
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
