// The page's types, for the type checker only (web/tsconfig.json): what
// the program exports, the page's elements by id, window.kelvo, and the
// store's state.

// The functions web/studio_exports.cpp keeps, with emscripten's own.
// Pointers are byte offsets into HEAPU8.
interface StudioModule {
  onRuntimeInitialized(): void;
  print(text: string): void;
  printErr(text: string): void;
  // The program's script's URL, which scenario workers start from, and
  // what a worker's instance calls back (web/studio_worker.js).
  programUrl: string;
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
  _studioMakePlaceholderIcon(): number;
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
  // The result: the elements, the layout canvas, the scale factors and the
  // files' paths as JSON.
  _studioLayoutModel(): void;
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

// Bytes in a buffer of their own, as the page hands them to Blobs.
type Bytes = Uint8Array<ArrayBuffer>;

// One value of the scenario language's `set` table.
interface SetEntry {
  name: string;
  parser: string;
  low: number;
  high: number;
  builtIn: string;
  meaning: string;
}

interface LayoutEntryInfo {
  section: string;
  key: string;
  builtIn: number;
}

// An element of the HUD by its settings name without X and Y, and the
// layout entries of its anchor.
interface ElementAnchor {
  key: string;
  x: number;
  y: number;
}

// The game state by `set` names, each as the words a scenario writes (null:
// no player name).
type GameRecord = Record<string, string | null>;

interface Backdrop {
  name: string;
  bytes: Bytes;
}

// The designer's work: what is kept between visits.
interface Work {
  layout: number[];
  showTime: boolean;
  game: GameRecord;
  screen: number[];
  icons: Map<string, Bytes>;
  backdrop: Backdrop | null;
  // The kelvo.ini the next game starts from.
  settings: Bytes;
  // The layout of the last kelvo.ini opened or saved.
  saved: number[];
}

// What one Undo takes back.
interface WorkStep {
  layout: number[];
  showTime: boolean;
  game: GameRecord;
  icons: Map<string, Bytes>;
  backdrop: Backdrop | null;
}

interface UndoHistory<T> {
  past: T[];
  future: T[];
}

// An element picked up from the keyboard, and the layout from before.
interface Carried {
  index: number;
  layout: number[];
}

interface Drag {
  index: number;
  px: number;
  py: number;
  added: boolean;
  moved: boolean;
  start: import('./edit/snap.js').SnapStart;
}

// How the designer looks at the work and what is chosen.
interface View {
  zoom: 'fit' | 'actual' | 'hud';
  snap: boolean;
  pairs: boolean;
  selection: number[];
  // The chosen element, one of the selection, or -1.
  chosen: number;
  hovered: number;
  carried: Carried | null;
  drag: Drag | null;
  // The guides a move took, per axis, and the layout they were taken for.
  guides: (number | null)[];
  guidesLayout: number[];
  // What the arrow keys do on the picture: choose in the list (the focus
  // came by the keyboard) or nudge (it came by a press on the picture).
  pictureKeys: 'list' | 'nudge';
  // Whether the picture has the keys.
  pictureFocused: boolean;
  language: import('./texts/language.js').Language;
  // The panels (details) open, by id.
  panels: Record<string, boolean>;
  // The finding outlined on the picture, or -1.
  finding: number;
  // What the live region last said to screen readers.
  announcement: string;
}

interface Message {
  text: string;
  error: boolean;
}

interface SetAside {
  key: string;
  text: string;
}

// What this visit's game and page hold beside the work.
interface Session {
  started: boolean;
  moveMode: boolean;
  hudDrawn: boolean;
  shutDown: boolean;
  // Icon file -> whether the game's last load of it worked.
  textureLoads: Map<string, boolean>;
  // The host's answers to chat lines no command took, after which chat line.
  chatAnswers: { after: number, line: string }[];
  message: Message | null;
  // Kept parts the page could not use, not said yet.
  setAside: SetAside[];
  // Whether changes go to the browser's storage.
  keeping: boolean;
  storageRefused: boolean;
  backdropKept: boolean;
  // The placeholders the first game folder held, to put back.
  placeholders: Map<string, Bytes>;
  // Where the pointer was last over the picture, with the canvas's size then.
  lastPointer: { px: number, py: number, width: number, height: number } | null;
  // The checker's last report and what it was made from.
  report: CheckReport | null;
  reportKey: string;
  reportFailed: string;
  // The games started in this visit: a new game's chat starts empty.
  gamesStarted: number;
  // The session's whole trace, as the host wrote it, in the pieces each
  // frame added: its last 64 MB.
  trace: { pieces: Bytes[], bytes: number };
}

interface State {
  work: Work;
  history: UndoHistory<WorkStep>;
  view: View;
  session: Session;
}

interface CheckBox {
  x: number;
  y: number;
  width: number;
  height: number;
}

interface Finding {
  text: string;
  kind: string;
  fault: boolean;
  state: string;
  screen: { name: string, width: number, height: number };
  elements: string[];
  boxes: CheckBox[];
  area: CheckBox | null;
  past: Record<string, number>;
}

interface CheckReport {
  findings: Finding[];
  screens: { name: string, width: number, height: number }[];
  states: string[];
  cleanFrom: { name: string } | null;
  faults: number;
  notes: number;
}

// A picture refused, as the picture exports give it (picture/picture_refusal.h).
interface PictureRefusalJson {
  reason: string;
  bytes?: number;
  width?: number;
  height?: number;
  kind?: string;
}
