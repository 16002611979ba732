// The measuring instruments of the slider panel, as in the window: the presets, the "Messwerte"
// values (with the slider labels' values and a number box per slider), and the screen line's and
// the cm grid's check boxes (the core draws both). Every text with a number comes from the core;
// with every instrument off the page is as without them.

import * as form from 'bahnwender-data/form.js';

const byId = (id) => document.getElementById(id);

/** Writes a text into an element whose only child is its text, without making new nodes. */
function setText(node, text) {
  const shown = node.firstChild;
  if (shown && shown.nodeType === Node.TEXT_NODE && !shown.nextSibling) {
    if (shown.data !== text) shown.data = text;
  } else {
    node.textContent = text;
  }
}

/**
 * Shows the engine's reading in the panel's values box: the beam's lines, a table of the rays, the
 * screen's lines and the focus. Its elements are made on the first reading and kept; only their
 * texts change: Chromium keeps a little of every new table head whose style it computes, so a
 * table made anew on every slider step made the page grow without end.
 */
function showValues(box, reading) {
  const [beam, table, screen, focus] = box.children;
  grow(beam, reading.beam.length, 'span', '\n');
  reading.beam.forEach((line, n) => {
    const span = beam.children[n];
    if (n !== reading.richBeamLine) setText(span, line);
    // The texts of de.json are our own and carry inline tags meant as such.
    else if (span.dataset.shown !== line) {
      span.innerHTML = line;
      span.dataset.shown = line;
    }
  });
  const columns = reading.columns.length;
  grow(grow(table.tHead, 1, 'tr')[0], columns, 'th');
  for (const row of grow(table.tBodies[0], reading.rays.length, 'tr')) grow(row, columns, 'td');
  [reading.columns, ...reading.rays].forEach((cells, r) => cells.forEach((cell, n) => setText(table.rows[r].cells[n], cell)));
  setText(screen, reading.screen.join('\n'));
  setText(focus, reading.focus);
}

/** Gives `parent` at least `count` children `tag` (`between` the lines), made once; returns them. */
function grow(parent, count, tag, between = '') {
  while (parent.children.length < count) {
    if (between && parent.children.length) parent.append(between);
    parent.append(document.createElement(tag));
  }
  return parent.children;
}

/**
 * Wires the instruments. sliders: the three range inputs; positions(): the lesson's positions;
 * applySetting(wanted): sets the sliders to { field, spread, divergence } and makes one run.
 * Returns update(), to be called after every run and every move of the screen, which also holds
 * showOptions(), to be called after every change of the lesson's options.
 */
export function wireInstruments({ engine, sliders, positions, applySetting }) {
  const [values, screenShown] = ['CheckBox1', 'CheckBox2'].map(byId);
  const valuesBox = byId('Label6');
  const labels = ['Label1', 'Label2', 'Label3'].map(byId);
  const boxes = ['SpinEdit1', 'SpinEdit2', 'SpinEdit3'].map(byId);
  const hints = ['SpinHint1', 'SpinHint2', 'SpinHint3'].map(byId);

  function showHint(n, hint) {
    setText(hints[n], hint);
  }

  // Per box: text typed and not yet taken.
  const typed = boxes.map(() => false);

  function update() {
    // Assistive technology hears each slider's value in its unit.
    sliders.forEach((slider, n) => {
      const { spoken } = engine.sliderValue(n, positions());
      if (slider.getAttribute('aria-valuetext') !== spoken) slider.setAttribute('aria-valuetext', spoken);
    });
    if (!values.checked) return;
    const reading = engine.reading();
    showValues(valuesBox, reading);
    reading.sliderValues.forEach((value, n) => {
      labels[n].textContent = `${form[labels[n].id].text}\n${value}`;
    });
    // Each run's values replace what was typed, and its hint.
    boxes.forEach((box, n) => {
      box.value = engine.sliderValue(n, positions()).number;
      typed[n] = false;
      showHint(n, '');
    });
  }

  function showSliderValues(shown) {
    labels.forEach((label, n) => {
      const stored = form[label.id];
      const [x, y, w, h] = shown ? stored.valuesBox : [stored.x, stored.y, stored.w, stored.h];
      Object.entries({ '--x': x, '--y': y, '--w': w, '--h': h }).forEach(([name, v]) => label.style.setProperty(name, `${v}px`));
      if (!shown) label.textContent = stored.text;
      boxes[n].hidden = !shown;
      showHint(n, '');
    });
  }

  for (const button of ['Button5', 'Button6', 'Button7'].map(byId)) {
    button.addEventListener('click', () => applySetting({
      field: Number(button.dataset.field),
      spread: Number(button.dataset.spread),
      divergence: Number(button.dataset.divergence),
    }));
  }

  // A value typed in the slider's unit moves the slider to the nearest position, and the box shows
  // the value reached; text that is no number or a value out of range stays to be corrected, with
  // the hint beside it. As in the window, the arrow and page keys step the slider. What was typed is
  // taken once, on Enter or on leaving the box, from the text as typed: leaving after Enter finds
  // nothing left to take, and never reads the value shown after it. Leaving, not the change event:
  // a browser fires no change when the text typed again equals the text it last reported.
  boxes.forEach((box, n) => {
    const slider = sliders[n];
    const steps = { ArrowUp: Number(slider.dataset.small), ArrowDown: -Number(slider.dataset.small),
      PageUp: Number(slider.dataset.large), PageDown: -Number(slider.dataset.large) };
    function moveTo(position) {
      if (position === Number(slider.value)) return;
      slider.value = String(position);
      slider.dispatchEvent(new Event('input'));
    }
    function take() {
      if (!typed[n]) return;
      typed[n] = false;
      const value = engine.typedValue(n, box.value, positions());
      showHint(n, value.hint);
      if (value.position === null) return;
      moveTo(value.position);
      box.value = engine.sliderValue(n, positions()).number;
    }
    box.addEventListener('input', () => {
      typed[n] = true;
    });
    box.addEventListener('blur', take);
    box.addEventListener('keydown', (event) => {
      if (event.altKey || event.ctrlKey || event.metaKey) return;
      if (event.key === 'Enter') take();
      else if (steps[event.key]) {
        event.preventDefault();
        moveTo(Math.min(Number(slider.max), Math.max(Number(slider.min), Number(slider.value) + steps[event.key])));
        box.value = engine.sliderValue(n, positions()).number;
        typed[n] = false;
        showHint(n, '');
      }
    });
  });

  return Object.assign(update, {
    /** Shows the values and the screen's control as the check boxes say. */
    showOptions() {
      byId('Shape1').hidden = !screenShown.checked;
      if (valuesBox.hidden !== values.checked) return;
      valuesBox.hidden = !values.checked;
      showSliderValues(values.checked);
    },
  });
}
