// The search box: the entries of the plane shown whose name (or name as the tree shows it,
// "Name@location"), class, property key or property value (at any depth, values in their text)
// holds the text, ignoring case unless "Match case" is on; found a slice at a time so that the
// page stays responsive on large registries, each property list read once however many entries
// share it. When the search is done the matches are marked, the first SHOWN_MATCHES of them shown
// with their ancestors expanded and the first selected and scrolled into view (the box keeps the
// focus), the status saying which of them is selected: "1 of 5"; Enter and Shift+Enter (or the
// arrow buttons) select the next and the previous match. Enter pressed before the search
// of the text typed is done waits for it (and starts it at once), so that it always moves among
// the matches of that text; Escape clears the search.
"use strict";

const SHOWN_MATCHES = 200;
const NODES_PER_STEP = 256;

class Search {
  constructor(page) {
    this.page = page;
    this.input = document.getElementById("search");
    this.matchCase = document.getElementById("match-case");
    this.status = document.getElementById("match-count");
    this.previousButton = document.getElementById("previous-match");
    this.nextButton = document.getElementById("next-match");
    this.generation = 0;
    this.matches = [];
    this.matchSet = new Set();
    this.current = -1;
    this.timer = 0;
    this.running = false;
    this.waitingSteps = [];  // Enter and Shift+Enter pressed before the search of the text was done
    this.listen();
  }

  listen() {
    this.input.addEventListener("input", () => {
      this.waitingSteps = [];
      this.soon();
    });
    this.matchCase.addEventListener("change", () => this.start());
    this.input.addEventListener("keydown", (event) => this.keyPressed(event));
    this.previousButton.addEventListener("click", () => this.step(-1));
    this.nextButton.addEventListener("click", () => this.step(1));
  }

  keyPressed(event) {
    if (event.key === "Escape") {
      event.preventDefault();
      this.input.value = "";
      this.start();
    } else if (event.key === "Enter") {
      event.preventDefault();
      const direction = event.shiftKey ? -1 : 1;
      if (!this.timer && !this.running) return this.step(direction);
      this.waitingSteps.push(direction);
      if (this.timer) this.start();
    }
  }

  // Starts the search a moment after the last key, so that typing is not slowed down.
  soon() {
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.start(), 120);
  }

  get needle() {
    return this.input.value;
  }

  get active() {
    return this.needle !== "";
  }

  // Searches the plane shown for the box's text (clears the marks when it is empty).
  start() {
    clearTimeout(this.timer);
    this.timer = 0;
    const generation = ++this.generation;
    const plane = this.page.plane;
    if (!this.active || !plane) return this.finish([]);
    const needle = this.needle;
    const matchCase = this.matchCase.checked;
    const found = [];
    const listHolds = new Map();
    const holds = (node) => {
      const number = RegistryData.listNumberOf(node);
      if (!listHolds.has(number)) listHolds.set(number, valueHolds(this.page.registry.propertiesOf(node), needle, matchCase));
      return listHolds.get(number);
    };
    let next = 0;
    this.running = true;
    this.setStatus("searching", "Searching\u2026");
    const step = () => {
      const end = Math.min(plane.nodes.length, next + NODES_PER_STEP);
      for (; next < end; ++next) if (entryMatches(plane.nodes[next], needle, matchCase, holds)) found.push(next);
      return next < plane.nodes.length;
    };
    runInSlices(step, () => generation !== this.generation, 12).then((done) => done && this.finish(found));
  }

  // Marks the matches found, selects the first of them, then takes the steps that waited.
  finish(found) {
    this.running = false;
    const repaint = this.matches.concat(found);
    this.matches = found;
    this.matchSet = new Set(found);
    this.current = -1;
    const needle = found.length ? this.needle : "";
    this.page.tree.setHighlight(needle, this.matchCase.checked, (index) => this.matchSet.has(index), repaint);
    for (const index of found.slice(0, SHOWN_MATCHES)) this.page.tree.reveal(index);
    this.previousButton.disabled = this.nextButton.disabled = found.length === 0;
    if (found.length) {
      this.current = 0;
      this.page.tree.select(found[0], false, "center");
    }
    this.page.refreshDetails();
    for (const direction of this.waitingSteps.splice(0)) this.step(direction);
    this.showPosition();
  }

  // The status once a search is done: which match is selected, of how many ("no match").
  showPosition() {
    if (!this.active) return this.setStatus("", "");
    if (!this.matches.length) return this.setStatus("done", "no match");
    const shown = this.matches.length > SHOWN_MATCHES ? " (the first " + SHOWN_MATCHES + " shown; Enter goes to the next)" : "";
    this.setStatus("done", (this.current + 1).toLocaleString("en-US") + " of " + this.matches.length.toLocaleString("en-US") + shown);
  }

  setStatus(state, text) {
    this.status.dataset.state = state;
    this.status.textContent = text;
  }

  // Selects the next (1) or the previous (-1) match.
  step(direction) {
    if (!this.matches.length) return;
    this.current = (this.current + direction + this.matches.length) % this.matches.length;
    const index = this.matches[this.current];
    this.page.tree.reveal(index);
    this.page.tree.paintRow(index);
    this.page.tree.select(index, false, "center");
    if (!this.running) this.showPosition();
  }

  // The marks for the panel of entry `index`: the needle when the entry is a match.
  marksFor(index) {
    const isMatch = this.matchSet.has(index);
    return {needle: isMatch ? this.needle : "", matchCase: this.matchCase.checked, openAll: isMatch};
  }
}

// Whether an entry's name or class holds the text, or its property list does (`holds`).
function entryMatches(node, needle, matchCase, holds) {
  if (!node) return false;
  return contains(node.name, needle, matchCase) || contains(node.component, needle, matchCase) ||
         contains(node.class, needle, matchCase) || holds(node);
}
