// Kelvo Studio's scenario worker. This is the first part of the program's
// own script (emscripten's --pre-js), so the page's one program script is
// the worker's script too and the page holds the program only once:
// window.kelvo.runScenario starts a worker from it for each run
// (web/page/program/module.js). In such a worker it runs the one
// scenario the page sends, in the worker's own instance of the program,
// and posts to the page its trace as it comes, its progress now and then,
// and its end: {done, progress, snapshot, error}.
if (typeof document == 'undefined') {
  (function () {
    // The page hears of progress at most this often, in milliseconds.
    var progressEvery = 50;
    var latin1 = new TextDecoder('latin1');
    var scenario = null;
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

    function run() {
      if (started || scenario === null || !initialized) return;
      started = true;
      try {
        var at = Module._malloc(Math.max(scenario.length, 1));
        Module.HEAPU8.set(scenario, at);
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
    Module.onAbort = function (what) {
      end(null, stopped(what));
    };
    Module.onRuntimeInitialized = function () {
      initialized = true;
      run();
    };
    self.onmessage = function (event) {
      scenario = new Uint8Array(event.data);
      run();
    };
  })();
}
