// peer_duckdb_copy.cjs DATA_DIR OUT_FILE -- the selection peers' DuckDB query (see
// shared/bench/peers/peer_duckdb.cjs: each file one VARCHAR column cut with substr, the
// catalogue read as latin-1, the keys inlined, ORDER BY user-list rowid and hit rowid), but
// written by DuckDB itself with COPY ... TO instead of being handed row by row to node.
// The names come out as UTF-8 of their latin-1 reading, so the bytes differ from the other
// peers' where a name has Cyrillic letters; the lines and their order are the same.
// DUCKDB_THREADS=N limits DuckDB's threads (default: all cores); Y1, Y2 the years.
const { DuckDBInstance } = require('@duckdb/node-api');
const fs = require('fs');
const path = require('path');

(async () => {
  const [d, out] = process.argv.slice(2);
  const y1 = parseInt(process.env.Y1 || '1950', 10), y2 = parseInt(process.env.Y2 || '1990', 10);
  const opts = {};
  if (process.env.DUCKDB_THREADS) opts.threads = process.env.DUCKDB_THREADS;
  const db = await DuckDBInstance.create(':memory:', opts);
  const con = await db.connect();
  const q = (s) => `'${s.replace(/'/g, "''")}'`;
  const lines = (f, enc = 'utf-8') =>
    `read_csv(${q(path.join(d, f))}, columns={'line':'VARCHAR'}, header=false,
      delim='\\t', quote='', escape='', auto_detect=false, encoding='${enc}')`;
  const sel = fs.readFileSync(path.join(d, 'selected.txt'), 'latin1').split('\n').filter(Boolean);
  const keyList = '[' + sel.map(q).join(',') + ']';
  await con.run(`CREATE TEMP TABLE usr AS SELECT line AS k FROM ${lines('userlist.txt')}`);
  await con.run(`CREATE TEMP TABLE cat AS SELECT substr(line, 1, 5) AS k, line FROM ${lines('catalog.txt', 'latin-1')}`);
  await con.run(`CREATE TEMP TABLE hit AS SELECT line FROM ${lines('data.txt')}
      WHERE list_contains(${keyList}, substr(line, 1, 5))
        AND TRY_CAST(substr(line, 7, 4) AS INTEGER) BETWEEN ${y1} AND ${y2}`);
  await con.run(`COPY (SELECT c.line || h.line AS l FROM hit h
      JOIN usr u ON u.k = substr(h.line, 1, 5)
      JOIN cat c ON c.k = u.k
      ORDER BY u.rowid, h.rowid) TO ${q(out)} (FORMAT csv, HEADER false, DELIMITER '\t')`);
})().catch(e => { console.error(e); process.exit(1); });
