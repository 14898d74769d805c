// What the page knows of the game, taken from the C++ once the program has
// started (read_lists.js): the settings entries, the `set` table, the
// weapons' icon files, the elements, the layout canvas and the plugin's
// scale factors, the files' paths, the game values and the checker's
// states, and the limits. The page restates none of them.

export const lists = {
  /** @type {Map<string, SetEntry>} the scenario language's `set` names */
  set: new Map(),
  /** @type {LayoutEntryInfo[]} the layout's coordinates, in the record's order */
  entries: [],
  /** @type {Map<number, string>} weapon id -> icon file */
  weapons: new Map(),
  /** @type {ElementAnchor[]} the elements, each by its anchor's entries */
  elements: [],
  /** the layout's canvas, in layout units */
  canvas: { width: 0, height: 0 },
  /** the plugin's scale factors, a screen side times one times a coordinate */
  scale: { x: 0, y: 0 },
  settingsPath: '',
  iconFolder: '',
  starIcon: '',
  /** @type {PackEntries} */
  pack: { settings: '', note: '', icons: '' },
  clock: { section: '', key: '', builtIn: true },
  /** @type {{ width: number, height: number }[]} the checker's listed screens, smallest first */
  screens: [],
  /** @type {GameRecord} the values a new game starts from: the checker's typical state, the clock real */
  startingGame: {},
  /** @type {string[]} the checker's game states by name, typical first */
  states: [],
  /** the checker's typical time of day, in seconds, which a fixed clock starts at */
  typicalClock: 0,
  /** @type {StudioLimits} */
  limits: /** @type {StudioLimits} */ ({}),
};

// The `set` name of the game's clock, which a new game leaves to the real time.
export const clockValue = 'time';

// The game's icon files: every weapon's, and the wanted star's.
export function iconNames() {
  return new Set([...lists.weapons.values(), lists.starIcon]);
}
