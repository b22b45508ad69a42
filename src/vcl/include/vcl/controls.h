// The base classes of the window class library: components with owners and names, controls with
// a parent, bounds and an immediate repaint, graphic controls that their parent paints, and
// windowed controls that hold children and take part in the tab order.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "vcl/graphics.h"

class QPainter;
class QRegion;

namespace vcl {

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

// An event handler; Sender is the object that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A named object owned by another. Ownership is the library's one tree of lifetimes: a component
// lives until its owner destroys it (newest first) or until it is deleted itself, and then leaves
// its owner's list. Parents, windows and Qt's widget nesting never own a component or a control's
// window; Qt's object tree keeps only what a window makes for itself (the slider's style).
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  QString Name() const { return name_; }
  void SetName(const QString& name);
  TComponent* Owner() const { return owner_; }
  // The owned component with this name, or nullptr.
  TComponent* FindComponent(const QString& name) const;
  const std::vector<TComponent*>& Components() const { return components_; }

 protected:
  // Destroys the owned components, newest first. The destructor does it at the latest; an owner
  // that holds something its components need while they die (the application's Qt session)
  // calls it earlier.
  void DestroyComponents();

 private:
  TComponent* owner_;
  QString name_;
  QString foldedName_;  // the name with its case folded, as FindComponent compares it
  std::vector<TComponent*> components_;
};

class TWinControl;
class TAccessibleItem;

// What a windowed control's own window is to assistive technology.
enum class TAccessibleRole {
  Client,    // an area of its window
  Window,    // a top-level window with a frame and title
  Grouping,  // a block that groups the controls and figures inside it
};

// Something visible inside a parent: bounds in the parent's client coordinates, a font and a
// colour, and Repaint, which puts the control's current state on the screen before it returns.
// The parent only shows the control: whichever of the two is destroyed first, the other is
// told, so a control whose parent is gone is simply without one.
class TControl : public TComponent {
 public:
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  // Places the control in `parent`; graphic controls stay below the parent's windowed ones.
  void SetParent(TWinControl* parent);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  QRect BoundsRect() const { return QRect(left_, top_, width_, height_); }
  void SetBounds(int left, int top, int width, int height);

  TColor Color() const { return color_; }
  void SetColor(TColor color);

  // The control's own font; writing to it turns ParentFont off.
  TFont& Font();
  const TFont& Font() const { return font_; }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool parentFont);
  // The font the control draws with: its parent's while ParentFont is on.
  const TFont& EffectiveFont() const;

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  // A one-line help text shown when the pointer rests on the control.
  QString Hint() const { return hint_; }
  void SetHint(const QString& hint);

  // Draws the control at once, inside this call, if it changed since its window was last drawn:
  // on return the screen shows its current state. One immediate redraw draws every pending
  // change of the window, so a series of Repaint calls after a series of changes draws once.
  // While a TRepaintBatch is open the redraw is held back until the batch ends (see there).
  void Repaint();
  // Asks for a redraw when the event loop next runs, or when the open TRepaintBatch ends.
  void Invalidate();

  virtual bool IsWindowed() const = 0;

 protected:
  TControl(TComponent* owner);
  // Called after the effective font changed.
  virtual void FontChanged();
  virtual void ColorChanged() { Invalidate(); }
  // Called after the control moved, was resized or was placed in a parent.
  virtual void PlacementChanged(const QRect& oldBounds) = 0;
  virtual void VisibilityChanged() = 0;
  virtual void HintChanged() {}
  // The immediate and the deferred redraw of the control's own area.
  virtual void RepaintNow() = 0;
  virtual void InvalidateArea() = 0;
  // While a TRepaintBatch is open: has `area` (the control's own coordinates) drawn when it ends,
  // and returns true. Otherwise returns false: the caller asks for the redraw itself.
  bool HoldRedraw(const QRect& area);

 private:
  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TColor color_ = clBtnFace;
  TFont font_;
  bool parentFont_ = true;
  bool visible_ = true;
  QString hint_;
  // Ticks of the library's change clock: when this control last changed, and (on a window's
  // root control) when the whole window was last drawn at once.
  unsigned long long changedAt_ = 0;
  unsigned long long drawnAt_ = 0;
  // The repaint batch that holds the redraw of the whole control, by its number.
  mutable unsigned long long heldIn_ = 0;

  friend class TWinControl;
  friend class TRepaintBatch;
};

// Gathers the redraws asked for while it lives into one: Repaint and Invalidate then only note
// the area in the control's window, and when the outermost batch ends each window noted is drawn
// at once, every change of it in one redraw and one transfer to the screen, with no redraw left
// for the event loop. An event handler that makes
// several changes, each followed by Repaint, opens one around them, so that the screen shows
// them all, together, before the handler returns. No event is handled while a batch is open, as
// long as nothing inside it runs an event loop of its own (a modal dialog, processEvents): keep
// that out of it, since what such a loop handled would see the screen before the changes.
class TRepaintBatch {
 public:
  TRepaintBatch();
  ~TRepaintBatch();
  TRepaintBatch(const TRepaintBatch&) = delete;
  TRepaintBatch& operator=(const TRepaintBatch&) = delete;

  // Whether a batch is open, so that Repaint waits for it.
  static bool Open() { return depth_ > 0; }

 private:
  // Notes `area` of `control` (its own coordinates) for the redraw of its window; false where
  // the control is in no window.
  static bool Hold(const TControl& control, const QRect& area);
  struct Held;
  static std::vector<Held>& HeldWindows();
  static int depth_;
  static unsigned long long number_;  // of the outermost batch open, or of the last one

  friend class TControl;
};

// A control without a window of its own. Its parent draws it, in its place among the parent's
// graphic controls (a later one over an earlier one), under the parent's windowed controls.
class TGraphicControl : public TControl {
 public:
  ~TGraphicControl() override;
  bool IsWindowed() const override { return false; }
  // Draws the control with (0, 0) at its top-left corner; reads state only.
  virtual void Paint(QPainter& canvas) const = 0;
  // Whether the control draws over `point` (its own coordinates, inside its bounds), so that
  // the pointer there is on it; by default it fills its whole box.
  virtual bool Covers(const QPoint& point) const;

 protected:
  explicit TGraphicControl(TComponent* owner);
  void PlacementChanged(const QRect& oldBounds) override;
  void VisibilityChanged() override;
  void RepaintNow() override;
  void InvalidateArea() override;
};

// A control with a window of its own (a Qt widget), which it owns. It can hold other controls and
// covers the graphic controls of its parent. When it is destroyed its children lose their parent
// and their windows are taken out of its window first, so Qt never deletes a child's window.
class TWinControl : public TControl {
 public:
  ~TWinControl() override;
  bool IsWindowed() const override { return true; }
  const std::vector<TControl*>& Controls() const { return controls_; }
  QWidget* Widget() const { return widget_.get(); }

  // Position among the windowed siblings in keyboard order; -1 until set.
  int TabOrder() const { return tabOrder_; }
  void SetTabOrder(int order) { tabOrder_ = order; }
  // Whether the control can take keyboard focus at all.
  virtual bool CanFocus() const { return false; }

  // What a screen reader announces for the control, beside its visible text.
  void SetAccessibleName(const QString& name);
  void SetAccessibleDescription(const QString& description);
  virtual TAccessibleRole AccessibleRole() const { return TAccessibleRole::Client; }
  // The elements seen inside this control besides its windowed controls (TAccessibleItem).
  const std::vector<TAccessibleItem*>& AccessibleItems() const { return accessibleItems_; }
  // The control whose container window `widget` is, or nullptr.
  static const TWinControl* ContainerOwner(const QObject* widget);

  // Draws the graphic controls that intersect `area` (client coordinates), in order.
  void PaintControls(QPainter& canvas, const QRegion& area) const;
  // The topmost visible graphic control that draws over `point` (client coordinates), or
  // nullptr.
  TGraphicControl* GraphicControlAt(const QPoint& point) const;
  // The hint for the pointer at `point` (client coordinates) of the container window: that of
  // the topmost graphic control drawn there, or the control's own where that one has none.
  QString HintAt(const QPoint& point) const;

 protected:
  // `widget` is the control's window; without one the control gets a container window that
  // fills itself with PaintBackground, draws the graphic controls over it and shows their hints.
  // Either way the control answers every hint request over its window itself: one without a
  // hint shows none, rather than one of whatever lies beneath it.
  explicit TWinControl(TComponent* owner, QWidget* widget = nullptr);
  // Fills `area` of the container window; by default with the control's colour.
  virtual void PaintBackground(QPainter& canvas, const QRegion& area) const;

  void FontChanged() override;
  void PlacementChanged(const QRect& oldBounds) override;
  void VisibilityChanged() override;
  void HintChanged() override;
  void RepaintNow() override;
  void InvalidateArea() override;

 private:
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  // Gives the control's window the font it draws in: its own, or its parent's by inheritance.
  void ApplyWidgetFont();

  std::unique_ptr<QWidget> widget_;
  std::vector<TControl*> controls_;
  std::vector<TAccessibleItem*> accessibleItems_;
  int tabOrder_ = -1;

  friend class TControl;
  friend class TAccessibleItem;
  friend class ContainerWidget;
};

}  // namespace vcl
