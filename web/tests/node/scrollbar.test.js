// Where a slider's thumb stands and what a press on its track takes, as scrollbar.js reckons it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { thumbCentre, positionAt, partAt } from '../../src/scrollbar.js';

// The field slider's track at a tablet's scale: 209 form pixels between the arrows, 1.3 per pixel.
const field = { min: 0, max: 9000 };
const track = { left: 40.5, width: 209 * 1.3 };
const thumb = 16 * 1.3;

test('the ends of the range put the thumb against the ends of the track', () => {
  assert.equal(thumbCentre(0, field, track, thumb), track.left + thumb / 2);
  assert.ok(Math.abs(thumbCentre(9000, field, track, thumb) - (track.left + track.width - thumb / 2)) < 1e-9);
});

test('a thumb dragged to where a position puts it gives that position back, for every position', () => {
  for (const range of [field, { min: 0, max: 300 }, { min: 0, max: 100 }]) {
    for (let position = range.min; position <= range.max; ++position) {
      assert.equal(positionAt(thumbCentre(position, range, track, thumb), range, track, thumb), position);
    }
  }
});

test('beyond the track the drag gives the nearer end; a track no wider than the thumb the minimum', () => {
  assert.equal(positionAt(-1000, field, track, thumb), 0);
  assert.equal(positionAt(1e6, field, track, thumb), 9000);
  assert.equal(positionAt(50, field, { left: 0, width: 10 }, 16), 0);
});

test('a press takes the thumb within half the grab width of its middle, else the side it is on', () => {
  const cases = [
    { x: 100, centre: 100, grab: 16, part: 'thumb' },
    { x: 108, centre: 100, grab: 16, part: 'thumb' },
    { x: 108.5, centre: 100, grab: 16, part: 'on' },
    { x: 91.5, centre: 100, grab: 16, part: 'back' },
    { x: 80, centre: 100, grab: 44, part: 'thumb' },
    { x: 77, centre: 100, grab: 44, part: 'back' },
  ];
  for (const c of cases) assert.equal(partAt(c.x, c.centre, c.grab), c.part, JSON.stringify(c));
});
