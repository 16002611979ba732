// The fonts of the shared data (data/look.json), as the page's style sheet names them: the page
// build writes each list once into a custom property of the root, and canvases draw with the same.

const families = {};

function familiesOf(property) {
  families[property] ??= getComputedStyle(document.documentElement).getPropertyValue(property).trim();
  return families[property];
}

/** A canvas font in the layout's families at a size in pixels. */
export function layoutFont(pixelSize, bold = false) {
  return `${bold ? 'bold ' : ''}${pixelSize}px ${familiesOf('--layout-font')}`;
}

/** A canvas font in the info page's families. */
export function pageFont(pixelSize, bold = false) {
  return `${bold ? 'bold ' : ''}${pixelSize}px ${familiesOf('--page-font')}`;
}
