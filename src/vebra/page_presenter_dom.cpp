// page_presenter.h in the browser. Qt draws the window into one canvas, which a screen reader
// cannot look into, and Qt 6.4 brings no accessibility bridge for the page. So the page carries the
// lesson's accessible side as elements of its own, in the section #lesson: what the form's
// narrator shows and announces, the same texts a desktop screen reader gets, and Start, Stop and
// the slider as a button, a button and a range input. The section is hidden from sight until it
// holds the keyboard focus; a screen reader reads it in its place after the window.
#include <emscripten.h>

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

// clang-format off
// Fills the section #lesson (made at the end of the page if the page has none) with its elements:
// a heading, the list of signals, the counts, the run's state, Start, Stop, the slider and the live
// region of announcements. The controls call back into the program.
EM_JS(void, page_open, (const char* title, const char* signalsLabel), {
  var lesson = document.getElementById("lesson");
  if (!lesson) {
    lesson = document.createElement("section");
    lesson.id = "lesson";
    document.body.appendChild(lesson);
  }
  lesson.replaceChildren();
  var heading = document.createElement("h2");
  heading.id = "lesson-title";
  heading.textContent = UTF8ToString(title);
  lesson.setAttribute("aria-labelledby", heading.id);
  var signals = document.createElement("ul");
  signals.id = "lesson-signals";
  signals.setAttribute("aria-label", UTF8ToString(signalsLabel));
  var counts = document.createElement("p");
  counts.id = "lesson-counts";
  var run = document.createElement("p");
  run.id = "lesson-run";
  var start = document.createElement("button");
  start.type = "button";
  start.id = "lesson-start";
  start.addEventListener("click", function () { Module["_vebra_page_start"](); });
  var stop = document.createElement("button");
  stop.type = "button";
  stop.id = "lesson-stop";
  stop.addEventListener("click", function () { Module["_vebra_page_stop"](); });
  var pace = document.createElement("input");
  pace.type = "range";
  pace.id = "lesson-pace";
  pace.step = "1";
  pace.addEventListener("input", function () { Module["_vebra_page_pace"](Number(pace.value)); });
  // Each announcement is a new line of the log, so that a screen reader speaks it even where it
  // says what the last one said; the last few stay to be read again.
  var said = document.createElement("div");
  said.id = "lesson-announcements";
  said.setAttribute("role", "log");
  said.setAttribute("aria-live", "polite");
  lesson.append(heading, signals, counts, run, start, stop, pace, said);
  lesson.hidden = false;
});

// Names control `id` (a button or the slider) and says what it does.
EM_JS(void, page_name, (const char* id, const char* name, const char* description), {
  var control = document.getElementById(UTF8ToString(id));
  var text = UTF8ToString(name);
  if (control.tagName == "BUTTON") control.textContent = text;
  else control.setAttribute("aria-label", text);
  control.setAttribute("aria-description", UTF8ToString(description));
});

// Signal `index` of the list, `text` saying whether it is lit ("KB on").
EM_JS(void, page_signal, (int index, const char* name, const char* text, const char* description,
                          int lit), {
  var signals = document.getElementById("lesson-signals");
  var item = signals.children[index];
  if (!item) {
    item = document.createElement("li");
    item.dataset.signal = UTF8ToString(name);
    item.setAttribute("aria-description", UTF8ToString(description));
    signals.appendChild(item);
  }
  var words = UTF8ToString(text);
  if (item.textContent != words) item.textContent = words;
  var state = lit ? "true" : "false";
  if (item.dataset.lit != state) item.dataset.lit = state;
});

// What element `id` (the counts, the run's state) is.
EM_JS(void, page_describe, (const char* id, const char* description), {
  document.getElementById(UTF8ToString(id))
      .setAttribute("aria-description", UTF8ToString(description));
});

// The text of element `id` (the counts, the run's state).
EM_JS(void, page_text, (const char* id, const char* text), {
  var element = document.getElementById(UTF8ToString(id));
  var words = UTF8ToString(text);
  if (element.textContent != words) element.textContent = words;
});

EM_JS(void, page_pace, (int minimum, int maximum, int position), {
  var pace = document.getElementById("lesson-pace");
  pace.min = String(minimum);
  pace.max = String(maximum);
  if (Number(pace.value) != position) pace.value = String(position);
});

EM_JS(void, page_announce, (const char* text), {
  var said = document.getElementById("lesson-announcements");
  var line = document.createElement("p");
  line.textContent = UTF8ToString(text);
  said.appendChild(line);
  while (said.children.length > 5) said.firstElementChild.remove();
});
// clang-format on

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
    page_signal(group, Utf8(TNarrator::SignalName(signal)).constData(),
                Utf8(narrator.SignalText(signal)).constData(),
                Utf8(narrator.SignalDescription(signal)).constData(),
                narrator.Shown().lit[static_cast<std::size_t>(group)]);
  }
  page_text("lesson-counts", Utf8(narrator.CountsText()).constData());
  page_text("lesson-run", Utf8(TNarrator::RunStateText(narrator.Shown().run)).constData());
  page_pace(form.TrackBar1->Min(), form.TrackBar1->Max(), form.TrackBar1->Position());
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
  ShowLesson(form);
  form.Narrator->SetOnShown([&form] { ShowLesson(form); });
  form.Narrator->SetOnAnnounce([](const QString& text) { page_announce(Utf8(text).constData()); });
}
