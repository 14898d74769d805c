// node plugin_imports.js PLUGIN.wasm OUT [SYMBOL...]
// Writes, one a line, the symbols the plugin's side module imports and the
// ones named, so that a main module keeps and exports exactly those
// (-sMAIN_MODULE=2 keeps only what it is told to). The linker's own
// imports are left out.
'use strict';
const fs = require('fs');

const [pluginFile, out, ...named] = process.argv.slice(2);
const linkerOwn = new Set(['memory', '__indirect_function_table', '__memory_base', '__table_base',
  '__stack_pointer']);
const names = new Set(named);
const wasm = new WebAssembly.Module(fs.readFileSync(pluginFile));
const own = new Set(WebAssembly.Module.exports(wasm).map((entry) => entry.name));
for (const entry of WebAssembly.Module.imports(wasm)) {
  // Exception glue made at load time for each signature.
  if (linkerOwn.has(entry.name) || entry.name.startsWith('invoke_')) continue;
  // What the module defines itself (library code inlined into it) it may
  // import too, but the loader finds it in the module.
  if (own.has(entry.name)) continue;
  names.add('_' + entry.name);
}
fs.writeFileSync(out, [...names].sort().join('\n') + '\n');
