// The program's WebAssembly, in the program's own script: deflated and in
// base64 (the page's build puts it in place of the capitals below), so the one
// file stays one and a scenario worker, made from this same script, has
// it too. It is inflated and compiled as it streams, off the main thread
// where the browser can, and never by a synchronous compile.
Module.instantiateWasm = function (imports, receive) {
  fetch('data:application/octet-stream;base64,KELVO_PROGRAM_WASM').then(function (response) {
    var inflated = response.body.pipeThrough(new DecompressionStream('deflate-raw'));
    return WebAssembly.instantiateStreaming(new Response(inflated, { headers: { 'Content-Type': 'application/wasm' } }),
      imports);
  }).then(function (made) {
    receive(made.instance, made.module);
  }, function (reason) {
    abort('the program could not be compiled: ' + reason);
  });
  return {};
};
