// What assistive technology (a screen reader, through the platform's accessibility bridge) sees
// of a window beyond its windowed controls: elements for things that have no window of their own
// (a drawn figure, a state of the program) and spoken announcements.
#pragma once

#include <QRect>
#include <QString>

#include "vcl/controls.h"

class QAccessibleInterface;

namespace vcl {

enum class TAccessibleKind {
  // Something that is on or off, like a lamp: its Checked state says which. Shown to assistive
  // technology as a read-only check box, the nearest role the platform's bridge offers.
  Indicator,
  // A line of text that says a state of the program; the accessible name is the text.
  Status,
  // Not seen, only heard: Announce makes a listening screen reader speak a text at once.
  Announcer,
};

// One accessible element inside a windowed control (its Parent). It changes nothing on the
// screen; every change that a screen reader can observe raises the matching accessibility event,
// and costs next to nothing while no assistive technology listens.
class TAccessibleItem : public TComponent {
 public:
  TAccessibleItem(TComponent* owner, TAccessibleKind kind);
  ~TAccessibleItem() override;

  TAccessibleKind Kind() const { return kind_; }
  TWinControl* Parent() const { return parent_; }
  // Places the element among `parent`'s accessible children, after its windowed controls.
  void SetParent(TWinControl* parent);

  QString AccessibleName() const { return name_; }
  void SetAccessibleName(const QString& name);
  QString AccessibleDescription() const { return description_; }
  void SetAccessibleDescription(const QString& description);
  // Where the element is drawn, in its parent's client coordinates; empty for a non-visual one.
  QRect BoundsRect() const { return bounds_; }
  void SetBounds(const QRect& bounds) { bounds_ = bounds; }
  // An Indicator's state: on (true) or off.
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);

  // Makes a screen reader that listens speak `text` now; the element's name keeps the last text.
  void Announce(const QString& text);

  // Whether assistive technology listens now; while it does not, no event is raised.
  static bool Listening();

  // The platform's view of this element, created on first use.
  QAccessibleInterface* Interface() const;

 private:
  void Notify(int event) const;

  TAccessibleKind kind_;
  TWinControl* parent_ = nullptr;
  QString name_;
  QString description_;
  QRect bounds_;
  bool checked_ = false;
  mutable QAccessibleInterface* interface_ = nullptr;  // owned by the platform's cache
  mutable unsigned interfaceId_ = 0;

  friend class TWinControl;
};

// Lets the platform's accessibility bridge see the roles and accessible items of windowed
// controls that hold graphic controls. Called by the library itself; calling it again does
// nothing.
void InstallAccessibleFactory();

}  // namespace vcl
