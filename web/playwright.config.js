// Playwright runs the browser tests in Debian's Chromium, headless, never a browser of its own.
// The page and the tracer they compare it with are found through BAHNWENDER_PAGE and
// BAHNWENDER_TRACE (tests/CMakeLists.txt sets both), else in the usual build folders.
import { defineConfig } from '@playwright/test';

export default defineConfig({
  testDir: './tests',
  testMatch: '**/*.test.js',
  // Drivers for other browsers live in tests/engines and bring their own runners; tests/node runs
  // under node's own test runner.
  testIgnore: ['**/engines/**', '**/node/**'],
  timeout: 120_000,
  workers: 2,
  reporter: [['list']],
  use: {
    browserName: 'chromium',
    headless: true,
    launchOptions: {
      executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
      // Nothing may reach the network; only the local test server on 127.0.0.1 answers.
      args: ['--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1', '--no-sandbox'],
    },
  },
});
