// The lesson's section of the page (#lesson): what the program calls to fill it and keep it up to
// date, linked into vebra.js as an Emscripten JavaScript library (--js-library), so that each
// function is the C function of the same name that page_presenter_dom.cpp declares. Texts arrive
// as UTF-8 C strings. The section holds a heading, the list of signals, the counts, the run's
// state, Start, Stop, the slider and the live region of announcements; the controls call back into
// the program (vebra_page_start, vebra_page_stop, vebra_page_pace), and so does a screen reader's
// reading of the counts (vebra_page_counts_read).
mergeInto(LibraryManager.library, {
  // Fills the section #lesson (made at the end of the page if the page has none) with its
  // elements, empty until the calls below name them.
  page_open: function (title, signalsLabel) {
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
    // Each announcement is a new line of the log (page_announce); the last few stay to be read
    // again.
    var said = document.createElement("div");
    said.id = "lesson-announcements";
    said.setAttribute("role", "log");
    said.setAttribute("aria-live", "polite");
    lesson.append(heading, signals, counts, run, start, stop, pace, said);
    lesson.hidden = false;
    // A screen reader's browse mode moves the page's selection with its reading point (Orca's
    // does in Chromium and in Firefox). Its coming to the counts is the listener hearing them
    // there: the program does not announce them again until they change. Only its coming: counts
    // that change under a reading point resting on them are not heard, and stay news (Firefox
    // reports such a change as a new selection in the counts).
    var countsReached = false;
    document.addEventListener("selectionchange", function () {
      var at = document.getSelection().focusNode;
      var reached = !!at && counts.contains(at);
      if (reached && !countsReached) Module["_vebra_page_counts_read"]();
      countsReached = reached;
    });
  },

  // Names control `id` (a button or the slider) and says what it does.
  page_name: function (id, name, description) {
    var control = document.getElementById(UTF8ToString(id));
    var text = UTF8ToString(name);
    if (control.tagName == "BUTTON") control.textContent = text;
    else control.setAttribute("aria-label", text);
    control.setAttribute("aria-description", UTF8ToString(description));
  },

  // Adds the next signal to the list: its name as the diagram writes it ("STB(b)") and what it
  // does, said of its own item. Its text comes with page_signal.
  page_add_signal: function (name, description) {
    var item = document.createElement("li");
    item.dataset.signal = UTF8ToString(name);
    item.setAttribute("aria-description", UTF8ToString(description));
    document.getElementById("lesson-signals").appendChild(item);
  },

  // Signal `index` of the list: `text` says whether it is lit ("KB on"). Only what changed is
  // touched, so that a screen reader hears of no change that did not happen.
  page_signal: function (index, text, lit) {
    var item = document.getElementById("lesson-signals").children[index];
    var words = UTF8ToString(text);
    if (item.textContent != words) item.textContent = words;
    var state = lit ? "true" : "false";
    if (item.dataset.lit != state) item.dataset.lit = state;
  },

  // What element `id` (the counts, the run's state) is.
  page_describe: function (id, description) {
    document.getElementById(UTF8ToString(id))
        .setAttribute("aria-description", UTF8ToString(description));
  },

  // The text of element `id` (the counts, the run's state).
  page_text: function (id, text) {
    var element = document.getElementById(UTF8ToString(id));
    var words = UTF8ToString(text);
    if (element.textContent != words) element.textContent = words;
  },

  page_pace: function (minimum, maximum, position) {
    var pace = document.getElementById("lesson-pace");
    pace.min = String(minimum);
    pace.max = String(maximum);
    if (Number(pace.value) != position) pace.value = String(position);
  },

  // What the keys act on while the window has the keyboard focus, said of the window itself (its
  // canvas), so that a listener hears it when the focus comes to the window.
  page_window_focus: function (description) {
    var canvas = document.getElementById("screen") || document.querySelector("canvas");
    if (canvas) canvas.setAttribute("aria-description", UTF8ToString(description));
  },

  // A new line of the log, which keeps the last five. A screen reader passes over a line that
  // reads as the one before (Orca over Chromium takes it for the same notification twice): such
  // a line ends in a no-break space, which is not heard, so that every announcement is spoken.
  page_announce: function (text) {
    var said = document.getElementById("lesson-announcements");
    var line = document.createElement("p");
    var words = UTF8ToString(text);
    var last = said.lastElementChild;
    line.textContent = last && last.textContent == words ? words + "\u00a0" : words;
    said.appendChild(line);
    while (said.children.length > 5) said.firstElementChild.remove();
  },
});
