// What the page's script finds around it, for the type checker only
// (web/tsconfig.json): emscripten's Module once the runtime is up, the
// page's elements by id, and window.kelvo.

// The functions web/studio_exports.cpp keeps, with emscripten's own.
// Pointers are byte offsets into HEAPU8.
interface StudioModule {
  onRuntimeInitialized(): void;
  print(text: string): void;
  printErr(text: string): void;
  // The program's script element, which scenario workers start from, and
  // what a worker's instance calls back (web/studio_worker.js).
  programScript: HTMLOrSVGScriptElement | null;
  scenarioTrace?(bytes: Uint8Array): void;
  scenarioProgress?(now: object): void;
  onAbort?(what: unknown): void;
  // Without threads the heap is a plain ArrayBuffer.
  HEAPU8: Uint8Array<ArrayBuffer>;
  _malloc(size: number): number;
  _free(pointer: number): void;
  _studioResult(): number;
  _studioResultSize(): number;
  _studioBegin(): number;
  _studioStep(words: number, size: number): number;
  _studioLayIcons(): number;
  _studioTakeTrace(): void;
  _studioChatCount(): number;
  _studioChat(): void;
  _studioFramePixels(): number;
  _studioFrameWidth(): number;
  _studioFrameHeight(): number;
  _studioLayout(): void;
  _studioSetLayoutEntry(index: number, value: number): number;
  _studioSaveSettings(): void;
  _studioReadGameFile(path: number): number;
  _studioPresentedPng(): void;
  _studioFrameChange(): void;
  _studioRunScenario(text: number, size: number): void;
  _studioScenarioPng(): void;
  _studioScenarioError(): void;
  _studioTables(): void;
  _studioGameValues(): void;
  // The result: StudioLimits as JSON.
  _studioLimits(): void;
  _studioShareCode(): number;
  _studioReadShareCode(text: number, size: number): number;
  _studioSetBackdrop(bytes: number, size: number): number;
  _studioCheckPicture(bytes: number, size: number, use: number): number;
  _studioCheckPictureHead(bytes: number, size: number, use: number): number;
  _studioElementBoxes(width: number, height: number, state: number): number;
  _studioCheck(screens: number): number;
}

// What every build takes at most (sim/limits.h): sides in pixels, files in
// bytes, pictures by the size their header declares.
interface StudioLimits {
  screenSide: number;
  scenarioBytes: number;
  settingsBytes: number;
  iconBytes: number;
  iconFolderBytes: number;
  backgroundBytes: number;
  iconSide: number;
  backgroundPixels: number;
  checkScreens: number;
}

// The elements of studio.html that the script uses as more than an
// HTMLElement, each of its kind.
interface StudioElements {
  'resolution': HTMLSelectElement;
  'language': HTMLSelectElement;
  'custom-width': HTMLInputElement;
  'custom-height': HTMLInputElement;
  'actual-size': HTMLInputElement;
  'settings-file': HTMLInputElement;
  'icon-files': HTMLInputElement;
  'undo': HTMLButtonElement;
  'redo': HTMLButtonElement;
  'screen': HTMLCanvasElement;
  'chat-input': HTMLInputElement;
  'layout-table': HTMLTableElement;
  'trace-panel': HTMLDetailsElement;
  'icons-panel': HTMLDetailsElement;
  'keys-help': HTMLDialogElement;
  'ask': HTMLDialogElement;
  'hud-zoom': HTMLInputElement;
  'backdrop-file': HTMLInputElement;
  'remove-backdrop': HTMLButtonElement;
  'paste-code': HTMLDialogElement;
  'paste-text': HTMLTextAreaElement;
  'copy-shared': HTMLDialogElement;
  'copy-text': HTMLTextAreaElement;
  'findings-list': HTMLSelectElement;
  'mend': HTMLButtonElement;
  'sheet': HTMLDialogElement;
  'open-sheet': HTMLButtonElement;
  'move-pairs': HTMLInputElement;
  'snap': HTMLInputElement;
}

// $(id): the element with that id, of its kind where StudioElements names it.
interface ElementById {
  <K extends keyof StudioElements>(id: K): StudioElements[K];
  (id: string): HTMLElement;
}

interface Window {
  // The page's interface for scripts and tests (studio.js).
  kelvo: { [name: string]: unknown; startupMs: number | null };
}
