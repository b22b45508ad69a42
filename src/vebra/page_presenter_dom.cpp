// page_presenter.h in the browser. Qt draws the window into one canvas, which a screen reader
// cannot look into, and Qt 6.4 brings no accessibility bridge for the page. So the page carries the
// lesson's accessible side as elements of its own, in the section #lesson: what the form's
// narrator shows and announces, the same texts a desktop screen reader gets, and Start, Stop and
// the slider as a button, a button and a range input. The section is hidden from sight until it
// holds the keyboard focus; a screen reader reads it in its place after the window.
#include <emscripten.h>

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QWidget>

#include "narration.h"
#include "page_presenter.h"
#include "unit1.h"
#include "vcl/accessible.h"
#include "vcl/comctrls.h"
#include "vcl/stdctrls.h"

namespace {

// The translation context of the page's own texts.
struct Page {
  Q_DECLARE_TR_FUNCTIONS(Page)
};

// The functions that fill the section and keep it up to date, in JavaScript:
// packaging/web/lesson.js, linked in as an Emscripten library. Texts are UTF-8.
extern "C" {
void page_open(const char* title, const char* signalsLabel);
void page_name(const char* id, const char* name, const char* description);
void page_add_signal(const char* name, const char* description);
void page_signal(int index, const char* text, int lit);
void page_describe(const char* id, const char* description);
void page_text(const char* id, const char* text);
void page_pace(int minimum, int maximum, int position);
void page_window_focus(const char* description);
void page_announce(const char* text);
}

QByteArray Utf8(const QString& text) { return text.toUtf8(); }

void NameControl(const char* id, const vcl::TWinControl& control) {
  page_name(id, Utf8(control.Widget()->accessibleName()).constData(),
            Utf8(control.Widget()->accessibleDescription()).constData());
}

// Brings the page's elements up to date with what the narrator shows and with the slider.
void ShowLesson(const TForm1& form) {
  const TNarrator& narrator = *form.Narrator;
  for (int group = sgReady; group <= sgAckA; ++group) {
    const auto signal = static_cast<TSignalGroup>(group);
    page_signal(group, Utf8(narrator.SignalText(signal)).constData(),
                narrator.Shown().lit[static_cast<std::size_t>(group)]);
  }
  page_text("lesson-counts", Utf8(narrator.CountsText()).constData());
  page_text("lesson-run", Utf8(TNarrator::RunStateText(narrator.Shown().run)).constData());
  page_pace(form.TrackBar1->Min(), form.TrackBar1->Max(), form.TrackBar1->Position());
}

// Says of the window what the keys act on there: the control that has the window's focus, which
// only the mouse moves (Tab leaves the window for the page's own controls).
void DescribeWindowFocus(const QWidget* focused) {
  const QString name = focused ? focused->accessibleName() : QString();
  const QString text =
      name.isEmpty()
          ? Page::tr("Tab leads to the lesson's controls.")
          : Page::tr("The keys act on %1 in the window. Tab leads to the lesson's controls.")
                .arg(name);
  page_window_focus(Utf8(text).constData());
}

TForm1* g_form = nullptr;

}  // namespace

// What the page's controls do: what the window's do, through the form's own handlers.
extern "C" {
EMSCRIPTEN_KEEPALIVE void vebra_page_start() {
  if (g_form) g_form->Button1Click(g_form->Button1);
}
EMSCRIPTEN_KEEPALIVE void vebra_page_stop() {
  if (g_form) g_form->Button2Click(g_form->Button2);
}
// The slider's new position; the slider raises its change, and so the form's handler.
EMSCRIPTEN_KEEPALIVE void vebra_page_pace(int position) {
  if (g_form) g_form->TrackBar1->SetPosition(position);
}
// A screen reader read the page's counts: they are not announced again until they change.
EMSCRIPTEN_KEEPALIVE void vebra_page_counts_read() {
  if (g_form) g_form->Narrator->CountsRead();
}
}

void PresentInPage(TForm1& form) {
  g_form = &form;
  page_open(Utf8(Page::tr("The lesson, for screen readers")).constData(),
            Utf8(Page::tr("Signals")).constData());
  NameControl("lesson-start", *form.Button1);
  NameControl("lesson-stop", *form.Button2);
  NameControl("lesson-pace", *form.TrackBar1);
  page_describe("lesson-counts",
                Utf8(form.Narrator->CountsElement()->AccessibleDescription()).constData());
  page_describe("lesson-run",
                Utf8(form.Narrator->RunStateElement()->AccessibleDescription()).constData());
  for (int group = sgReady; group <= sgAckA; ++group) {
    const auto signal = static_cast<TSignalGroup>(group);
    page_add_signal(Utf8(TNarrator::SignalName(signal)).constData(),
                    Utf8(form.Narrator->SignalDescription(signal)).constData());
  }
  ShowLesson(form);
  DescribeWindowFocus(QApplication::focusWidget());
  QObject::connect(qApp, &QApplication::focusChanged,
                   [](QWidget*, QWidget* focused) { DescribeWindowFocus(focused); });
  form.Narrator->SetOnShown([&form] { ShowLesson(form); });
  form.Narrator->SetOnAnnounce([](const QString& text) { page_announce(Utf8(text).constData()); });
}
