// Kelvo Studio's scenario worker. This is the first part of the program's
// own script (emscripten's --pre-js), so the page's one program script is
// the worker's script too and the page holds the program only once:
// window.kelvo.runScenario starts a worker from it for each run
// (web/page/program/module.js). In such a worker it runs the one
// scenario the page sends, in the worker's own instance of the program,
// and posts to the page its trace as it comes, its progress now and then,
// and its end: {done, progress, snapshot, error}. Sent {fit: {settings,
// screens, keep}} instead, it runs the fit (studioFit) and posts each
// {fitProgress} and then {done, fitted, layout, refusal}. Sent {check:
// bytes}, it runs the checker on those settings and posts {done, report,
// error}, the report as the checker's JSON.
if (typeof document == 'undefined') {
  (function () {
    // The page hears of progress at most this often, in milliseconds.
    var progressEvery = 50;
    var latin1 = new TextDecoder('latin1');
    var scenario = null;
    var fit = null;
    var checked = null;
    var initialized = false;
    var started = false;
    var progress = null;
    var toldAt = -Infinity;
    var ended = false;

    function end(snapshot, error) {
      if (ended) return;
      ended = true;
      var message = { done: true, progress: progress, snapshot: snapshot, error: error };
      postMessage(message, { transfer: snapshot ? [snapshot.buffer] : [] });
    }

    // What a failure of the program itself says: a C++ exception that got
    // out is only a number to the script.
    function stopped(reason) {
      var what = typeof reason == 'number' ? 'an unexpected C++ exception'
        : String(reason && reason.message ? reason.message : reason);
      return 'the simulator stopped: ' + what;
    }

    function resultBytes() {
      var at = Module._studioResult();
      return Module.HEAPU8.slice(at, at + Module._studioResultSize());
    }

    // The bytes copied into the program's memory; the caller frees them.
    function bytesAt(bytes) {
      var at = Module._malloc(Math.max(bytes.length, 1));
      Module.HEAPU8.set(bytes, at);
      return at;
    }

    function textAt(text) {
      return bytesAt(new TextEncoder().encode(text + '\0'));
    }

    // The fitted file's bytes and the 26 coordinates the plugin read from
    // it, or the refusal's JSON text.
    function runFit() {
      var settings = fit.settings;
      var at = settings ? bytesAt(settings) : 0;
      var screens = textAt(fit.screens);
      var keep = textAt(fit.keep);
      var taken = Module._studioFit(at, settings ? settings.length : 0, screens, keep);
      [at, screens, keep].forEach(function (p) { if (p) Module._free(p); });
      var bytes = resultBytes();
      if (!taken) {
        endFit(null, null, latin1.decode(bytes));
        return;
      }
      Module._studioFittedLayout();
      endFit(bytes, latin1.decode(resultBytes()).trim().split(' ').map(Number), null);
    }

    function endFit(fitted, layout, refusal) {
      if (ended) return;
      ended = true;
      postMessage({ done: true, fitted: fitted, layout: layout, refusal: refusal }, { transfer: fitted ? [fitted.buffer] : [] });
    }

    function fitFailed(reason) {
      endFit(null, null, JSON.stringify({ reason: 'failed', text: stopped(reason) }));
    }

    function endCheck(report, error) {
      if (ended) return;
      ended = true;
      postMessage({ done: true, report: report, error: error });
    }

    function check() {
      var at = bytesAt(checked);
      var ran = Module._studioCheckSettings(at, checked.length);
      Module._free(at);
      var text = latin1.decode(resultBytes());
      endCheck(ran ? text : null, ran ? null : text);
    }

    function run() {
      if (started || (scenario === null && fit === null && checked === null) || !initialized) return;
      started = true;
      if (checked !== null) {
        try {
          check();
        } catch (reason) {
          endCheck(null, stopped(reason));
        }
        return;
      }
      if (fit !== null) {
        try {
          runFit();
        } catch (reason) {
          fitFailed(reason);
        }
        return;
      }
      try {
        var at = bytesAt(scenario);
        Module._studioRunScenario(at, scenario.length);
        Module._free(at);
        Module._studioScenarioPng();
        var png = resultBytes();
        Module._studioScenarioError();
        var error = latin1.decode(resultBytes());
        end(png.length ? png : null, error || null);
      } catch (reason) {
        end(null, stopped(reason));
      }
    }

    Module.scenarioTrace = function (bytes) {
      postMessage({ trace: latin1.decode(bytes) });
    };
    Module.scenarioProgress = function (now) {
      progress = now;
      var time = performance.now();
      if (time - toldAt < progressEvery) return;
      toldAt = time;
      postMessage({ progress: now });
    };
    Module.fitProgress = function (now) {
      postMessage({ fitProgress: now });
    };
    Module.onAbort = function (what) {
      if (fit !== null) fitFailed(what);
      else if (checked !== null) endCheck(null, stopped(what));
      else end(null, stopped(what));
    };
    Module.onRuntimeInitialized = function () {
      initialized = true;
      run();
    };
    self.onmessage = function (event) {
      if (event.data.fit) fit = event.data.fit;
      else if (event.data.check) checked = new Uint8Array(event.data.check);
      else scenario = new Uint8Array(event.data);
      run();
    };
  })();
}
