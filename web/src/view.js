// The view the page shows, as one object: the sliders' positions, the screen's row and the options
// of the picture, { field, spread, divergence, values, screen, row, grid, colours, marks }. It is
// read from the controls and set on them, so a link opens exactly what another page showed.

// Each option's check box in the form.
const OPTION_BOXES = { values: 'CheckBox1', screen: 'CheckBox2', grid: 'CheckBox3', colours: 'CheckBox4', marks: 'CheckBox5' };

/**
 * positions(): the sliders' positions; screen: { row(), setRow(row) }; applySetting(positions):
 * sets the sliders quietly and makes one run.
 */
export function createView({ positions, screen, applySetting }) {
  const boxes = Object.fromEntries(Object.entries(OPTION_BOXES).map(([key, id]) => [key, document.getElementById(id)]));

  function current() {
    const options = Object.fromEntries(Object.entries(boxes).map(([key, box]) => [key, box.checked]));
    return { ...positions(), row: screen.row(), ...options };
  }

  /** Shows a view: each option that differs is switched as a click would, then one run. */
  function show(view) {
    screen.setRow(view.row);
    for (const [key, box] of Object.entries(boxes)) {
      if (box.checked === view[key]) continue;
      box.checked = view[key];
      box.dispatchEvent(new Event('change', { bubbles: true }));
    }
    applySetting({ field: view.field, spread: view.spread, divergence: view.divergence });
  }

  return { current, show };
}
