// Starts Vebra in the page, or says in plain words why it cannot run here.
(function () {
  "use strict";
  // The page's texts in the language the link fixes (?lang=, for a class whose browsers are in
  // another language), else in the browser's first, where Vebra has it (Russian), else in
  // English. The translations are the program's own (vebra_ru.ts, context "Page"); the build puts
  // them before this script as vebraPageTranslations.
  const asked = (new URLSearchParams(location.search).get("lang") || "").match(/^[a-z]{2,3}(-[a-z0-9]{2,8})*$/i)?.[0];
  const language = asked || (navigator.languages && navigator.languages[0]) || navigator.language || "";
  const russian = /^ru\b/i.test(language);
  const translated = (russian && typeof vebraPageTranslations === "object" &&
                      vebraPageTranslations.ru) || {};
  function qsTranslate(context, text) {
    return translated[text] || text;
  }
  const texts = {
    loading: qsTranslate("Page", "Loading Vebra…"),
    starting: qsTranslate("Page", "Starting…"),
    file: qsTranslate("Page", "This page must be opened from a web server: browsers do not run " +
          "WebAssembly from a file (file://). Put this folder on any web server; to try it on " +
          "this computer, run <code>python3 -m http.server --bind 127.0.0.1</code> in it and " +
          "open <code>http://127.0.0.1:8000/</code>."),
    noWasm: qsTranslate("Page", "This browser does not run WebAssembly (or it is turned off), " +
            "so Vebra cannot run here. Open the page in a recent Chrome, Firefox, Edge or Safari."),
    failed: qsTranslate("Page", "Vebra could not be loaded: "),
    ended: qsTranslate("Page", "Vebra has ended. Reload the page to start it again."),
    licenses: qsTranslate("Page", "Licences"),
    title: qsTranslate("Page", "Vebra: data exchange through an 8255 PPI"),
  };
  document.documentElement.lang = russian ? "ru" : "en";
  document.getElementById("licenses").textContent = texts.licenses;
  document.getElementById("screen").setAttribute("aria-label", texts.title);
  // In another page's frame the page is exactly the window: the licences' line is out of sight
  // until the keyboard reaches it.
  if (window.self !== window.top) document.documentElement.classList.add("embedded");

  const status = document.getElementById("status");
  const canvas = document.getElementById("screen");
  // The line in place of the window, and where the page stands (body's data-vebra: loading,
  // running, refused where Vebra cannot run here, failed, ended), for scripts that drive the page.
  function show(html, state) {
    status.innerHTML = html;
    status.className = state == "loading" ? "" : "problem";
    status.hidden = false;
    canvas.hidden = true;
    document.body.dataset.vebra = state;
  }

  // Tab in the window leaves it for the lesson's own controls after it, and Shift+Tab from them
  // comes back, as a screen reader follows: the browser moves the focus, and Qt, which would move
  // a focus of its own inside the canvas that no screen reader hears, never gets the key.
  window.addEventListener("keydown", function (event) {
    if (event.key === "Tab" && event.target === canvas && !event.ctrlKey && !event.altKey &&
        !event.metaKey) {
      event.stopImmediatePropagation();
    }
  }, true);
  // The window at its designed size where the viewport holds it; where the viewport is smaller
  // (a laptop's short screen, a phone), the whole window scaled down to fit it. Qt draws it at the
  // device's pixels of the smaller box (the canvas's data-qt-scale), never a bitmap stretched by
  // the browser. Fitted before Qt's own handler of the same resize reads the canvas.
  const WIDTH = 917, HEIGHT = 626;  // the window's designed size, the canvas's in index.html
  function fit() {
    const viewport = document.documentElement;
    const box = document.getElementById("vebra");
    // The viewport measured without the window in it: a phone's browser widens its viewport for
    // content wider than the screen, and would report that.
    box.style.width = canvas.style.width = canvas.style.height = box.style.minHeight = "0px";
    const scale = Math.min(1, viewport.clientWidth / WIDTH, window.innerHeight / HEIGHT);
    if (scale < 1) {
      canvas.dataset.qtScale = String(scale);
      box.style.width = canvas.style.width = WIDTH * scale + "px";
      canvas.style.height = HEIGHT * scale + "px";
      box.style.minHeight = HEIGHT * scale + "px";
    } else {
      delete canvas.dataset.qtScale;
      box.style.width = box.style.minHeight = canvas.style.width = canvas.style.height = "";
    }
  }
  fit();
  window.addEventListener("resize", fit);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", fit);

  if (location.protocol === "file:") return show(texts.file, "refused");
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function")
    return show(texts.noWasm, "refused");

  // Qt's loader asks for the program's files itself; the download the page's head began
  // (vebraEarly) is its answer, once, so that the program comes in a single request.
  const early = window.vebraEarly || {};
  const plainFetch = window.fetch;
  window.fetch = function (resource, options) {
    if (typeof resource === "string" && options === undefined && early[resource]) {
      const started = early[resource];
      delete early[resource];
      return started;
    }
    return plainFetch.apply(this, arguments);
  };

  show(texts.loading, "loading");
  const loader = QtLoader({
    canvasElements: [canvas],
    // The program's locale, which it takes its texts' language from: the one asked for, else
    // the browser's (as the runtime derives it by default).
    environment: asked ? { LANG: asked.replace("-", "_") + ".UTF-8" } : {},
    showLoader: function (state) {
      show(state === "Compiling" ? texts.starting : texts.loading, "loading");
    },
    showError: function (error) {
      const line = document.createElement("span");
      line.textContent = texts.failed + error;
      show(line.outerHTML, "failed");
    },
    showExit: function () { show(texts.ended, loader.crashed ? "failed" : "ended"); },
    showCanvas: function () {
      status.hidden = true;
      canvas.hidden = false;
      // The keys reach the window at once, as on the desktop: Space presses Start.
      canvas.focus();
      document.body.dataset.vebra = "running";
    },
  });
  loader.loadEmscriptenModule("vebra");
  // Offline once visited, where the browser allows a service worker (HTTPS and localhost); where
  // it refuses one (plain HTTP, some frames of other sites' pages) the page works as before.
  if ("serviceWorker" in navigator && window.isSecureContext)
    navigator.serviceWorker.register("sw.js").catch(function () {});
})();
