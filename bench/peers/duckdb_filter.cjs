// The filter's peer: DuckDB with the banks already in a table in memory,
// only the queries timed. Prints "ms NAME VALUE" and "count NAME VALUE".
//   NODE_PATH=DIR/node_modules node duckdb_filter.cjs CSV THREADS RUNS
// DIR holds `npm install @duckdb/node-api`, done outside the repository.
const { DuckDBInstance } = require('@duckdb/node-api');

async function main() {
  const [csv, threads, runs] = process.argv.slice(2);
  const instance = await DuckDBInstance.create(':memory:', { threads: String(threads) });
  const db = await instance.connect();
  await db.run(`CREATE TABLE banks AS SELECT * FROM read_csv('${csv}', header = true)`);
  const where = {
    status: `"Статус" = 'Санируемый'`,
    capital: `"Капитал" > 100000000`,
    name: `"Название" ILIKE '%ок%'`,
  };
  where.three = `${where.status} AND ${where.capital} AND ${where.name}`;
  for (const [name, condition] of Object.entries(where)) {
    let least = Infinity, count = -1;
    for (let k = 0; k < Number(runs); ++k) {
      const start = process.hrtime.bigint();
      const reader = await db.runAndReadAll(`SELECT count(*) FROM banks WHERE ${condition}`);
      const ms = Number(process.hrtime.bigint() - start) / 1e6;
      count = Number(reader.getRows()[0][0]);
      least = Math.min(least, ms);
    }
    console.log(`ms duckdb_${name} ${least}`);
    console.log(`count duckdb_${name} ${count}`);
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
