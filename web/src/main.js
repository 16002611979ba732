// The browser edition of the window: the same controls and handlers, calling the core compiled
// to WebAssembly. Button1Click is the Start button's action, and every slider performs it, as in
// the window. The lesson in the core holds the state: the controls write it, and what it says
// changed is shown again; the core draws, the page only shows what it drew.

import * as browser from 'bahnwender-data/texts/browser.js';
import { Label4 } from 'bahnwender-data/form.js';
import { loadEngine, CHANGED } from './engine.js';
import { createArea, AREA_FORM } from './area.js';
import { canvasMeasure } from './scene.js';
import { fill } from './fill.js';
import { wireSlider } from './sliders.js';
import { wireScreenLine } from './screen.js';
import { keepAddress } from './address.js';
import { fitToViewport, FITTED } from './layout.js';
import { buildInfoPage } from './infopage.js';
import { offerOfflineUse } from './offline.js';
import { wireInstruments } from './instruments.js';
import { wirePresentation } from './presentation.js';
import { wireShareLink } from './sharelink.js';
import { formatFragment } from './fragment.js';
import { wireSeries } from './series.js';
import { wireMotion } from './motion.js';
import { pageLocale } from './locale.js';
import { scriptStarted, refusedByPolicy } from './startup.js';

const root = document.documentElement;
const byId = (id) => document.getElementById(id);

function showMessage(text) {
  const message = byId('message');
  message.textContent = text;
  message.hidden = false;
  byId('form').hidden = true;
}

async function start() {
  const form = byId('form');
  const fit = fitToViewport(form);
  const locale = pageLocale();
  const engine = await loadEngine(globalThis.createBahnwenderEngine, locale, { measure: canvasMeasure(), form: AREA_FORM });
  const sliders = ['ScrollBar1', 'ScrollBar2', 'ScrollBar3'].map(byId);
  // Each option of the lesson is switched by the check box that names it.
  const boxes = [...form.querySelectorAll('[data-option]')];
  const [Button1, Button2, Button4, Panel3] = ['Button1', 'Button2', 'Button4', 'Panel3'].map(byId);
  const [readout, screenCanvas] = ['readout', 'Shape1'].map(byId);
  const positions = () => engine.positions();
  // The drawings of the info page are traced first; the picture then shows the bare field map.
  buildInfoPage(byId('Image2'), engine, form);
  const area = createArea({ engine, canvas: byId('area'), layer: byId('rays'), motion: byId('motion'), strip: byId('strip'),
    focused: () => document.activeElement === screenCanvas });

  function Button1Click() {
    area.show(engine.trace());
    const { field, spread, divergence } = positions();
    root.dataset.traced = `${field},${spread},${divergence}`;
  }

  // The address follows every change of the view (address.js).
  let updateAddressSoon = () => {};

  function sliderChange(slider) {
    engine.setPositions(Object.fromEntries(sliders.map((s) => [s.dataset.key, Number(s.value)])));
    Button1Click();
    if (slider === sliders[1]) engine.updateReadout();
    updateAddressSoon();
  }

  // Sets the lesson's positions (the sliders follow without a reaction each), then makes one run.
  function applySetting(wanted) {
    engine.setPositions({ ...positions(), ...wanted });
    Button1Click();
    engine.updateReadout();
    updateAddressSoon();
  }

  const controls = new Map(sliders.map((s) => [s, wireSlider(s, sliderChange)]));
  const instruments = wireInstruments({ engine, sliders, positions, applySetting });
  const showProjector = wirePresentation({ form, engine, fit });
  const describeScreen = wireScreenLine(screenCanvas, engine, () => updateAddressSoon(), () => area.paint());
  // After the screen line: a press that it takes on its line picks no electron.
  const showMotion = wireMotion({ engine, area, surface: [byId('motion'), screenCanvas] });

  // The controls show the lesson at once; what is drawn from it is drawn once for all the changes
  // of one event, after its handlers.
  let changes = 0;
  function showChanges() {
    const changed = changes;
    changes = 0;
    if (changed & CHANGED.options) {
      instruments.showOptions();
      showProjector();
    }
    if (changed & (CHANGED.options | CHANGED.readout)) {
      const text = engine.readout() ?? Label4.text;
      if (readout.textContent !== text) readout.textContent = text;
      area.layGround(!(changed & CHANGED.options));
    }
    if (changed & CHANGED.screenRow) describeScreen();
    if (changed & (CHANGED.run | CHANGED.options | CHANGED.screenRow)) instruments();
    if (changed & CHANGED.motion) showMotion();
    // While the electrons fly only their layer changes.
    if (changed & ~CHANGED.motion) area.paint();
    else area.paintMotion();
  }
  function showLesson(changed) {
    if (changed & CHANGED.positions) {
      const wanted = positions();
      for (const slider of sliders) controls.get(slider).setQuietly(wanted[slider.dataset.key]);
    }
    if (changed & CHANGED.options) {
      const options = engine.options();
      for (const box of boxes) box.checked = options[box.dataset.option];
    }
    if (!changes) queueMicrotask(showChanges);
    changes |= changed;
  }
  engine.onChange(showLesson);
  showLesson(CHANGED.positions | CHANGED.options | CHANGED.motion);
  form.addEventListener('change', (event) => {
    const { option } = event.target.dataset;
    if (!option) return;
    engine.setOptions({ [option]: event.target.checked });
    if (option === 'colours') area.show(engine.redrawRays());
    // The options of the picture are part of the view as the sliders are.
    updateAddressSoon();
  });
  form.addEventListener(FITTED, () => area.paint({ resized: true }));
  area.layGround();

  Button1.addEventListener('click', Button1Click);
  const covered = ['Panel1', 'Panel2', 'Panel1Instruments', 'Panel2Commands'].map(byId);
  // What the info page covers can be reached neither by the mouse nor by Tab; it covers the button
  // that had the focus, and a keyboard user goes on from "Zurück".
  function showInfo(on) {
    Panel3.hidden = !on;
    for (const panel of covered) panel.inert = on;
    (on ? Button4 : Button2).focus();
  }
  Button2.addEventListener('click', () => {
    engine.setPlaying(false); // nobody sees the electrons under the page
    showInfo(true);
  });
  Button4.addEventListener('click', () => {
    showInfo(false);
    // As the window does: let the uncovered page paint, then press "Start".
    requestAnimationFrame(() => Button1Click());
  });

  // The view a link names is the lesson's: showing one sets it, then makes one run.
  const view = {
    current: () => engine.view(),
    show(wanted) {
      engine.showView(wanted);
      applySetting({});
    },
  };
  updateAddressSoon = keepAddress({ engine, view, traced: () => 'traced' in root.dataset });
  wireShareLink({ button: byId('LinkButton'), fragment: () => formatFragment(engine, view.current()) });

  const series = wireSeries({ engine, positions, screenRow: () => engine.screenRow(), applySetting, fit });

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
