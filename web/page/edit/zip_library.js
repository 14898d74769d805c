// The zip library's part the packs use, bundled by itself (cmake/web.cmake)
// and held in the page deflated (#zip-library): the page's script loads it
// on the first pack exported or opened, not at every start-up. Its core
// without codecs of its own: the browser's (De)CompressionStream deflates
// and inflates.
export { ZipReader, ZipWriter, Uint8ArrayReader, Uint8ArrayWriter, configure } from '@zip.js/zip.js/lib/zip-core-custom.js';
