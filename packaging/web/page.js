// Starts Vebra in the page, or says in plain words why it cannot run here.
"use strict";
(function () {
  const russian = /^ru\b/i.test((navigator.languages && navigator.languages[0]) || navigator.language || "");
  const texts = russian ? {
    loading: "Загрузка Vebra…",
    starting: "Запуск…",
    file: "Эту страницу нужно открывать с веб-сервера: из файла (file://) браузер не запускает " +
          "WebAssembly. Выложите эту папку на любой веб-сервер, а чтобы попробовать на этом " +
          "компьютере, выполните в ней <code>python3 -m http.server --bind 127.0.0.1</code> и откройте " +
          "<code>http://127.0.0.1:8000/</code>.",
    noWasm: "Этот браузер не поддерживает WebAssembly (или она отключена), поэтому Vebra здесь " +
            "не работает. Откройте страницу в свежей версии Chrome, Firefox, Edge или Safari.",
    noWebGL: "В этом браузере недоступен WebGL (он отключён или видеокарта не поддерживается), " +
             "поэтому Vebra здесь не работает. Включите аппаратное ускорение или откройте " +
             "страницу в другом браузере.",
    failed: "Vebra не удалось загрузить: ",
    ended: "Vebra завершила работу. Обновите страницу, чтобы начать заново.",
    licenses: "Лицензии",
    title: "Vebra: обмен данными через ППИ 8255",
  } : {
    loading: "Loading Vebra…",
    starting: "Starting…",
    file: "This page must be opened from a web server: browsers do not run WebAssembly from a " +
          "file (file://). Put this folder on any web server; to try it on this computer, run " +
          "<code>python3 -m http.server --bind 127.0.0.1</code> in it and open <code>http://127.0.0.1:8000/</code>.",
    noWasm: "This browser does not run WebAssembly (or it is turned off), so Vebra cannot run " +
            "here. Open the page in a recent Chrome, Firefox, Edge or Safari.",
    noWebGL: "WebGL is not available in this browser (it is turned off, or the graphics card is " +
             "not supported), so Vebra cannot run here. Turn on hardware acceleration, or open " +
             "the page in another browser.",
    failed: "Vebra could not be loaded: ",
    ended: "Vebra has ended. Reload the page to start it again.",
    licenses: "Licences",
    title: "Vebra: data exchange through an 8255 PPI",
  };
  document.documentElement.lang = russian ? "ru" : "en";
  document.getElementById("licenses").textContent = texts.licenses;
  document.getElementById("screen").setAttribute("aria-label", texts.title);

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
  function webGL() {
    try {
      const probe = document.createElement("canvas");
      return !!(window.WebGLRenderingContext && probe.getContext("webgl"));
    } catch (e) {
      return false;
    }
  }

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
  if (!webGL()) return show(texts.noWebGL, "refused");

  show(texts.loading, "loading");
  const loader = QtLoader({
    canvasElements: [canvas],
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
})();
