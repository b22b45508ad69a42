// Accessible items, and the platform interfaces that show them and the roles of container
// windows to the accessibility bridge.
#include "vcl/accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace vcl {

namespace {

using TPart = TAccessibleItem::TPart;
using Clock = std::chrono::steady_clock;

QAccessible::Role PlatformRole(TAccessibleKind kind, TPart part) {
  switch (part) {
    case TPart::News:
      return QAccessible::Notification;
    case TPart::NewsText:
      return QAccessible::StaticText;
    case TPart::Item:
      break;
  }
  switch (kind) {
    case TAccessibleKind::Indicator:
    case TAccessibleKind::Text:
      return QAccessible::StaticText;
    case TAccessibleKind::Status:
      return QAccessible::StatusBar;
  }
  return QAccessible::NoRole;
}

QAccessible::Role PlatformRole(TAccessibleRole role) {
  switch (role) {
    case TAccessibleRole::Client:
      return QAccessible::Client;
    case TAccessibleRole::Window:
      return QAccessible::Window;
    case TAccessibleRole::Grouping:
      return QAccessible::Grouping;
  }
  return QAccessible::Client;
}

// An accessible item, or a part of it, as the platform sees it. It outlives the item only inside
// the platform's cache, and is then invalid. A Status line holds one part, the notification of its
// news, which holds the news' text: screen readers speak a notification inside a status line
// without naming its role, and show the text inside it in braille.
class ItemInterface final : public QAccessibleInterface {
 public:
  ItemInterface(const TAccessibleItem* item, TPart part) : item_(item), part_(part) {}
  void Detach() { item_ = nullptr; }

  bool isValid() const override { return item_ && item_->Parent(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    const QWidget* top = ParentWidget() ? ParentWidget()->window() : nullptr;
    return top ? top->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    if (!item_) return nullptr;
    switch (part_) {
      case TPart::News:
        return item_->Interface(TPart::Item);
      case TPart::NewsText:
        return item_->Interface(TPart::News);
      case TPart::Item:
        break;
    }
    return ParentWidget() ? QAccessible::queryAccessibleInterface(ParentWidget()) : nullptr;
  }
  QAccessibleInterface* child(int index) const override {
    const TPart inner = InnerPart();
    return index == 0 && inner != part_ ? item_->Interface(inner) : nullptr;
  }
  int childCount() const override { return InnerPart() != part_ ? 1 : 0; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return childCount() == 1 && child == item_->Interface(InnerPart()) ? 0 : -1;
  }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    if (!item_) return {};
    switch (part_) {
      case TPart::News:
        return {};
      case TPart::NewsText:
        return t == QAccessible::Name ? item_->LastNews() : QString();
      case TPart::Item:
        break;
    }
    if (t == QAccessible::Name) return item_->AccessibleName();
    if (t == QAccessible::Description) return item_->AccessibleDescription();
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid() || part_ != TPart::Item || item_->BoundsRect().isEmpty() || !ParentWidget()) {
      return {};
    }
    const QRect bounds = item_->BoundsRect();
    return QRect(ParentWidget()->mapToGlobal(bounds.topLeft()), bounds.size());
  }
  QAccessible::Role role() const override {
    return item_ ? PlatformRole(item_->Kind(), part_) : QAccessible::NoRole;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    // The news is heard and brailled, never seen: flat review leaves it out.
    state.invisible = part_ != TPart::Item || !ParentWidget() || !ParentWidget()->isVisible();
    state.readOnly = true;
    return state;
  }

 private:
  // The part this one holds; the part itself when it holds none.
  TPart InnerPart() const {
    if (!item_ || item_->Kind() != TAccessibleKind::Status) return part_;
    return part_ == TPart::Item ? TPart::News : part_ == TPart::News ? TPart::NewsText : part_;
  }
  QWidget* ParentWidget() const {
    return item_ && item_->Parent() ? item_->Parent()->Widget() : nullptr;
  }
  const TAccessibleItem* item_;
  TPart part_;
};

// A container window (a form, a panel): its role, and its accessible items after its windowed
// children.
class ContainerInterface final : public QAccessibleWidget {
 public:
  ContainerInterface(QWidget* widget, const TWinControl* control)
      : QAccessibleWidget(widget, PlatformRole(control->AccessibleRole())), control_(control) {}

  int childCount() const override {
    return QAccessibleWidget::childCount() + static_cast<int>(Items().size());
  }
  QAccessibleInterface* child(int index) const override {
    const int widgets = QAccessibleWidget::childCount();
    if (index < widgets) return QAccessibleWidget::child(index);
    const auto item = static_cast<std::size_t>(index - widgets);
    return item < Items().size() ? Items()[item]->Interface() : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto& items = Items();
    const auto found = std::find_if(items.begin(), items.end(), [child](TAccessibleItem* item) {
      return item->Interface() == child;
    });
    if (found == items.end()) return QAccessibleWidget::indexOfChild(child);
    return QAccessibleWidget::childCount() + static_cast<int>(found - items.begin());
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    if (QAccessibleInterface* windowed = QAccessibleWidget::childAt(x, y)) return windowed;
    const auto& items = Items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      QAccessibleInterface* face = (*it)->Interface();
      if (face->rect().contains(x, y)) return face;
    }
    return nullptr;
  }

 private:
  const std::vector<TAccessibleItem*>& Items() const { return control_->AccessibleItems(); }
  const TWinControl* control_;
};

unsigned keyPresses = 0;

// Counts the key presses on their way to any window of the program.
class KeyCounter final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
      ++keyPresses;
    }
    return false;
  }
};

// Holds back the changes an element tells while SetAccessibleNotifyInterval asks for an
// interval: it stands, while it does, in front of the platform's bridge as Qt's update handler,
// before any handler installed earlier.
class NotifyPacer {
 public:
  static NotifyPacer& Instance() {
    static NotifyPacer pacer;
    return pacer;
  }

  // While one lives, every change is told at once, after what is held: news, whose text a
  // reader must have before the news shows, even where it is the same as the last news.
  class TAtOnce {
   public:
    TAtOnce() { ++Instance().atOnce_; }
    ~TAtOnce() { --Instance().atOnce_; }
    TAtOnce(const TAtOnce&) = delete;
    TAtOnce& operator=(const TAtOnce&) = delete;
  };

  void SetInterval(std::chrono::milliseconds interval) {
    if (interval == interval_) return;
    interval_ = interval;
    if (interval_.count() > 0 && !installed_) {
      previous_ = QAccessible::installUpdateHandler(&NotifyPacer::Handle);
      installed_ = true;
    } else if (interval_.count() <= 0 && installed_) {
      TellHeld([](const Held&) { return true; });
      // Another handler installed since stays.
      const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(previous_);
      if (current != &NotifyPacer::Handle) QAccessible::installUpdateHandler(current);
      installed_ = false;
      previous_ = nullptr;
      told_.clear();
    }
  }

 private:
  enum class TChange { Name, Description, Text, Caret };
  using Key = std::pair<QAccessible::Id, TChange>;
  // What was last told of one element's change, and when; whether a change is held.
  struct Told {
    QString value;
    Clock::time_point at;
    bool held = false;
  };
  struct Held {
    Key key;
    Clock::time_point due;
  };

  static std::optional<TChange> Coalesced(const QAccessibleEvent& event) {
    QAccessibleInterface* face = event.accessibleInterface();
    if (!face) return std::nullopt;
    switch (event.type()) {
      case QAccessible::NameChanged:
        return TChange::Name;
      case QAccessible::DescriptionChanged:
        return TChange::Description;
      case QAccessible::TextInserted:
      case QAccessible::TextRemoved:
      case QAccessible::TextUpdated:
        if (face->textInterface()) return TChange::Text;
        break;
      case QAccessible::TextCaretMoved:
        if (face->textInterface()) return TChange::Caret;
        break;
      default:
        break;
    }
    return std::nullopt;
  }

  static QString Value(QAccessibleInterface* face, TChange change) {
    switch (change) {
      case TChange::Name:
        return face->text(QAccessible::Name);
      case TChange::Description:
        return face->text(QAccessible::Description);
      case TChange::Text: {
        QAccessibleTextInterface* text = face->textInterface();
        return text ? text->text(0, text->characterCount()) : QString();
      }
      case TChange::Caret: {
        QAccessibleTextInterface* text = face->textInterface();
        return text ? QString::number(text->cursorPosition()) : QString();
      }
    }
    return {};
  }

  static void Handle(QAccessibleEvent* event) { Instance().Take(event); }

  void Take(QAccessibleEvent* event) {
    if (!previous_ && !QAccessible::isActive()) return;
    const std::optional<TChange> change = Coalesced(*event);
    if (!change) {
      TellHeld([](const Held&) { return true; });
      Forward(event);
      return;
    }
    QAccessibleInterface* face = event->accessibleInterface();
    const Key key{QAccessible::uniqueId(face), *change};
    const Clock::time_point now = Clock::now();
    const auto found = told_.find(key);
    if (atOnce_ > 0) {
      // This one is told now, the others held before it.
      if (found != told_.end() && found->second.held) {
        found->second.held = false;
        std::erase_if(held_, [&key](const Held& held) { return held.key == key; });
      }
      TellHeld([](const Held&) { return true; });
    } else if (found != told_.end() && (found->second.held || now - found->second.at < interval_)) {
      if (found->second.held) return;  // told as it stands once its interval has passed
      found->second.held = true;
      held_.push_back(Held{key, found->second.at + interval_});
      Arm();
      return;
    }
    Forward(event);
    told_[key] = Told{Value(face, *change), now};
  }

  // Tells each held change for which `due` holds, in the order they were first held.
  template <typename Due>
  void TellHeld(Due due) {
    std::vector<Held> telling;
    std::vector<Held> left;
    for (const Held& held : held_) (due(held) ? telling : left).push_back(held);
    held_ = std::move(left);
    for (const Held& held : telling) Tell(held.key);
    Arm();
  }

  void Tell(const Key& key) {
    const auto found = told_.find(key);
    if (found == told_.end()) return;
    Told& told = found->second;
    told.held = false;
    QAccessibleInterface* face = QAccessible::accessibleInterface(key.first);
    if (!face || !face->isValid()) {
      told_.erase(found);
      return;
    }
    const QString now = Value(face, key.second);
    if (now == told.value) return;
    switch (key.second) {
      case TChange::Name: {
        QAccessibleEvent event(face, QAccessible::NameChanged);
        Forward(&event);
        break;
      }
      case TChange::Description: {
        QAccessibleEvent event(face, QAccessible::DescriptionChanged);
        Forward(&event);
        break;
      }
      case TChange::Text: {
        QAccessibleTextUpdateEvent event(face, 0, told.value, now);
        Forward(&event);
        break;
      }
      case TChange::Caret: {
        QAccessibleTextCursorEvent event(face, now.toInt());
        Forward(&event);
        break;
      }
    }
    told.value = now;
    told.at = Clock::now();
  }

  void Forward(QAccessibleEvent* event) const {
    if (previous_) {
      previous_(event);
      return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&NotifyPacer::Handle);
  }

  // The timer, set for the first change due.
  void Arm() {
    if (held_.empty()) {
      if (timer_) timer_->stop();
      return;
    }
    if (!timer_) {
      timer_ = new QTimer(QCoreApplication::instance());
      timer_->setSingleShot(true);
      timer_->setTimerType(Qt::PreciseTimer);
      QObject::connect(timer_, &QTimer::timeout, [this] {
        const Clock::time_point now = Clock::now();
        TellHeld([now](const Held& held) { return held.due <= now; });
      });
    }
    const auto first = std::min_element(held_.begin(), held_.end(),
                                        [](const Held& a, const Held& b) { return a.due < b.due; });
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(first->due - Clock::now());
    timer_->start(static_cast<int>(std::max<long long>(wait.count(), 0)));
  }

  std::chrono::milliseconds interval_{0};
  int atOnce_ = 0;
  bool installed_ = false;
  QAccessible::UpdateHandler previous_ = nullptr;
  std::map<Key, Told> told_;
  std::vector<Held> held_;
  QPointer<QTimer> timer_;
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  const TWinControl* control = TWinControl::ContainerOwner(object);
  if (!control) return nullptr;
  return new ContainerInterface(static_cast<QWidget*>(object), control);
}

}  // namespace

TAccessibleItem::TAccessibleItem(TComponent* owner, TAccessibleKind kind)
    : TComponent(owner), kind_(kind) {}

TAccessibleItem::~TAccessibleItem() {
  SetParent(nullptr);
  // After the application ends the platform's cache has already deleted the interfaces.
  if (!QCoreApplication::instance()) return;
  for (const unsigned id : interfaceIds_) {
    if (id == 0) continue;
    if (auto* face = static_cast<ItemInterface*>(QAccessible::accessibleInterface(id))) {
      face->Detach();
      QAccessible::deleteAccessibleInterface(id);
    }
  }
}

void TAccessibleItem::SetParent(TWinControl* parent) {
  if (parent_ == parent) return;
  if (parent_) std::erase(parent_->accessibleItems_, this);
  parent_ = parent;
  if (parent_) parent_->accessibleItems_.push_back(this);
}

void TAccessibleItem::SetAccessibleName(const QString& name) {
  if (name_ == name) return;
  name_ = name;
  Notify(QAccessible::NameChanged);
}

void TAccessibleItem::SetAccessibleDescription(const QString& description) {
  if (description_ == description) return;
  description_ = description;
  Notify(QAccessible::DescriptionChanged);
}

void TAccessibleItem::Announce(const QString& text) {
  news_ = text;
  if (kind_ != TAccessibleKind::Status) return;
  const NotifyPacer::TAtOnce atOnce;
  // The text first, so that a reader's cache holds it when the notification shows.
  Notify(QAccessible::NameChanged, TPart::NewsText);
  Notify(QAccessible::ObjectShow, TPart::News);
}

bool TAccessibleItem::Listening() { return QAccessible::isActive(); }

void TAccessibleItem::Notify(int event, TPart part) const {
  if (!parent_ || !QAccessible::isActive()) return;
  QAccessibleEvent change(Interface(part), static_cast<QAccessible::Event>(event));
  QAccessible::updateAccessibility(&change);
}

QAccessibleInterface* TAccessibleItem::Interface(TPart part) const {
  const auto index = static_cast<std::size_t>(part);
  // The platform's cache owns the interface; it deletes it when the application ends.
  QAccessibleInterface*& face = interfaces_[index];
  unsigned& id = interfaceIds_[index];
  if (face && QAccessible::accessibleInterface(id) == face) return face;
  face = new ItemInterface(this, part);
  id = QAccessible::registerAccessibleInterface(face);
  return face;
}

unsigned KeyPresses() { return keyPresses; }

void SetAccessibleNotifyInterval(std::chrono::milliseconds interval) {
  NotifyPacer::Instance().SetInterval(interval);
}

void InstallAccessibleFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    // A key ignored by its widget reaches the filter again for each parent it passes on to:
    // the count grows with each press, by one or more.
    QCoreApplication::instance()->installEventFilter(new KeyCounter(QCoreApplication::instance()));
    return true;
  }();
  (void)installed;
}

}  // namespace vcl
