// Opens the reports pages in headless chromium through Playwright and checks
// what the browser built from them (see reports_browser_test.sh for the
// reports it expects). Exits 1 with a line per failed check.
//
//   node reports_browser.mjs BASE SHOTS PLAYWRIGHT_CORE_INDEX
const [base, shots, playwrightPath] = process.argv.slice(2);
const { chromium } = await import(playwrightPath);

const failures = [];
const check = (ok, what) => {
  if (!ok) failures.push(what);
};

const browser = await chromium.launch({
  executablePath: process.env.LUMO_CHROMIUM,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
try {
  const page = await browser.newPage({ viewport: { width: 900, height: 1000 } });
  const pageErrors = [];
  page.on('pageerror', (e) => pageErrors.push(String(e)));

  // The list of children.
  await page.goto(`${base}/reports`);
  const children = await page.$$eval('#children tr.child a', (as) => as.map((a) => [a.textContent, a.getAttribute('href')]));
  check(JSON.stringify(children.map((c) => c[0]).sort()) === JSON.stringify(['سارة', 'طفل رقم 202'].sort()),
        `the list names the two children (got ${JSON.stringify(children)})`);
  await page.screenshot({ path: `${shots}/children.png`, fullPage: true });

  // A letter's tile in the grid: its glyph, best and latest stars, or "not played".
  const tile = (glyph) => page.$$eval('#letters .letter', (tiles, g) => {
    const t = tiles.find((x) => x.querySelector('b').textContent === g);
    if (!t) return null;
    const stars = [...t.querySelectorAll('.stars')].map((s) => s.textContent);
    return { played: t.classList.contains('played'), best: stars[0] ?? null, latest: stars[1] ?? null,
             text: t.textContent };
  }, glyph);
  // The days of a chart, right to left as drawn: [{day, values, bars: [{cls, x, height}]}].
  const chart = (id) => page.$$eval(`svg#${id} g.day`, (gs) => gs.map((g) => ({
    day: g.dataset.day,
    values: { ...g.dataset },
    bars: [...g.querySelectorAll('rect')].map((r) => {
      const b = r.getBoundingClientRect();
      return { cls: r.getAttribute('class'), x: b.x, height: b.height };
    }),
  })));
  const daysAgo = (n) => new Date(Date.now() - n * 86400e3).toISOString().slice(0, 10);

  // The letters game by game: {game title: {glyph: [best, latest] or the cell's text}}.
  const byGame = () => page.$$eval('#letters-by-game', (tables) => {
    if (tables.length !== 1) return null;
    const t = tables[0];
    const games = [...t.querySelectorAll('thead th')].slice(1).map((th) => th.textContent);
    const out = Object.fromEntries(games.map((g) => [g, {}]));
    for (const tr of t.querySelectorAll('tbody tr')) {
      const glyph = tr.querySelector('th').textContent;
      [...tr.querySelectorAll('td')].forEach((td, i) => {
        const stars = [...td.querySelectorAll('.stars')].map((s) => s.textContent);
        out[games[i]][glyph] = stars.length ? stars : td.title || td.textContent;
      });
    }
    return { games, rows: t.querySelectorAll('tbody tr').length, cells: out };
  });

  // Sara (101): the bee on ب twice, the frog on ت twice and on ب once, today.
  await page.goto(`${base}/reports?child=101`);
  check((await page.textContent('h1')) === 'سارة', 'the name given on the server heads the page of 101');
  const baa = await tile('ب');
  check(baa && baa.played && baa.best === '★★★' && baa.latest === '★☆☆' && baa.text.includes('3 مرة'),
        `ب over all games: best ★★★, latest ★☆☆ (${JSON.stringify(baa)})`);
  const grid101 = await byGame();
  check(JSON.stringify(grid101?.games) === JSON.stringify(['لعبة الضفدع', 'لعبة النحلة']) && grid101?.rows === 28,
        `a column per letter game, latest first, a row per letter (got ${JSON.stringify(grid101?.games)}, ${grid101?.rows} rows)`);
  const frog = grid101?.cells['لعبة الضفدع'] ?? {};
  const bee = grid101?.cells['لعبة النحلة'] ?? {};
  check(JSON.stringify(bee['ب']) === '["★★★","★★★"]' && JSON.stringify(frog['ب']) === '["★☆☆","★☆☆"]',
        `ب in each game by its own stars (bee ${JSON.stringify(bee['ب'])}, frog ${JSON.stringify(frog['ب'])})`);
  check(JSON.stringify(frog['ت']) === '["★★☆","★★☆"]' && bee['ت'] === 'لم يُلعب بعد' && frog['ا'] === 'لم يُلعب بعد',
        `ت in the frog game only (frog ${JSON.stringify(frog['ت'])}, bee ${JSON.stringify(bee['ت'])})`);
  const taa = await tile('ت');
  check(taa && taa.best === '★★☆' && taa.latest === '★★☆' && taa.text.includes('2 مرة'), `ت: two games, best ★★☆ (${JSON.stringify(taa)})`);
  const alif = await tile('ا');
  check(alif && !alif.played && alif.text.includes('لم يُلعب بعد'), 'ا is not played by 101');
  const games101 = await page.$$eval('#games tbody td:first-child', (tds) => tds.map((t) => t.textContent));
  check(JSON.stringify(games101) === JSON.stringify(['لعبة الضفدع', 'لعبة النحلة']),
        `the games by their Arabic titles, latest first (got ${JSON.stringify(games101)})`);
  const days = await chart('chart-games');
  check(days.length === 28, `the chart shows 28 days (got ${days.length})`);
  const byDay = Object.fromEntries(days.map((d) => [d.day, d]));
  const twoDaysAgo = byDay[daysAgo(2)];
  check(byDay[daysAgo(0)]?.values.games === '2' && byDay[daysAgo(0)]?.values.stars === '3',
        `two games and three stars today (got ${JSON.stringify(byDay[daysAgo(0)]?.values)})`);
  check(twoDaysAgo && twoDaysAgo.values.games === '2' && twoDaysAgo.values.stars === '4',
        `two games and four stars two days ago (got ${JSON.stringify(twoDaysAgo?.values)})`);
  const drawn = (d, cls) => d?.bars.find((b) => b.cls === cls);
  check(drawn(twoDaysAgo, 'games')?.height > 0 && drawn(twoDaysAgo, 'stars')?.height > 0,
        'the bars of two days ago are drawn');
  // Within a pixel's rounding: the chart is scaled to the page's width.
  const [two, one] = [drawn(twoDaysAgo, 'games')?.height, drawn(byDay[daysAgo(9)], 'games')?.height];
  check(Math.abs(two - one * 2) < 0.5, `two games stand twice as high as one (${two}, ${one})`);
  check(byDay[daysAgo(5)]?.bars.length === 0, 'a day without games has no bar');
  // Time runs right to left: today's bar stands left of the bar of nine days ago.
  check(drawn(byDay[daysAgo(0)], 'games')?.x < drawn(byDay[daysAgo(9)], 'games')?.x, 'the latest day is drawn on the left');
  const minutes = await chart('chart-minutes');
  const m2 = minutes.find((d) => d.day === daysAgo(2));
  check(m2?.values.minutes === '7' && drawn(m2, 'minutes')?.height > 0, `7 minutes two days ago (got ${JSON.stringify(m2?.values)})`);
  await page.screenshot({ path: `${shots}/child-101.png`, fullPage: true });

  // The same page on a phone's width, and printed.
  await page.setViewportSize({ width: 390, height: 844 });
  const overflow = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
  check(overflow <= 0, `the page fits a phone's width (${overflow}px too wide)`);
  const chartWidth = await page.$eval('svg#chart-games', (s) => s.getBoundingClientRect().width);
  check(chartWidth > 300 && chartWidth <= 390, `the chart fills the phone's width (${chartWidth}px)`);
  // The letters by game read down the phone: the table fits its width with two games.
  const gridBox = await page.$eval('#letters-by-game', (t) => [t.scrollWidth, t.parentElement.clientWidth]);
  check(gridBox[0] <= gridBox[1], `the letters by game fit the phone's width (${gridBox})`);
  await page.$eval('#letters-by-game', (t) => t.scrollIntoView());
  await page.screenshot({ path: `${shots}/child-101-phone-letters.png` });
  await page.screenshot({ path: `${shots}/child-101-phone.png`, fullPage: true });
  await page.emulateMedia({ media: 'print' });
  check(!(await page.isVisible('form')), 'the name form is not printed');
  check(await page.isVisible('svg#chart-games'), 'the chart is printed');
  await page.setViewportSize({ width: 794, height: 1123 });
  await page.screenshot({ path: `${shots}/child-101-print.png`, fullPage: true });
  await page.pdf({ path: `${shots}/child-101.pdf`, format: 'A4' });
  await page.emulateMedia({ media: 'screen' });
  await page.setViewportSize({ width: 900, height: 1000 });

  // 202: the mole and the frog on ا, and the report with unreadable added fields.
  await page.goto(`${base}/reports?child=202`);
  const alif202 = await tile('ا');
  check(alif202 && alif202.best === '★★☆' && alif202.latest === '★★☆', `ا in the grid of 202 (${JSON.stringify(alif202)})`);
  const grid202 = await byGame();
  check(JSON.stringify(grid202?.games) === JSON.stringify(['لعبة الضفدع', 'لعبة الخلد']),
        `the frog and the mole as the letter games of 202; the unreadable game and letter left out (${JSON.stringify(grid202?.games)})`);
  check(JSON.stringify(grid202?.cells['لعبة الضفدع']?.['ا']) === '["★★☆","★★☆"]' &&
        JSON.stringify(grid202?.cells['لعبة الخلد']?.['ا']) === '["☆☆☆","☆☆☆"]',
        `ا in the frog and the mole game of 202 (${JSON.stringify(grid202?.cells)})`.slice(0, 300));
  const games202 = await page.$$eval('#games tbody td:first-child', (tds) => tds.map((t) => t.textContent));
  check(games202.includes('لعبة الخلد') && games202.includes('لعبة الضفدع'), `the mole and the frog for 202 (${JSON.stringify(games202)})`);
  check(games202.includes('<b>Odd</b>Game\uFFFD'), `the unreadable game shows as its text (${JSON.stringify(games202)})`);
  check((await page.$$('#games b')).length === 0, 'the game\'s markup is not markup');
  check(!games202.includes('لعبة النحلة'), 'no game of 101 on the page of 202');
  const done = await page.$$eval('#done li', (lis) => lis.map((l) => l.textContent));
  check(done.some((d) => d.includes('x9')), `the letter that is no number is listed as text (${JSON.stringify(done)})`);
  // Its time is no date: it counts on the day the server received it (today).
  const days202 = await chart('chart-games');
  const today202 = days202.find((d) => d.day === daysAgo(0));
  check(today202?.values.games === '1' && today202?.values.stars === '3',
        `the report without a readable date counts today (got ${JSON.stringify(today202?.values)})`);
  await page.screenshot({ path: `${shots}/child-202.png`, fullPage: true });
  check(pageErrors.length === 0, `no page errors (${pageErrors.join('; ')})`);
} finally {
  await browser.close();
}
for (const f of failures) console.error(`FAIL: ${f}`);
process.exit(failures.length ? 1 : 0);
