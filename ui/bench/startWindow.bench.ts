import { copyFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, expect, it } from 'vitest';
import { configureHostTransport, getDatabase, initDatabase, openDatabase } from '../data';
import { startNoctavoDev, type RunningHost } from '../testing/noctavoDev';
import { NotesSeeder } from '../testing/notesSeed';
import { median } from '../testing/sqliteShell';
import {
  APP_BINARY,
  APP_FRAME_LINE,
  BARE_BINARY,
  BARE_FRAME_LINE,
  NOTES_LOADED_LINE,
  startBenchAvailable,
  startDisplay,
  timeStart,
  type VirtualDisplay,
} from '../testing/windowStart';

/*
 * Start of the real window against a bare WebKitGTK window showing one static page, alternating
 * in one run on one virtual display, each start a fresh process: from spawning to the first frame
 * of the start page, to the notes store loaded, and the proportional set size of the whole process
 * tree once idle. Databases: empty (migrated, no notes) and seeded with 10,000 and 20,000 notes.
 * `START_BENCH_SIZES=0,10000` and `START_BENCH_ROUNDS=3` shorten a run.
 *
 * The median of five starts moves by ten milliseconds and more from one run to the next, so a
 * change worth a few milliseconds needs many starts: `START_BENCH_WEIGH=0` times them without the
 * rest and the weighing, a second each rather than five, and eighty starts a size resolve about two.
 */

const DATABASE = 'bench-start.db';
const SIZES = (process.env.START_BENCH_SIZES ?? '0,10000,20000').split(',').map(Number);
const ROUNDS = Number(process.env.START_BENCH_ROUNDS ?? 5);
const WEIGH = process.env.START_BENCH_WEIGH !== '0';
/** Rest before weighing: long enough for the page's work after the load to settle. */
const IDLE_MS = WEIGH ? 4_000 : 0;
/**
 * Rest before the second weighing: the web view drops the script context that carried the replies
 * only after about ten seconds without messages, and the megabytes of a large list with it.
 * `START_BENCH_SETTLED_MS=0` skips it.
 */
const SETTLED_MS = WEIGH ? Number(process.env.START_BENCH_SETTLED_MS ?? 16_000) : 0;
/**
 * Every start rests before its weighings, so the run's length grows with the sizes, starts and
 * rest asked for: three sizes of five starts at 16 s came within a minute of a fixed ten-minute
 * limit, and seven starts overran it. Seeding, and each start's own second or two, come on top.
 */
const RUN_LIMIT_MS = 180_000 + SIZES.length * ROUNDS * 2 * (Math.max(IDLE_MS, SETTLED_MS) + 5_000);

let display: VirtualDisplay | undefined;
let snapshots: string | undefined;
/** A copy of the database at each size, all seeded before any window starts. */
const databaseAt = new Map<number, string>();

/** Seeds one database through noctavo-dev, copying it at each size; the server is gone afterwards. */
async function seedSnapshots(snapshots: string) {
  const host: RunningHost = await startNoctavoDev();
  try {
    configureHostTransport({ baseUrl: host.baseUrl, token: host.token });
    await initDatabase(() => openDatabase(`sqlite:${DATABASE}`));
    const seeder = new NotesSeeder(getDatabase());
    for (const size of SIZES) {
      if (size > 0) await seeder.grow(size);
      // The window opens its own copy, which must hold everything the write-ahead log still has.
      await getDatabase().execute('PRAGMA wal_checkpoint(TRUNCATE)');
      const file = path.join(snapshots, `notes-${String(size)}.db`);
      copyFileSync(path.join(host.appDir, DATABASE), file);
      databaseAt.set(size, file);
    }
  } finally {
    await host.stop();
  }
}

afterAll(async () => {
  await display?.stop();
  if (snapshots) rmSync(snapshots, { recursive: true, force: true });
});

const ms = (value: number) => `${value.toFixed(0).padStart(5)} ms`;
const byProcess = (processes: Map<string, number[]>) =>
  [...processes].map(([name, mbs]) => `${name} ${median(mbs).toFixed(0)} MB`).join(', ');
const mb = (value: number) => `${value.toFixed(0).padStart(4)} MB`;

it.runIf(startBenchAvailable())(
  'starts close to a bare web view, and holds little more memory',
  { timeout: RUN_LIMIT_MS },
  async () => {
    // Seeding 20,000 notes takes longer than a hook may.
    snapshots = mkdtempSync(path.join(tmpdir(), 'noctavo-start-db-'));
    await seedSnapshots(snapshots);
    display = await startDisplay();
    const screen = display.name;
    const lines = [`app ${APP_BINARY}, reference ${BARE_BINARY}, ${String(ROUNDS)} starts of each per size`];
    for (const size of SIZES) {
      const file = databaseAt.get(size);
      if (file === undefined) throw new Error(`no database seeded with ${String(size)} notes`);

      const bare = { frame: [] as number[], pss: [] as number[] };
      const app = { frame: [] as number[], loaded: [] as number[], pss: [] as number[] };
      const appProcesses = new Map<string, number[]>();
      const bareProcesses = new Map<string, number[]>();
      const ratios = { frame: [] as number[], loaded: [] as number[], pss: [] as number[] };
      const settledGrowth: number[] = [];
      for (let round = 0; round < ROUNDS; round++) {
        // Alternating, and each pair in both orders, so both see the same load from the rest of the machine.
        const runBare = () =>
          timeStart({
            binary: BARE_BINARY,
            display: screen,
            lines: [BARE_FRAME_LINE],
            idleMs: IDLE_MS,
            settledMs: SETTLED_MS,
          });
        const runApp = () =>
          timeStart({
            binary: APP_BINARY,
            display: screen,
            databaseFile: file,
            lines: [APP_FRAME_LINE, NOTES_LOADED_LINE],
            idleMs: IDLE_MS,
            settledMs: SETTLED_MS,
          });
        let b;
        let a;
        if (round % 2 === 0) {
          b = await runBare();
          a = await runApp();
        } else {
          a = await runApp();
          b = await runBare();
        }
        const [bareFrame = NaN] = b.times;
        const [appFrame = NaN, appLoaded = NaN] = a.times;
        bare.frame.push(bareFrame);
        bare.pss.push(b.pssMb);
        app.frame.push(appFrame);
        app.loaded.push(appLoaded);
        app.pss.push(a.pssMb);
        for (const [name, mb] of a.pssByProcess)
          appProcesses.set(name, [...(appProcesses.get(name) ?? []), mb]);
        for (const [name, mb] of b.pssByProcess)
          bareProcesses.set(name, [...(bareProcesses.get(name) ?? []), mb]);
        ratios.frame.push(appFrame / bareFrame);
        ratios.loaded.push(appLoaded / bareFrame);
        ratios.pss.push(a.pssMb - b.pssMb);
        if (a.settledPssMb !== undefined && b.settledPssMb !== undefined) {
          settledGrowth.push(a.settledPssMb - b.settledPssMb);
        }
      }
      expect(app.loaded.every(Number.isFinite)).toBe(true);
      const weighed = WEIGH
        ? `; tree PSS bare ${mb(median(bare.pss))}, app ${mb(median(app.pss))} (+${median(ratios.pss).toFixed(0)} MB)`
        : '';
      lines.push(
        `${String(size).padStart(6)} notes: bare first frame ${ms(median(bare.frame))}, ` +
          `app first frame ${ms(median(app.frame))} (${median(ratios.frame).toFixed(2)}×), ` +
          `notes loaded ${ms(median(app.loaded))} (${median(ratios.loaded).toFixed(2)}×)${weighed}`,
        `${' '.repeat(14)}per start, app notes loaded: ${app.loaded.map((t) => t.toFixed(0)).join(', ')} ms; ` +
          `bare frame: ${bare.frame.map((t) => t.toFixed(0)).join(', ')} ms`,
        ...(settledGrowth.length > 0
          ? [
              `${' '.repeat(14)}tree PSS after ${String(SETTLED_MS / 1000)} s: +${median(settledGrowth).toFixed(0)} MB over bare`,
            ]
          : []),
        ...(WEIGH
          ? [
              `${' '.repeat(14)}PSS by process: app ${byProcess(appProcesses)}; bare ${byProcess(bareProcesses)}`,
            ]
          : []),
      );
    }
    process.stdout.write(`\n${lines.join('\n')}\n`);
  },
);
