// "Bewegung": the five electrons flying along the rays shown. The lesson holds the motion's state;
// its controls write it and show what it says after each change. While it plays, each animation
// frame moves the lesson's clock on by the time since the last one and the area repaints the
// motion's layer alone: nothing is traced. Nothing plays by itself: the motion starts paused, so a
// reader who asked for reduced motion sees none until they press "Abspielen".
//
// With one of the motion's buttons or boxes focused, Space plays and pauses (on a box it stays the
// box's own key), the arrow keys step and Home goes back to the start. Paused, a click or a tap on
// the picture picks the electron there and shows its values.

import * as texts from 'bahnwender-data/texts/motion.js';
import * as keyNames from 'bahnwender-data/texts/keys.js';

const byId = (id) => document.getElementById(id);
// A frame later than this after the last one (a tab in the background, a busy machine) moves the
// clock on by this much only, so that the electrons never leap to their end.
const LONGEST_FRAME_S = 0.1;

/**
 * Wires the controls. area: the area (area.js), whose display and layer the motion uses;
 * surface: the elements a click on the picture lands on (the motion's layer, shown while the
 * motion is on, and the screen line over it).
 * Returns show(), to be called after every change of the lesson's motion.
 */
export function wireMotion({ engine, area, surface }) {
  const [on, rewind, back, play, forward, slowMotion, arrows] =
    ['CheckBox9', 'Button12', 'Button13', 'Button14', 'Button15', 'ComboBox1', 'CheckBox10'].map(byId);
  const controls = [rewind, back, play, forward, slowMotion, arrows];
  const said = byId('motion-said');
  const layer = byId('motion');

  for (const { secondsPerNs, text } of engine.slowMotionChoices) {
    slowMotion.add(new Option(text, String(secondsPerNs), false, secondsPerNs === engine.defaultSecondsPerNs));
  }

  on.addEventListener('change', () => engine.setMotionOn(on.checked));
  arrows.addEventListener('change', () => engine.setArrows(arrows.checked));
  slowMotion.addEventListener('change', () => engine.setSlowMotion(Number(slowMotion.value)));
  const playOrPause = () => engine.setPlaying(!engine.motion().playing);
  const ACTIONS = {
    Home: () => engine.rewindMotion(),
    ArrowLeft: () => engine.stepMotion(-1),
    ArrowRight: () => engine.stepMotion(1),
    Space: playOrPause,
  };
  for (const button of [rewind, back, play, forward]) button.addEventListener('click', ACTIONS[button.dataset.key]);

  // The select keeps its own keys: they choose the slow motion.
  const keyName = (event) => (event.key === ' ' ? 'Space' : event.key);
  for (const control of [on, rewind, back, play, forward, arrows]) {
    control.addEventListener('keydown', (event) => {
      const name = keyName(event);
      const action = ACTIONS[name];
      if (!action || !engine.motion().on || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
      if (name === 'Space' && control.type === 'checkbox') return;
      // A button takes Space on its release as a click: this press has done what Space does.
      event.preventDefault();
      action();
    });
    control.addEventListener('keyup', (event) => {
      if (keyName(event) === 'Space' && control.type !== 'checkbox' && engine.motion().on) event.preventDefault();
    });
  }

  // Paused, a press on the picture picks the electron there; a press that the screen line took (on
  // the line, to drag it) picks nothing.
  for (const element of surface) {
    element.addEventListener('pointerdown', (event) => {
      const { on: shown, playing } = engine.motion();
      if (!shown || playing || event.defaultPrevented || event.button !== 0) return;
      if (engine.pickElectron(area.areaPoint(event.clientX, event.clientY), area.display())) sayPicked();
    });
  }

  function say(text) {
    if (said.textContent !== text) said.textContent = text;
  }
  function sayPicked() {
    const values = engine.pickedValues();
    say(values.length ? values.join(', ') : engine.motionTimeSpoken(engine.motion().t));
  }

  // The clock: each frame moves the motion on by the time since the last frame.
  let frame = 0;
  let last = null;
  function tick(now) {
    const seconds = last === null ? 0 : Math.min(LONGEST_FRAME_S, (now - last) / 1000);
    last = now;
    frame = requestAnimationFrame(tick);
    engine.advanceMotion(seconds);
  }
  function runClock(playing) {
    if (playing === !!frame) return;
    if (playing) {
      last = null;
      frame = requestAnimationFrame(tick);
    } else {
      cancelAnimationFrame(frame);
      frame = 0;
    }
  }

  let shown = null; // the state the controls show
  return function show() {
    const motion = engine.motion();
    const before = shown;
    shown = motion;
    runClock(motion.playing);
    if (on.checked !== motion.on) on.checked = motion.on;
    if (arrows.checked !== motion.arrows) arrows.checked = motion.arrows;
    if (slowMotion.value !== String(motion.secondsPerNs)) slowMotion.value = String(motion.secondsPerNs);
    if (!before || before.on !== motion.on) for (const control of controls) control.disabled = !motion.on;
    if (before && before.on === motion.on && before.playing === motion.playing && before.t === motion.t) return;
    // The play button says what it does now.
    const name = motion.playing ? texts.pause : texts.play;
    if (play.getAttribute('aria-label') !== name) {
      play.setAttribute('aria-label', name);
      play.title = `${name} (${keyNames.Space})`;
      play.toggleAttribute('data-playing', motion.playing);
    }
    const tip = motion.on && !motion.playing ? texts.pickTip : '';
    if (layer.title !== tip) layer.title = tip;
    // Screen readers hear that it plays, and the time where it stands still; never every frame.
    if (!motion.on) say('');
    else if (motion.playing) {
      if (!before?.playing) say(texts.playing);
    } else if (before?.playing || before?.t !== motion.t || !before?.on) {
      say(engine.motionTimeSpoken(motion.t));
    }
  };
}
