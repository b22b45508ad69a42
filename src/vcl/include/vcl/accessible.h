// What assistive technology (a screen reader, through the platform's accessibility bridge) sees
// of a window beyond its windowed controls: elements for things that have no window of their own
// (a drawn figure, a state of the program) and spoken announcements.
#pragma once

#include <QRect>
#include <QString>
#include <chrono>

#include "vcl/controls.h"

class QAccessibleInterface;

namespace vcl {

enum class TAccessibleKind {
  // Something that is on or off, like a lamp: its name says which, in words. Shown to assistive
  // technology as a text, with no checked state: screen readers read one as "checked", not as
  // "on", and each change of one sends them querying the element, which costs the program more
  // than the change itself.
  Indicator,
  // A line of text that says something of the program; the accessible name is the text.
  Text,
  // A status line: its name says a state of the program, and Announce speaks news of it.
  Status,
};

// One accessible element inside a windowed control (its Parent). It changes nothing on the
// screen; a change of its name, description or state, and news it announces, raise the matching
// accessibility events, and cost next to nothing while no assistive technology listens. Its
// bounds raise none: they are set where the element is made, before it is shown, and read when
// asked for.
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

  // A Status line's news: makes a screen reader that listens speak `text` and show it in braille,
  // as news of this line, whatever has the focus. The text is shown as a notification inside the
  // status line, so that screen readers speak it without the word "notification" first. The last
  // news stays readable as LastNews.
  void Announce(const QString& text);
  QString LastNews() const { return news_; }

  // Whether assistive technology listens now; while it does not, no event is raised.
  static bool Listening();

  // Where the platform's view of an item comes from: the item itself, or for a Status line the
  // notification that carries its news and the text inside that notification.
  enum class TPart { Item, News, NewsText };
  // The platform's view of this element or of one of its parts, created on first use.
  QAccessibleInterface* Interface(TPart part = TPart::Item) const;

 private:
  void Notify(int event, TPart part = TPart::Item) const;

  TAccessibleKind kind_;
  TWinControl* parent_ = nullptr;
  QString name_;
  QString description_;
  QRect bounds_;
  QString news_;
  // Per part, owned by the platform's cache.
  mutable QAccessibleInterface* interfaces_[3] = {};
  mutable unsigned interfaceIds_[3] = {};

  friend class TWinControl;
};

// A count that grows with each key pressed in the program's windows. A screen reader speaks the
// name of each key pressed ("space") and cuts short what it was saying, which its listener hears
// before anything the key's action makes the program announce.
unsigned KeyPresses();

// How often one accessible element or control tells assistive technology of a change of its
// name, description, text or caret. Each change sends a screen reader querying the program for
// the element's name, role, states and more, which costs the program many times the change.
// While `interval` is above zero, a change that comes sooner than that after the last one told
// for the same element is held, and told once the interval has passed, as the element then
// stands: nothing where it stands as last told. Any other notification (a focus, a value, news
// shown) first tells everything held, in order, so that a reader's view is never more than
// `interval` behind and is current whenever news comes. Zero, the default, tells each change at
// once, and setting it tells at once what is held.
void SetAccessibleNotifyInterval(std::chrono::milliseconds interval);

// Lets the platform's accessibility bridge see the roles and accessible items of windowed
// controls that hold graphic controls. Called by the library itself; calling it again does
// nothing.
void InstallAccessibleFactory();

}  // namespace vcl
