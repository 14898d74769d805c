// The game's icon files, the designer's first, each marked as theirs or a
// placeholder; the designer's can be removed. Their pictures only while the
// panel is open: Chromium registers each blob with its browser process,
// near a millisecond each on a slow machine.
import { iconNames } from '../program/lists.js';
import { texts } from '../texts/language.js';
import { removeIcon } from '../edit/icons.js';
import { $ } from './dom.js';

let shown = '';

/** @param {State} state */
export function drawIcons({ work, session, view }) {
  const open = Boolean(view.panels['icons-panel']);
  const now = [work.icons.size, ...work.icons.keys(), open, texts.iconOwn, session.placeholders.size].join(' ');
  if (now === shown && shownIcons === work.icons) return;
  shown = now;
  shownIcons = work.icons;
  const list = $('icon-list');
  for (const img of list.querySelectorAll('img')) URL.revokeObjectURL(img.src);
  const names = [...iconNames()].sort((a, b) => Number(work.icons.has(b)) - Number(work.icons.has(a))
    || a.localeCompare(b));
  list.replaceChildren(...names.map((name) => {
    const own = work.icons.has(name);
    const bytes = own ? work.icons.get(name) : session.placeholders.get(name);
    const item = document.createElement('li');
    item.className = own ? 'own' : 'placeholder';
    const img = document.createElement('img');
    img.alt = '';
    if (bytes && open) img.src = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
    const label = document.createElement('span');
    label.className = 'name';
    label.textContent = name;
    const kind = document.createElement('small');
    kind.textContent = own ? texts.iconOwn : texts.iconPlaceholder;
    item.append(img, label, kind);
    if (own) {
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.textContent = texts.iconRemove;
      remove.setAttribute('aria-label', texts.iconRemoveLabel(name));
      remove.addEventListener('click', () => removeIcon(name));
      item.append(remove);
    }
    return item;
  }));
}

/** @type {Map<string, Bytes> | null} */
let shownIcons = null;

// Drawn again in another language.
export function forgetIcons() {
  shown = '';
}
