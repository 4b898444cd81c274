// Our own reading of the game's rules, to choose turns that win a level: the same small search
// as the desktop end-to-end test (tests/e2e/win_level_test.cpp).
export class Board {
  constructor(w, h, cols) {
    Object.assign(this, {w, h, cols});
  }

  static of(snap) {
    return new Board(snap.game.w, snap.game.h, snap.game.cellsCols);
  }

  neighbours(ci) {
    const r = Math.floor(ci / this.w), k = ci % this.w, out = [];
    const add = (rr, kk) => {
      if (rr >= 0 && rr < this.h && kk >= 0 && kk < this.w) out.push(rr * this.w + kk);
    };
    add(r, k - 1);
    add(r, k + 1);
    add(r - 1, k);
    add(r + 1, k);
    const diag = k % 2 === 1 ? r + 1 : r - 1;  // odd columns stand half a cell higher
    add(diag, k - 1);
    add(diag, k + 1);
    return out;
  }

  // Clockwise from the upper right.
  ring(ci) {
    const w = this.w, r = Math.floor(ci / w), k = ci % w;
    const up = k % 2 === 1 ? r + 1 : r;
    return [up * w + k + 1, (up - 1) * w + k + 1, (r - 1) * w + k,
            (up - 1) * w + k - 1, up * w + k - 1, (r + 1) * w + k];
  }

  centres() {
    const out = [];
    for (let r = 1; r < this.h - 1; ++r)
      for (let k = 1; k < this.w - 1; ++k)
        if (r > 1 || k % 2 === 1) out.push(r * this.w + k);
    return out;
  }

  turned(centre, sixths) {
    const cols = this.cols.slice(), ring = this.ring(centre);
    for (let i = 0; i < 6; ++i) cols[ring[(i + sixths) % 6]] = this.cols[ring[i]];
    return new Board(this.w, this.h, cols);
  }

  groups() {
    const groups = new Array(9).fill(0), seen = new Array(this.cols.length).fill(false);
    for (let start = 0; start < this.cols.length; ++start) {
      const c = this.cols[start];
      if (c <= 0 || seen[start]) continue;
      ++groups[c];
      const stack = [start];
      seen[start] = true;
      while (stack.length) {
        const ci = stack.pop();
        for (const n of this.neighbours(ci))
          if (!seen[n] && this.cols[n] === c) {
            seen[n] = true;
            stack.push(n);
          }
      }
    }
    return groups;
  }

  finishes() {
    const g = this.groups();
    return g.filter((n) => n > 0).length >= 2 && g.some((n) => n === 1);
  }

  spread() {
    return this.groups().reduce((s, n) => s + (n > 1 ? n - 1 : 0), 0);
  }
}

// A turn that finishes a colour now, else one that lets the next turn do it, else the one that
// leaves the fewest groups.
export function choose(b) {
  let best = null, soon = null, bestSpread = Infinity;
  for (const c of b.centres())
    for (let k = 1; k <= 5; ++k) {
      const t = b.turned(c, k);
      if (t.finishes()) return {centre: c, sixths: k};
      if (!soon)
        for (const c2 of t.centres())
          for (let k2 = 1; k2 <= 5 && !soon; ++k2)
            if (t.turned(c2, k2).finishes()) soon = {centre: c, sixths: k};
      const s = t.spread();
      if (s < bestSpread) {
        bestSpread = s;
        best = {centre: c, sixths: k};
      }
    }
  return soon || best;
}
