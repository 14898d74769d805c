// Kelvo Studio as a web site serves it: build-web/kelvo-studio.html behind
// nginx on 127.0.0.1 with gzip, measured by Lighthouse in Debian's chromium
// with its mobile defaults, three runs, the median printed. A goal missed
// is said by name and makes the exit status 1.
//   bash scripts/setup.sh --bench && bash scripts/studio.sh && npm ci --prefix bench/web
//   node bench/web/lighthouse.mjs     (or: npm run bench --prefix bench/web)
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const page = path.join(root, 'build-web', 'kelvo-studio.html');
const runs = Number(process.env.KELVO_LIGHTHOUSE_RUNS ?? 3);

function nginxConfig(folder, port) {
  return `daemon off;
pid ${folder}/nginx.pid;
error_log ${folder}/error.log;
events {}
http {
  access_log off;
  client_body_temp_path ${folder}/body;
  proxy_temp_path ${folder}/proxy;
  fastcgi_temp_path ${folder}/fastcgi;
  uwsgi_temp_path ${folder}/uwsgi;
  scgi_temp_path ${folder}/scgi;
  types { text/html html; image/x-icon ico; }
  gzip on;
  server {
    listen 127.0.0.1:${port};
    root ${path.dirname(page)};
    location = / { try_files /kelvo-studio.html =404; }
  }
}
`;
}

async function serve(folder) {
  const port = 18000 + Math.floor(Math.random() * 1000);
  const config = path.join(folder, 'nginx.conf');
  fs.writeFileSync(config, nginxConfig(folder, port));
  const server = spawn('nginx', ['-c', config, '-p', folder], { stdio: 'inherit' });
  for (let tries = 0; tries < 100; ++tries) {
    try {
      const answer = await fetch(`http://127.0.0.1:${port}/`);
      if (answer.ok) return { server, url: `http://127.0.0.1:${port}/` };
    } catch {
      // Not listening yet.
    }
    await new Promise((resolve) => { setTimeout(resolve, 50); });
  }
  server.kill();
  throw new Error(`nginx did not answer on ${port}: ${fs.readFileSync(path.join(folder, 'error.log'), 'utf8')}`);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function measure(url) {
  const flags = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic'];
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  const chrome = await chromeLauncher.launch({ chromePath: execFileSync('which', ['chromium']).toString().trim(), chromeFlags: flags });
  try {
    const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error' });
    const { categories, audits } = result.lhr;
    const longTasks = audits['long-tasks']?.details?.items ?? [];
    const observed = audits.metrics.details.items[0];
    // The program's WebAssembly, which its script asks for as it starts
    // (web/program_wasm.js).
    const program = audits['network-requests'].details.items
      .find((r) => r.url.startsWith('data:application/octet-stream'));
    return {
      performance: categories.performance.score * 100,
      accessibility: categories.accessibility.score * 100,
      bestPractices: categories['best-practices'].score * 100,
      fcp: audits['first-contentful-paint'].numericValue,
      lcp: audits['largest-contentful-paint'].numericValue,
      cls: audits['cumulative-layout-shift'].numericValue,
      tbt: audits['total-blocking-time'].numericValue,
      longTasks: longTasks.length,
      longestTask: Math.max(0, ...longTasks.map((t) => t.duration)),
      paintedFirst: program !== undefined && observed.observedFirstContentfulPaint
        < program.rendererStartTime + observed.observedTimeOrigin - observed.observedNavigationStart,
      // What keeps a category from 100: its weighed audits not passed, by
      // category (font-size, say, is best practices' in Lighthouse 12).
      failed: Object.values(categories).flatMap((c) => c.auditRefs
        .filter((ref) => ref.weight > 0 && ref.group !== 'metrics' && audits[ref.id].score !== null && audits[ref.id].score < 1)
        .map((ref) => `${c.title.toLowerCase()}: ${ref.id}`)),
    };
  } finally {
    await chrome.kill();
  }
}

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvo-lighthouse-'));
const { server, url } = await serve(folder);
try {
  const results = [];
  for (let i = 0; i < runs; ++i) results.push(await measure(url));
  const of = (key) => median(results.map((r) => r[key]));
  const bytes = fs.statSync(page).size;
  const failed = [...new Set(results.flatMap((r) => r.failed))];
  const painted = results.every((r) => r.paintedFirst);
  console.log(`Kelvo Studio served by nginx with gzip, Lighthouse ${runs} runs, mobile, medians`);
  console.log(`  page: ${(bytes / 1e6).toFixed(2)} MB (goal: at most 1.5 MB)`);
  console.log(`  performance ${of('performance')} (goal: at least 90), accessibility ${of('accessibility')}, `
    + `best practices ${of('bestPractices')} (goals: 100)`);
  console.log(`  first contentful paint ${(of('fcp') / 1000).toFixed(2)} s, largest ${(of('lcp') / 1000).toFixed(2)} s; `
    + `the page painted before the program's script started: ${painted ? 'yes' : 'no'} (goal: yes, in every run)`);
  console.log(`  cumulative layout shift ${of('cls').toFixed(3)} (goal: at most 0.05)`);
  console.log(`  total blocking time ${of('tbt').toFixed(0)} ms; long tasks ${of('longTasks')}, the longest `
    + `${of('longestTask').toFixed(0)} ms (goal: none over 100 ms)`);
  if (failed.length) console.log(`  audits not passed: ${failed.join(', ')}`);
  const goals = [
    ['the page at most 1.5 MB', bytes <= 1.5e6],
    ['performance at least 90', of('performance') >= 90],
    ['accessibility 100', of('accessibility') === 100],
    ['best practices 100', of('bestPractices') === 100],
    ['the first paint before the program\'s script', painted],
    ['cumulative layout shift at most 0.05', of('cls') <= 0.05],
    ['no task over 100 ms', of('longestTask') <= 100],
  ];
  const missed = goals.filter(([, met]) => !met).map(([goal]) => goal);
  if (missed.length) {
    console.log(`  goals missed: ${missed.join('; ')}`);
    process.exitCode = 1;
  }
} finally {
  server.kill();
  fs.rmSync(folder, { recursive: true, force: true });
}
