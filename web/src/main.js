// The browser edition of the window: the same controls and handlers, calling the core compiled
// to WebAssembly. Button1Click is the Start button's action, and every slider performs it, as in
// the window; the core draws, the page only shows what it drew.

import * as browser from 'bahnwender-data/texts/browser.js';
import { Label4 } from 'bahnwender-data/form.js';
import { loadEngine } from './engine.js';
import { createAreaView } from './area.js';
import { fill } from './fill.js';
import { wireSlider } from './sliders.js';
import { createView } from './view.js';
import { keepAddress } from './address.js';
import { fitToViewport } from './layout.js';
import { buildInfoPage } from './infopage.js';
import { offerOfflineUse } from './offline.js';
import { wireInstruments } from './instruments.js';
import { wirePresentation } from './presentation.js';
import { wireShareLink } from './sharelink.js';
import { formatFragment } from './fragment.js';
import { wireSeries } from './series.js';
import { pageLocale } from './locale.js';
import { scriptStarted, refusedByPolicy } from './startup.js';

const root = document.documentElement;

function showMessage(text) {
  const message = document.getElementById('message');
  message.textContent = text;
  message.hidden = false;
  document.getElementById('form').hidden = true;
}

async function start() {
  const form = document.getElementById('form');
  const fit = fitToViewport(form);
  const locale = pageLocale();
  const engine = await loadEngine(globalThis.createBahnwenderEngine, locale);
  const area = createAreaView(document.getElementById('area'), engine);
  const sliders = ['ScrollBar1', 'ScrollBar2', 'ScrollBar3'].map((id) => document.getElementById(id));
  const spreadSlider = sliders[1];
  const [Button1, Button2, Button4] = ['Button1', 'Button2', 'Button4'].map((id) => document.getElementById(id));
  const Panel3 = document.getElementById('Panel3');
  const readout = document.getElementById('readout');

  function positions() {
    return Object.fromEntries(sliders.map((s) => [s.dataset.key, Number(s.value)]));
  }

  let updateInstruments = () => {};

  function Button1Click() {
    const { field, spread, divergence } = positions();
    area.show(engine.trace(field, spread, divergence));
    presentation.traced();
    updateInstruments();
    root.dataset.traced = `${field},${spread},${divergence}`;
  }

  function updateReadout() {
    // The form's caption of the readout is the text for a beam of equal speeds.
    const text = engine.readout(Number(spreadSlider.value)) ?? Label4.text;
    readout.textContent = text;
    area.setReadout(text);
  }

  // The address follows every change of the view (address.js).
  let updateAddressSoon = () => {};

  function sliderChange(slider) {
    Button1Click();
    if (slider === spreadSlider) updateReadout();
    updateAddressSoon();
  }

  const presentation = wirePresentation({
    form, canvas: document.getElementById('area'), area, engine, positions, fit, instruments: () => updateInstruments,
  });

  // The drawings of the info page are traced first; the picture then shows the bare field map.
  buildInfoPage(document.getElementById('Image2'), engine);
  area.show({ x: 0, y: 0, w: engine.image.width, h: engine.image.height });
  area.setReadout(readout.textContent);

  const controls = new Map(sliders.map((s) => [s, wireSlider(s, sliderChange)]));
  Button1.addEventListener('click', Button1Click);
  const covered = ['Panel1', 'Panel2', 'Panel1Instruments', 'Panel2Commands'].map((id) => document.getElementById(id));
  Button2.addEventListener('click', () => {
    Panel3.hidden = false;
    // What the page covers can be reached neither by the mouse nor by Tab.
    for (const panel of covered) panel.inert = true;
    // The page covers the button that had the focus; a keyboard user goes on from "Zurück".
    Button4.focus();
  });
  Button4.addEventListener('click', () => {
    Panel3.hidden = true;
    for (const panel of covered) panel.inert = false;
    Button2.focus();
    // As the window does: let the uncovered page paint, then press "Start".
    requestAnimationFrame(() => Button1Click());
  });

  // Sets the sliders without a reaction each, then makes one run for the whole setting.
  function applySetting(wanted) {
    for (const slider of sliders) {
      if (slider.dataset.key in wanted) controls.get(slider).setQuietly(wanted[slider.dataset.key]);
    }
    Button1Click();
    updateReadout();
  }

  const instruments = wireInstruments({
    engine,
    area,
    sliders,
    positions,
    changed: () => presentation.readingChanged(),
    applySetting(wanted) {
      applySetting(wanted);
      updateAddressSoon();
    },
    onScreenMove: () => updateAddressSoon(),
  });
  updateInstruments = instruments;

  const view = createView({ positions, screen: instruments.screen, applySetting });
  // The options of the picture are part of the view as the sliders are.
  form.addEventListener('change', (event) => {
    if (event.target.type === 'checkbox') updateAddressSoon();
  });
  updateAddressSoon = keepAddress({ engine, view, traced: () => 'traced' in root.dataset });
  wireShareLink({ button: document.getElementById('LinkButton'), fragment: () => formatFragment(engine, view.current()) });

  const series = wireSeries({
    engine,
    positions,
    screenRow: () => updateInstruments.screenRow(),
    applySetting(wanted) {
      applySetting(wanted);
      updateAddressSoon();
    },
    fit,
    locale,
  });

  root.dataset.ready = '1';
  // For the start-up benchmark: when the first picture was on the canvas.
  performance.mark('bahnwender-ready');
  // A long series kept from an earlier visit is measured again only after the first frame.
  requestAnimationFrame(() => setTimeout(() => {
    performance.mark('bahnwender-series-restore-start');
    series.restore();
    performance.measure('bahnwender-series-restore', 'bahnwender-series-restore-start');
    root.dataset.seriesRestored = '1';
  }));
  offerOfflineUse();
}

scriptStarted();
if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
  showMessage(browser.noWebAssembly);
} else {
  start().catch((error) => showMessage(refusedByPolicy(error) ? browser.webAssemblyBlocked
    : fill(browser.startFailed, String(error && error.message || error))));
}
