// What the window class library tells assistive technology while it paces its notifications:
// the changes of an element's name and of a text box's text, as the platform's bridge would
// receive them. Runs on X11 with the accessibility bus up (with-atspi), where the bridge is on.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <chrono>
#include <vector>

#include "support/bare_form.h"
#include "vcl/accessible.h"
#include "vcl/stdctrls.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using vcl::TAccessibleItem;
using vcl::TAccessibleKind;

namespace {

// One notification as the bridge would receive it, with what it then tells.
struct Told {
  QAccessible::Event type;
  QAccessible::Role role;
  QString name;     // the source's name when told
  QString removed;  // a text update's old and new text
  QString inserted;
  Clock::time_point at;
};

std::vector<Told> told;

void Record(QAccessibleEvent* event) {
  QAccessibleInterface* face = event->accessibleInterface();
  if (!face) return;
  Told t{event->type(), face->role(), face->text(QAccessible::Name), {}, {}, Clock::now()};
  if (event->type() == QAccessible::TextUpdated) {
    const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
    t.removed = update->textRemoved();
    t.inserted = update->textInserted();
  } else if (event->type() == QAccessible::TextInserted) {
    t.inserted = static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
  } else if (event->type() == QAccessible::TextRemoved) {
    t.removed = static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved();
  }
  told.push_back(t);
}

// The name changes told of `role`, by name, in order.
QStringList NamesTold(QAccessible::Role role) {
  QStringList names;
  for (const Told& t : told) {
    if (t.type == QAccessible::NameChanged && t.role == role) names << t.name;
  }
  return names;
}

bool IsTextChange(const Told& t) {
  return t.type == QAccessible::TextUpdated || t.type == QAccessible::TextInserted ||
         t.type == QAccessible::TextRemoved;
}

// The text changes told, of any kind: an update, an insertion or a removal.
std::vector<Told> TextUpdates() {
  std::vector<Told> updates;
  for (const Told& t : told) {
    if (IsTextChange(t)) updates.push_back(t);
  }
  return updates;
}

constexpr auto kInterval = 300ms;

// A form with an element, a status line and a text box, shown, with a recorder standing where the
// platform's bridge would be.
class PacedNotifications : public testing_support::BareForm {
 protected:
  void SetUp() override {
    BareForm::SetUp();
    element = new TAccessibleItem(form.get(), TAccessibleKind::Text);
    element->SetParent(form.get());
    status = new TAccessibleItem(form.get(), TAccessibleKind::Status);
    status->SetParent(form.get());
    edit = new vcl::TEdit(form.get());
    edit->SetParent(form.get());
    edit->SetBounds(10, 10, 60, 21);
    ShowAndSettle();
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000))
        << "run on X11 with the accessibility bus (with-atspi)";
    told.clear();
    QAccessible::installUpdateHandler(&Record);
  }
  void TearDown() override {
    vcl::SetAccessibleNotifyInterval(0ms);
    QAccessible::installUpdateHandler(nullptr);
    form.reset();
  }
  TAccessibleItem* element = nullptr;
  TAccessibleItem* status = nullptr;
  vcl::TEdit* edit = nullptr;
};

}  // namespace

TEST_F(PacedNotifications, ChangesWithinTheIntervalAreToldOnceItHasPassedAsTheyThenStand) {
  vcl::SetAccessibleNotifyInterval(kInterval);
  element->SetAccessibleName("one");  // the first change since the interval was set: told at once
  const Clock::time_point first = Clock::now();
  element->SetAccessibleName("two");
  element->SetAccessibleName("three");
  EXPECT_EQ(NamesTold(QAccessible::StaticText), QStringList({"one"}));
  ASSERT_TRUE(QTest::qWaitFor([] { return NamesTold(QAccessible::StaticText).size() == 2; }, 3000));
  EXPECT_EQ(NamesTold(QAccessible::StaticText), QStringList({"one", "three"}));
  EXPECT_GE(told.back().at - first, kInterval);

  // Back where it was last told before the interval has passed: nothing is told.
  element->SetAccessibleName("four");
  element->SetAccessibleName("three");
  QTest::qWait(static_cast<int>(kInterval.count() * 2));
  EXPECT_EQ(NamesTold(QAccessible::StaticText), QStringList({"one", "three"}));

  // A text box's new texts: one update, from the text last told to the text now.
  edit->SetText("10");
  edit->SetText("9");
  edit->SetText("8");
  ASSERT_TRUE(QTest::qWaitFor([] { return TextUpdates().size() == 2; }, 3000));
  QTest::qWait(static_cast<int>(kInterval.count() * 2));
  const std::vector<Told> updates = TextUpdates();
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[0].inserted, "10");
  EXPECT_EQ(updates[1].removed, "10");
  EXPECT_EQ(updates[1].inserted, "8");
  EXPECT_GE(updates[1].at - updates[0].at, kInterval);
}

TEST_F(PacedNotifications, NewsAndEveryOtherNotificationFindWhatIsHeldToldBeforeThem) {
  vcl::SetAccessibleNotifyInterval(kInterval);
  element->SetAccessibleName("one");
  edit->SetText("1");
  element->SetAccessibleName("two");
  edit->SetText("2");
  status->Announce("news");
  // The same news again at once is told again, its text before it shows.
  status->Announce("news");
  std::vector<QString> order;
  for (const Told& t : told) {
    if (t.type == QAccessible::NameChanged || IsTextChange(t) ||
        t.type == QAccessible::ObjectShow) {
      order.push_back(IsTextChange(t)                     ? "text " + t.inserted
                      : t.type == QAccessible::ObjectShow ? QString("shown")
                                                          : "name " + t.name);
    }
  }
  const std::vector<QString> expected = {"name one",  "text 1", "name two",  "text 2",
                                         "name news", "shown",  "name news", "shown"};
  EXPECT_EQ(order, expected);
  // Nothing was left held.
  const std::size_t count = told.size();
  QTest::qWait(static_cast<int>(kInterval.count() * 2));
  EXPECT_EQ(told.size(), count);
}

TEST_F(PacedNotifications, AnIntervalOfZeroTellsWhatIsHeldAtOnceAndGivesTheBridgeBack) {
  vcl::SetAccessibleNotifyInterval(kInterval);
  element->SetAccessibleName("one");
  element->SetAccessibleName("two");
  vcl::SetAccessibleNotifyInterval(0ms);
  EXPECT_EQ(NamesTold(QAccessible::StaticText), QStringList({"one", "two"}));
  element->SetAccessibleName("three");
  EXPECT_EQ(NamesTold(QAccessible::StaticText), QStringList({"one", "two", "three"}));
  // The handler installed before stands where the bridge is again.
  const QAccessible::UpdateHandler standing = QAccessible::installUpdateHandler(nullptr);
  EXPECT_EQ(standing, &Record);
  QAccessible::installUpdateHandler(standing);
}
