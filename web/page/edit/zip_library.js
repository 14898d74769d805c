// The zip library's part the packs use, bundled by itself (cmake/web.cmake)
// and held in the page as text (#zip-library): the page's script loads it
// on the first pack exported or opened, not at every start-up.
export { ZipReader, ZipWriter, Uint8ArrayReader, Uint8ArrayWriter, configure } from '@zip.js/zip.js/lib/zip-core-native.js';
