// The header's and toolbar's switches and buttons: 100% and HUD zoom,
// Snap, Bars with their values, Undo, Redo, the built-in layout, the keys;
// the host's buttons; and the panels, whose being open is the view's.
import { step } from '../program/calls.js';
import { present } from '../game/frame.js';
import { shutDown } from '../game/session.js';
import { setPairs, setSnap, setZoom } from '../edit/view_choices.js';
import { builtInLayout, startOver } from '../edit/settings_file.js';
import { redo, undo } from '../edit/work_edits.js';
import { attempt } from '../state/messages.js';
import { commit } from '../state/store.js';
import { $ } from './dom.js';

const box = (/** @type {string} */ id) => /** @type {HTMLInputElement} */ ($(id));

export function wireToolbar() {
  box('actual-size').addEventListener('change', () => setZoom(box('actual-size').checked ? 'actual' : 'fit'));
  box('hud-zoom').addEventListener('change', () => setZoom(box('hud-zoom').checked ? 'hud' : 'fit'));
  box('snap').addEventListener('change', () => setSnap(box('snap').checked));
  box('move-pairs').addEventListener('change', () => setPairs(box('move-pairs').checked));
  $('undo').addEventListener('click', () => attempt(undo));
  $('redo').addEventListener('click', () => attempt(redo));
  $('reset-layout').addEventListener('click', builtInLayout);
  $('show-keys').addEventListener('click', () => /** @type {HTMLDialogElement} */ ($('keys-help')).showModal());
  $('restart').addEventListener('click', startOver);
  $('main-loop').addEventListener('click', () => attempt(() => { step('mainloop'); present(); }));
  $('shutdown').addEventListener('click', () => attempt(shutDown));
  for (const details of document.querySelectorAll('details[id]')) {
    details.addEventListener('toggle', () => {
      const open = /** @type {HTMLDetailsElement} */ (details).open;
      commit('panel', (now) => ({ view: { panels: { ...now.view.panels, [details.id]: open } } }));
    });
  }
}

/** @param {State} state */
export function drawToggles({ view }) {
  box('actual-size').checked = view.zoom === 'actual';
  box('hud-zoom').checked = view.zoom === 'hud';
  box('snap').checked = view.snap;
  box('move-pairs').checked = view.pairs;
}

// The panels open now, as the view holds them from the start.
export function panelsOpen() {
  /** @type {Record<string, boolean>} */
  const panels = {};
  for (const details of document.querySelectorAll('details[id]')) panels[details.id] = /** @type {HTMLDetailsElement} */ (details).open;
  return panels;
}
