// Components, controls, graphic and windowed controls.
#include "vcl/controls.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace vcl {

namespace {
// The Qt widget behind a graphic control: transparent unless the control paints a background,
// and drawn entirely by the control's Paint.
class GraphicWidget final : public QWidget {
 public:
  explicit GraphicWidget(const TGraphicControl* control) : control_(control) {
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter canvas(this);
    control_->Paint(canvas);
  }

 private:
  const TGraphicControl* control_;
};
}  // namespace

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  while (!components_.empty()) {
    TComponent* last = components_.back();
    components_.pop_back();
    last->owner_ = nullptr;
    delete last;
  }
  if (owner_) std::erase(owner_->components_, this);
}

TComponent* TComponent::FindComponent(const QString& name) const {
  for (TComponent* c : components_) {
    if (c->name_.compare(name, Qt::CaseInsensitive) == 0) return c;
  }
  return nullptr;
}

TControl::TControl(TComponent* owner, QWidget* widget) : TComponent(owner), widget_(widget) {
  font_.SetOnChange([this] {
    parentFont_ = false;
    FontChanged();
  });
}

TControl::~TControl() {
  if (parent_) parent_->RemoveControl(this);
  delete widget_.data();
}

void TControl::SetParent(TWinControl* parent) {
  if (parent_ == parent) return;
  if (parent_) parent_->RemoveControl(this);
  parent_ = parent;
  if (parent_) {
    widget_->setParent(parent_->Widget());
    widget_->setGeometry(left_, top_, width_, height_);
    parent_->InsertControl(this);
    widget_->setVisible(visible_);
    if (parentFont_) FontChanged();
  } else {
    widget_->setParent(nullptr);
  }
}

void TControl::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  widget_->setGeometry(left_, top_, width_, height_);
}

void TControl::SetColor(TColor color) {
  if (color_ == color) return;
  color_ = color;
  ColorChanged();
}

TFont& TControl::Font() { return font_; }

void TControl::SetParentFont(bool parentFont) {
  if (parentFont_ == parentFont) return;
  parentFont_ = parentFont;
  FontChanged();
}

const TFont& TControl::EffectiveFont() const {
  if (parentFont_ && parent_) return parent_->EffectiveFont();
  return font_;
}

void TControl::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  if (parent_ || IsWindowed()) widget_->setVisible(visible_);
}

void TControl::SetHint(const QString& hint) {
  if (hint_ == hint) return;
  hint_ = hint;
  widget_->setToolTip(hint_);
}

namespace {
unsigned long long g_changeClock = 0;
}  // namespace

void TControl::Repaint() {
  TControl* root = this;
  while (root->parent_) root = root->parent_;
  // A graphic control's every change goes through Invalidate; windowed ones change inside Qt.
  if (!IsWindowed() && changedAt_ <= root->drawnAt_) return;  // drawn by an earlier redraw
  widget_->repaint();
  if (widget_->isVisible()) root->drawnAt_ = ++g_changeClock;
}

void TControl::Invalidate() {
  changedAt_ = ++g_changeClock;
  widget_->update();
}

void TControl::FontChanged() { Invalidate(); }

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner, new GraphicWidget(this)) {}

TWinControl::TWinControl(TComponent* owner, QWidget* widget) : TControl(owner, widget) {}

void TWinControl::FontChanged() {
  // Qt hands a parent's font down to child widgets itself; only an own font is set explicitly.
  if (!ParentFont()) Widget()->setFont(Font().ToQFont());
  else if (Parent()) Widget()->setFont(QFont());
  for (TControl* child : controls_) {
    if (child->ParentFont()) child->FontChanged();
  }
  Invalidate();
}

void TWinControl::InsertControl(TControl* control) {
  controls_.push_back(control);
  if (control->IsWindowed()) {
    control->Widget()->raise();
    return;
  }
  const auto firstWindowed = std::find_if(controls_.begin(), controls_.end(),
                                          [](const TControl* c) { return c->IsWindowed(); });
  if (firstWindowed != controls_.end()) control->Widget()->stackUnder((*firstWindowed)->Widget());
  else control->Widget()->raise();
}

void TWinControl::RemoveControl(TControl* control) { std::erase(controls_, control); }

}  // namespace vcl
