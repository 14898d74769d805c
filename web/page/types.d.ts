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
  _studioFit(bytes: number, size: number, screens: number, keep: number): number;
  _studioFittedLayout(): void;
  // 1 with the pack's files as the result; 0 with the reason.
  _studioPackFiles(name: number, icons: number): number;
  // 1 when taken; 0 with the refusal as JSON.
  _studioCheckPackEntries(entries: number, size: number): number;
  _studioCheckPackContent(entry: number, entrySize: number, bytes: number, size: number): number;
  _studioCheckedFrame(width: number, height: number, state: number): number;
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
  fitScreens: number;
  packBytes: number;
  packEntries: number;
  packNoteBytes: number;
}

// A pack's entries (pack/pack_rules.h): the settings file's, the note's,
// and the icons' folder that each icon's name follows.
interface PackEntries {
  settings: string;
  note: string;
  icons: string;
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
  'pack-name': HTMLInputElement;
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
  'findings-list': HTMLUListElement;
  'mend': HTMLButtonElement;
  'sheet': HTMLElement;
  'open-sheet': HTMLButtonElement;
  'gallery': HTMLDialogElement;
  'gallery-screen': HTMLSelectElement;
  'open-gallery': HTMLButtonElement;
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
  // The locked elements, by their settings names without X and Y.
  locked: string[];
}

// What one Undo takes back.
interface WorkStep {
  layout: number[];
  showTime: boolean;
  game: GameRecord;
  icons: Map<string, Bytes>;
  backdrop: Backdrop | null;
  locked: string[];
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
  // The element the picture's list is on when Shift+arrow took it off the
  // chosen one, or -1.
  cursor: number;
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
  // The finding outlined on the picture, or -1, among the listed screens'
  // findings and then the edited screen's.
  finding: number;
  // The sheet: whether it is open, the checker's state its pictures show
  // ('': the first) and the screen whose picture is enlarged ('': none).
  sheet: { open: boolean, state: string, chosen: string };
  // What the live region last said to screen readers.
  announcement: string;
  // The screens the fit fits to.
  fitScope: FitScope;
  // The screen the gallery draws its layouts at; null: the listed one nearest the work's.
  galleryScreen: number[] | null;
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
  // The checker's last report at the listed screens and at the screen
  // being edited when that is none of them, and what they were made from.
  report: CheckReport | null;
  reportKey: string;
  reportFailed: string;
  editedReport: CheckReport | null;
  listedKey: string;
  // The games started in this visit: a new game's chat starts empty.
  gamesStarted: number;
  // The session's whole trace, as the host wrote it, in the pieces each
  // frame added: its last 64 MB.
  trace: { pieces: Bytes[], bytes: number };
  // The page's fit, running or ended, until it is taken or discarded.
  fit: FitRun | null;
  // The gallery's pictures drawn in this visit, by layout file and screen.
  galleryPictures: Map<string, GalleryPicture>;
  // Where the checker finds each gallery layout clean, by file.
  galleryChecks: Map<string, GalleryCheck>;
}

// The listed screens at which the checker finds a layout clean, of how
// many, or why it could not run.
interface GalleryCheck {
  clean: string[];
  all: number;
  error: string;
}

// A gallery picture as a PNG's address and the box of its HUD's pixels,
// or why it could not be drawn.
interface GalleryPicture {
  url: string;
  error: string;
  region: CheckBox | null;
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

// A problem: the findings of one kind and the same elements and edges,
// across the screens and states where the checker found them.
interface FindingGroup {
  kind: string;
  fault: boolean;
  elements: string[];
  edges: string[];
  runs: string[][];
  states: string[];
  members: number[];
}

interface CheckReport {
  findings: Finding[];
  groups: FindingGroup[];
  screens: { name: string, width: number, height: number }[];
  states: string[];
  cleanFrom: { name: string } | null;
  faults: number;
  notes: number;
}

type FitScope = 'listed' | 'here';

// A fit's refusal as studioFit gives it (docs/check.md).
interface FitMember {
  element: string;
  kept: boolean;
  state: string | null;
}

interface FitRefusal {
  reason: string;
  axis?: string;
  members?: FitMember[];
  // The screens named; a number of them for too-many-screens.
  screens?: { name: string, width: number, height: number }[] | number;
  needed?: number;
  room?: number;
  edge?: string;
  pixels?: number;
  entries?: number;
  name?: string;
  bytes?: number;
  text?: string;
}

// The layout and clock flag a fit started from, its screens, its progress,
// and when it has ended the coordinates fitted or its refusal.
interface FitRun {
  from: number[];
  showTime: boolean;
  screens: string[];
  progress: { done: number, total: number } | null;
  layout: number[] | null;
  refusal: FitRefusal | null;
}

// A scenario step refused, as studioStep gives it (scenario/values.h).
interface StepRefusal {
  reason: string;
  text?: string;
  what?: string;
  word?: string;
  low?: number;
  high?: number;
  value?: number;
}

// A share code refused, as studioReadShareCode gives it (check/share_code.h).
interface ShareCodeRefusal {
  reason: string;
  prefix?: string;
  format?: string;
  reads?: string;
  codePoint?: number;
  byte?: number;
}

// A picture refused, as the picture exports give it (picture/picture_refusal.h).
interface PictureRefusalJson {
  reason: string;
  bytes?: number;
  width?: number;
  height?: number;
  kind?: string;
}
