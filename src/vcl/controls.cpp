// Components, controls, graphic and windowed controls.
#include "vcl/controls.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QToolTip>
#include <algorithm>

#include "vcl/accessible.h"

namespace vcl {

namespace {
// Shows `hint` for the pointer where `help` says, or hides any hint when it is empty. The
// request is answered either way: it never goes on to the windows beneath.
void ShowHint(QHelpEvent& help, const QString& hint, QWidget* widget) {
  if (hint.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(help.globalPos(), hint, widget);
  help.accept();
}

// Answers hint requests over a standard widget (a button, an edit, a slider) with its
// control's hint.
class HintFilter final : public QObject {
 public:
  HintFilter(const TWinControl* owner, QObject* parent) : QObject(parent), owner_(owner) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return false;
    ShowHint(*static_cast<QHelpEvent*>(event), owner_->Hint(), static_cast<QWidget*>(watched));
    return true;
  }

 private:
  const TWinControl* owner_;
};
}  // namespace

// The window of a control that holds graphic controls.
class ContainerWidget final : public QWidget {
 public:
  explicit ContainerWidget(const TWinControl* owner) : owner_(owner) {
    setAttribute(Qt::WA_OpaquePaintEvent);  // it fills every pixel it paints
    setFocusPolicy(Qt::NoFocus);
    InstallAccessibleFactory();
  }
  const TWinControl* Owner() const { return owner_; }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter canvas(this);
    owner_->PaintBackground(canvas, event->region());
    owner_->PaintControls(canvas, event->region());
  }
  bool event(QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    ShowHint(*help, owner_->HintAt(help->pos()), this);
    return true;
  }

 private:
  const TWinControl* owner_;
};

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_) std::erase(owner_->components_, this);
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* last = components_.back();
    components_.pop_back();
    last->owner_ = nullptr;  // already off the list
    delete last;
  }
}

void TComponent::SetName(const QString& name) {
  name_ = name;
  foldedName_ = name.toCaseFolded();
}

TComponent* TComponent::FindComponent(const QString& name) const {
  // Each name is folded once, not again in each of the thousands of compares building a form
  // makes.
  const QString folded = name.toCaseFolded();
  for (TComponent* c : components_) {
    if (c->foldedName_ == folded) return c;
  }
  return nullptr;
}

namespace {
unsigned long long g_changeClock = 0;

// The window a graphic control is drawn in, or nullptr while it has no parent.
QWidget* ParentWindow(const TControl& control) {
  return control.Parent() ? control.Parent()->Widget() : nullptr;
}
}  // namespace

TControl::TControl(TComponent* owner) : TComponent(owner) {
  font_.SetOnChange([this] {
    parentFont_ = false;
    FontChanged();
  });
}

TControl::~TControl() {
  if (parent_) parent_->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent_ == parent) return;
  if (parent_) {
    Invalidate();
    parent_->RemoveControl(this);
  }
  parent_ = parent;
  if (parent_) parent_->InsertControl(this);
  PlacementChanged(BoundsRect());
  if (parent_ && parentFont_) FontChanged();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  const QRect old = BoundsRect();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  PlacementChanged(old);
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
  VisibilityChanged();
}

void TControl::SetHint(const QString& hint) {
  if (hint_ == hint) return;
  hint_ = hint;
  HintChanged();
}

void TControl::Repaint() {
  TControl* root = this;
  while (root->parent_) root = root->parent_;
  // A graphic control's every change goes through Invalidate; windowed ones change inside Qt.
  if (!IsWindowed() && changedAt_ <= root->drawnAt_) return;  // drawn by an earlier redraw
  if (HoldRedraw(QRect(0, 0, width_, height_))) return;
  RepaintNow();
  root->drawnAt_ = ++g_changeClock;
}

// A window whose redraw waits for the batch to end: the areas the held calls would have drawn, in
// its coordinates. Each window of a control that draws itself is noted on its own, since Qt's
// redraw of an outer window leaves out the inner windows that fill themselves.
struct TRepaintBatch::Held {
  TControl* root;
  QPointer<QWidget> rootWindow;  // while it lives, so does the root
  QPointer<QWidget> window;
  QRegion area;
};

int TRepaintBatch::depth_ = 0;
unsigned long long TRepaintBatch::number_ = 0;

std::vector<TRepaintBatch::Held>& TRepaintBatch::HeldWindows() {
  static std::vector<Held> held;
  return held;
}

TRepaintBatch::TRepaintBatch() {
  if (depth_++ == 0) ++number_;
}

TRepaintBatch::~TRepaintBatch() {
  if (--depth_ > 0) return;
  // Taken off first: nothing drawn from here can be held again.
  std::vector<Held> held = std::move(HeldWindows());
  HeldWindows().clear();
  for (std::size_t i = 0; i < held.size(); ++i) {
    const Held& h = held[i];
    if (!h.window || !h.rootWindow) continue;
    // Every window of a root but the last is only marked; the last one's immediate redraw then
    // draws them all, in one pass, and sends them to the screen at once.
    const bool last = std::none_of(held.begin() + static_cast<std::ptrdiff_t>(i) + 1, held.end(),
                                   [&](const Held& later) { return later.root == h.root; });
    if (!last) {
      h.window->update(h.area);
      continue;
    }
    h.window->repaint(h.area);
    h.root->drawnAt_ = ++g_changeClock;
  }
}

bool TRepaintBatch::Hold(const TControl& control, const QRect& area) {
  // A control that changes and is then repainted asks twice for the same area.
  const bool whole = area == QRect(0, 0, control.width_, control.height_);
  if (whole && control.heldIn_ == number_) return true;
  const TControl* root = &control;
  while (root->parent_) root = root->parent_;
  // A control outside any window has nothing on the screen to draw.
  if (!root->IsWindowed()) return false;
  QWidget* window = nullptr;
  QRect inWindow;
  if (control.IsWindowed()) {
    window = static_cast<const TWinControl&>(control).Widget();
    inWindow = area;
  } else if ((window = ParentWindow(control)) != nullptr) {
    inWindow = area.translated(control.BoundsRect().topLeft());
  } else {
    return false;
  }
  if (whole) control.heldIn_ = number_;
  std::vector<Held>& held = HeldWindows();
  const auto known =
      std::find_if(held.begin(), held.end(), [&](const Held& h) { return h.window == window; });
  if (known != held.end()) {
    known->area += inWindow;
  } else {
    held.push_back({const_cast<TControl*>(root), static_cast<const TWinControl*>(root)->Widget(),
                    window, QRegion(inWindow)});
  }
  return true;
}

bool TControl::HoldRedraw(const QRect& area) {
  return TRepaintBatch::Open() && TRepaintBatch::Hold(*this, area);
}

void TControl::Invalidate() {
  changedAt_ = ++g_changeClock;
  if (!HoldRedraw(QRect(0, 0, width_, height_))) InvalidateArea();
}

void TControl::FontChanged() { Invalidate(); }

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {}

bool TGraphicControl::Covers(const QPoint&) const { return true; }

TGraphicControl::~TGraphicControl() {
  if (QWidget* window = ParentWindow(*this)) window->update(BoundsRect());
}

void TGraphicControl::PlacementChanged(const QRect& oldBounds) {
  if (QWidget* window = ParentWindow(*this)) window->update(oldBounds);
  Invalidate();
}

void TGraphicControl::VisibilityChanged() { Invalidate(); }

void TGraphicControl::RepaintNow() {
  if (QWidget* window = ParentWindow(*this)) window->repaint(BoundsRect());
}

void TGraphicControl::InvalidateArea() {
  if (QWidget* window = ParentWindow(*this)) window->update(BoundsRect());
}

TWinControl::TWinControl(TComponent* owner, QWidget* widget)
    : TControl(owner), widget_(widget ? widget : new ContainerWidget(this)) {
  if (widget) widget->installEventFilter(new HintFilter(this, widget));
  ApplyWidgetFont();
}

TWinControl::~TWinControl() {
  for (TControl* child : controls_) {
    child->parent_ = nullptr;
    if (child->IsWindowed()) static_cast<TWinControl*>(child)->widget_->setParent(nullptr);
  }
  controls_.clear();
  for (TAccessibleItem* item : accessibleItems_) item->parent_ = nullptr;
}

const TWinControl* TWinControl::ContainerOwner(const QObject* widget) {
  const auto* container = dynamic_cast<const ContainerWidget*>(widget);
  return container ? container->Owner() : nullptr;
}

void TWinControl::PaintBackground(QPainter& canvas, const QRegion& area) const {
  const QColor color = ColorToQColor(Color());
  for (const QRect& r : area) canvas.fillRect(r, color);
}

void TWinControl::PaintControls(QPainter& canvas, const QRegion& area) const {
  for (const TControl* child : controls_) {
    if (child->IsWindowed() || !child->Visible()) continue;
    const QRect bounds = child->BoundsRect();
    if (!area.intersects(bounds)) continue;
    canvas.save();
    canvas.translate(bounds.topLeft());
    canvas.setClipRect(QRect(QPoint(0, 0), bounds.size()), Qt::IntersectClip);
    static_cast<const TGraphicControl*>(child)->Paint(canvas);
    canvas.restore();
  }
}

TGraphicControl* TWinControl::GraphicControlAt(const QPoint& point) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* child = *it;
    if (child->IsWindowed() || !child->Visible() || !child->BoundsRect().contains(point)) continue;
    auto* graphic = static_cast<TGraphicControl*>(child);
    if (graphic->Covers(point - child->BoundsRect().topLeft())) return graphic;
  }
  return nullptr;
}

QString TWinControl::HintAt(const QPoint& point) const {
  const TGraphicControl* control = GraphicControlAt(point);
  return control && !control->Hint().isEmpty() ? control->Hint() : Hint();
}

void TWinControl::ApplyWidgetFont() {
  // Qt hands a parent's font down to child widgets itself. A control without a parent (a form)
  // has nothing to inherit from, so its window always gets its own font, even one that was never
  // changed from the default: otherwise the Qt widgets inside it fall back to the platform's font.
  if (ParentFont() && Parent())
    widget_->setFont(QFont());
  else
    widget_->setFont(Font().ToQFont());
}

void TWinControl::FontChanged() {
  ApplyWidgetFont();
  for (TControl* child : controls_) {
    if (child->ParentFont()) child->FontChanged();
  }
  Invalidate();
}

void TWinControl::PlacementChanged(const QRect&) {
  if (Parent()) {
    if (widget_->parentWidget() != Parent()->Widget()) {
      widget_->setParent(Parent()->Widget());
      widget_->setVisible(Visible());
    }
  }
  widget_->setGeometry(BoundsRect());
}

void TWinControl::VisibilityChanged() {
  if (Parent()) widget_->setVisible(Visible());
}

void TWinControl::HintChanged() { widget_->setToolTip(Hint()); }

void TWinControl::SetAccessibleName(const QString& name) { widget_->setAccessibleName(name); }

void TWinControl::SetAccessibleDescription(const QString& description) {
  widget_->setAccessibleDescription(description);
}

void TWinControl::RepaintNow() { widget_->repaint(); }

void TWinControl::InvalidateArea() { widget_->update(); }

void TWinControl::InsertControl(TControl* control) { controls_.push_back(control); }

void TWinControl::RemoveControl(TControl* control) { std::erase(controls_, control); }

}  // namespace vcl
