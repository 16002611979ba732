// The one place of the page that draws: it replays a scene the core composed (sim/Scene.h) onto a
// 2D canvas context. The core decided every place, pen and font; this only maps its primitives
// onto the canvas. Texts are drawn by the canvas at its own resolution, so a scene replayed at the
// screen's pixels stays sharp at any scale.
//
// A scene is an array of primitives as the engine hands them out: { kind, box: {x, y, w, h},
// colour: {r, g, b, a}, pen: {colour, width, cap, join}, points (x, y, x, y … as a Float64Array),
// centre: {x, y}, radius, text, font: {family, pixelSize, bold}, hAlign, vAlign, picture }.

const CAPS = ['butt', 'round', 'square'];
const JOINS = ['miter', 'round', 'bevel'];
const H_ALIGN = ['left', 'center', 'right'];
const V_ALIGN = ['top', 'middle', 'bottom'];

/** A CSS colour of the core's { r, g, b, a }. */
export function cssColour({ r, g, b, a }) {
  return a === 255 ? `rgb(${r}, ${g}, ${b})` : `rgba(${r}, ${g}, ${b}, ${a / 255})`;
}

// The fonts of the shared data (data/look.json), as the page's build writes them into custom
// properties of the root: the layout's (family 0) and the info page's (1).
const families = [];

/** The canvas font of the core's { family, pixelSize, bold }. */
export function cssFont({ family, pixelSize, bold }) {
  const property = ['--layout-font', '--page-font'][family];
  families[family] ??= getComputedStyle(document.documentElement).getPropertyValue(property).trim();
  return `${bold ? 'bold ' : ''}${pixelSize}px ${families[family]}`;
}

/** Measures texts for the core, as this canvas draws them. */
export function canvasMeasure() {
  const context = document.createElement('canvas').getContext('2d');
  const measured = (text, font) => Object.assign(context, { font: cssFont(font) }).measureText(text);
  return {
    width: (text, font) => measured(text, font).width,
    lineHeight(font) {
      const { fontBoundingBoxAscent: ascent, fontBoundingBoxDescent: descent } = measured('Hg', font);
      return ascent + descent;
    },
  };
}

function stroke(context, pen) {
  context.strokeStyle = cssColour(pen.colour);
  context.lineWidth = pen.width;
  context.lineCap = CAPS[pen.cap];
  context.lineJoin = JOINS[pen.join];
  context.stroke();
}

// A text at the left, the middle or the right of its box (0, 1, 2), and at its top, middle or bottom.
function text(context, p) {
  context.font = cssFont(p.font);
  context.fillStyle = cssColour(p.colour);
  context.textAlign = H_ALIGN[p.hAlign];
  context.textBaseline = V_ALIGN[p.vAlign];
  context.fillText(p.text, p.box.x + (p.box.w * p.hAlign) / 2, p.box.y + (p.box.h * p.vAlign) / 2);
}

// A path: a box (or, at `inset`, inside it), the points of a line, or a circle.
function rect(context, { x, y, w, h }, inset = 0) {
  context.beginPath();
  context.rect(x + inset, y + inset, w - 2 * inset, h - 2 * inset);
}
function circle(context, p) {
  context.beginPath();
  context.arc(p.centre.x, p.centre.y, p.radius, 0, 2 * Math.PI);
}

// By the core's kind of primitive: Fill, Frame (its line inside the box), Polyline, Dot, Ring,
// Text, Image (a picture the page holds, without smoothing), Clip and Unclip.
const DRAW = [
  (context, p) => {
    context.fillStyle = cssColour(p.colour);
    context.fillRect(p.box.x, p.box.y, p.box.w, p.box.h);
  },
  (context, p) => {
    rect(context, p.box, p.pen.width / 2);
    stroke(context, p.pen);
  },
  (context, { points: xy, pen }) => {
    context.beginPath();
    for (let n = 0; n < xy.length; n += 2) context.lineTo(xy[n], xy[n + 1]);
    stroke(context, pen);
  },
  (context, p) => {
    circle(context, p);
    context.fillStyle = cssColour(p.colour);
    context.fill();
  },
  (context, p) => {
    circle(context, p);
    stroke(context, p.pen);
  },
  text,
  (context, p, pictures) => {
    if (!pictures[p.picture]) return;
    context.imageSmoothingEnabled = false;
    context.drawImage(pictures[p.picture], p.box.x, p.box.y, p.box.w, p.box.h);
  },
  (context, p) => {
    context.save();
    rect(context, p.box);
    context.clip();
  },
  (context) => context.restore(),
];

/**
 * Replays a scene onto a context whose transform maps the scene's units onto its pixels; pictures
 * are the canvases the page holds, by the core's number (field map, rays, the info drawings).
 */
export function replayScene(context, scene, pictures = []) {
  context.save();
  for (const primitive of scene) DRAW[primitive.kind](context, primitive, pictures);
  context.restore();
}

/**
 * Replays the part [x, y, w, h] of a scene onto a canvas of width × height device pixels, which
 * it fills.
 */
export function replayInto(canvas, scene, pictures, [width, height], [x, y, w, h]) {
  if (canvas.width !== width || canvas.height !== height) [canvas.width, canvas.height] = [width, height];
  const context = canvas.getContext('2d');
  context.setTransform(1, 0, 0, 1, 0, 0);
  context.clearRect(0, 0, width, height);
  context.setTransform(width / w, 0, 0, height / h, (-x * width) / w, (-y * height) / h);
  replayScene(context, scene, pictures);
}

/** A canvas holding these pixels (ImageData), as a picture to replay. */
export function canvasOf(pixels) {
  const canvas = document.createElement('canvas');
  [canvas.width, canvas.height] = [pixels.width, pixels.height];
  canvas.getContext('2d').putImageData(pixels, 0, 0);
  return canvas;
}
