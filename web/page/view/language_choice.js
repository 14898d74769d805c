// The header's language switch: every text is shown again, and the work
// stays as it is; the choice is kept beside the work.
import { checkAgain } from '../game/checker.js';
import { isLanguage, keepLanguage, useLanguage } from '../texts/language.js';
import { textTables } from '../texts/texts.js';
import { commit, getState } from '../state/store.js';
import { $ } from './dom.js';
import { drawAll } from './draw.js';
import { forgetFindings } from './findings_panel.js';
import { buildControls } from './game_controls.js';
import { forgetIcons } from './icons_panel.js';
import { buildLayoutTable } from './layout_table.js';
import { showMarkupTexts } from './markup_texts.js';
import { showElementOptions } from './picture.js';
import { showScreenChoiceTexts } from './screen_choice.js';

function showAllTexts() {
  showMarkupTexts();
  showScreenChoiceTexts();
  buildControls();
  showElementOptions();
  buildLayoutTable();
  forgetIcons();
  forgetFindings();
  $('work-state').dataset.unsaved = '';
  // The findings' summary and the mend are the page's words: checked again.
  checkAgain();
  drawAll(getState());
}

export function wireLanguage() {
  const select = /** @type {HTMLSelectElement} */ ($('language'));
  for (const [code, table] of Object.entries(textTables)) {
    const option = new Option(table.languageName, code);
    option.lang = code;
    select.add(option);
  }
  select.value = getState().view.language;
  select.addEventListener('change', () => {
    if (!isLanguage(select.value)) return;
    keepLanguage(select.value);
    useLanguage(select.value);
    commit('language', { view: { language: select.value } });
    showAllTexts();
  });
}
