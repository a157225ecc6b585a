// The tree of one plane: an item per entry (its name as `tree` shows it, "Name@location", its class
// and the number of its children; a long name or class is cut with an ellipsis, the row's title
// holding both whole),
// children made only when their parent is first expanded, and at most `CHILD_BATCH` of them at a
// time (a "more" item makes the next ones). Entries are expanded down to the second level at
// first. Clicking selects, the twisty or a double click expands and collapses; the keyboard works
// as in tree views: Up and Down move, Right expands or goes to the first child, Left collapses or
// goes to the parent, Enter expands or collapses, Home and End go to the first and last item.
"use strict";

const CHILD_BATCH = 500;
const OPEN_LEVELS = 2;

// What the tree shows for an entry, as `tree` does: its path component ("PCI0@0") where the data
// gives one, else its name; "(nil)" for a nil entry or name.
function shownName(node) {
  if (!node) return "(nil)";
  if (typeof node.component === "string") return node.component;
  return node.name === null ? "(nil)" : String(node.name);
}

class TreeView {
  constructor(container, onSelect) {
    this.container = container;
    this.onSelect = onSelect;
    this.plane = null;
    this.items = new Map();
    this.selected = -1;
    this.tabStop = null;
    this.highlight = {needle: "", matchCase: false, isMatch: () => false};
    container.addEventListener("click", (event) => this.clicked(event));
    container.addEventListener("dblclick", (event) => this.doubleClicked(event));
  }

  // Shows `plane` from its root, expanded down to the second level.
  show(plane) {
    this.plane = plane;
    this.items.clear();
    this.selected = -1;
    this.container.textContent = "";
    if (!plane.nodes.length) return;
    this.container.append(this.makeItem(0));
    let level = [0];
    for (let depth = 0; depth < OPEN_LEVELS; ++depth) {
      level.forEach((index) => this.expand(index));
      level = level.flatMap((index) => plane.children[index] || []).filter((index) => this.items.has(index));
    }
    this.tabStop = this.items.get(0);
    this.tabStop.tabIndex = 0;
  }

  // A new item for entry `index`: its row, and an empty group for the children it may have.
  makeItem(index) {
    const node = this.plane.nodes[index];
    const item = el("div", "item");
    item.setAttribute("role", "treeitem");
    item.setAttribute("aria-level", String(this.plane.depth[index] + 1));
    item.tabIndex = -1;
    item.dataset.index = String(index);
    const row = el("div", "row");
    row.append(el("span", "twisty"), el("span", "name"), el("span", "class"));
    if (this.plane.children[index]) {
      item.setAttribute("aria-expanded", "false");
      row.append(el("span", "count", String(this.plane.children[index].length)));
    }
    item.append(row);
    if (!node) row.classList.add("nil");
    this.items.set(index, item);
    this.paintRow(index);
    return item;
  }

  // Writes the entry's name and class into its row, with the current search's marks.
  paintRow(index) {
    const item = this.items.get(index);
    if (!item) return;
    const node = this.plane.nodes[index];
    const {needle, matchCase, isMatch} = this.highlight;
    const marked = isMatch(index) ? needle : "";
    const name = item.querySelector(":scope > .row > .name");
    const nameText = shownName(node);
    const classText = node && node.class !== null ? String(node.class) : "";
    setHighlightedText(name, nameText, marked, matchCase);
    setHighlightedText(item.querySelector(":scope > .row > .class"), classText, marked, matchCase);
    item.querySelector(":scope > .row").title = classText ? nameText + "  <class " + classText + ">" : nameText;
    item.classList.toggle("match", isMatch(index));
  }

  // The group of the item's children, made on first use.
  groupOf(index) {
    const item = this.items.get(index);
    let group = item.querySelector(":scope > .group");
    if (!group) {
      group = el("div", "group");
      group.setAttribute("role", "group");
      group.dataset.shown = "0";
      item.append(group);
    }
    return group;
  }

  // Makes the children of `index` up to child number `upTo` (at least one more batch).
  showChildren(index, upTo) {
    const children = this.plane.children[index];
    const group = this.groupOf(index);
    let shown = Number(group.dataset.shown);
    const end = Math.min(children.length, Math.max(upTo + 1, shown + CHILD_BATCH));
    if (end <= shown) return;
    group.querySelector(":scope > .more")?.remove();
    const batch = document.createDocumentFragment();
    for (; shown < end; ++shown) batch.append(this.makeItem(children[shown]));
    if (shown < children.length) batch.append(this.makeMoreItem(index, children.length - shown));
    group.append(batch);
    group.dataset.shown = String(shown);
  }

  // The item that makes the next batch of children.
  makeMoreItem(parent, remaining) {
    const item = el("div", "item more");
    item.setAttribute("role", "treeitem");
    item.tabIndex = -1;
    item.dataset.more = String(parent);
    const row = el("div", "row");
    row.append(el("span", "twisty"), el("span", "name", "Show " + counted(Math.min(remaining, CHILD_BATCH), "more entry", "more entries") + " (" + remaining.toLocaleString("en-US") + " left)"));
    item.append(row);
    return item;
  }

  isExpanded(index) {
    return this.items.get(index)?.getAttribute("aria-expanded") === "true";
  }

  expand(index) {
    const item = this.items.get(index);
    if (!item || !this.plane.children[index]) return;
    if (this.groupOf(index).dataset.shown === "0") this.showChildren(index, 0);
    this.groupOf(index).hidden = false;
    item.setAttribute("aria-expanded", "true");
  }

  collapse(index) {
    const item = this.items.get(index);
    if (!item || !this.isExpanded(index)) return;
    this.groupOf(index).hidden = true;
    item.setAttribute("aria-expanded", "false");
  }

  toggle(index) {
    if (this.isExpanded(index)) this.collapse(index);
    else this.expand(index);
  }

  // Expands the entry's ancestors and makes its item; returns the item.
  reveal(index) {
    const chain = this.plane.ancestorsOf(index).concat(index);
    for (let k = 0; k + 1 < chain.length; ++k) {
      this.expand(chain[k]);
      this.showChildren(chain[k], this.plane.children[chain[k]].indexOf(chain[k + 1]));
    }
    return this.items.get(index);
  }

  // Selects entry `index`: reveals and focuses its item, scrolls it into view (`block` as
  // scrollIntoView takes it) and tells onSelect.
  select(index, focus = true, block = "nearest") {
    const item = this.reveal(index);
    if (!item) return;
    this.items.get(this.selected)?.removeAttribute("aria-selected");
    if (this.tabStop) this.tabStop.tabIndex = -1;
    item.setAttribute("aria-selected", "true");
    item.tabIndex = 0;
    this.tabStop = item;
    this.selected = index;
    if (focus) item.focus({preventScroll: true});
    item.querySelector(":scope > .row").scrollIntoView({block, inline: "nearest"});
    this.onSelect(index);
  }

  // The search's marks: `isMatch(index)` tells which entries carry them. Repaints the rows that
  // had or have them.
  setHighlight(needle, matchCase, isMatch, repaint) {
    this.highlight = {needle, matchCase, isMatch};
    for (const index of repaint) this.paintRow(index);
  }

  // The entry number of an item (-1 for a "more" item).
  static indexOf(item) {
    return item.dataset.index === undefined ? -1 : Number(item.dataset.index);
  }

  // Makes the next batch of children of a "more" item's parent and focuses the first of them.
  showMore(item) {
    const parent = Number(item.dataset.more);
    const next = this.plane.children[parent][Number(this.groupOf(parent).dataset.shown)];
    this.showChildren(parent, 0);
    this.select(next);
  }

  clicked(event) {
    const item = event.target.closest(".item");
    if (!item || !this.container.contains(item)) return;
    if (item.dataset.more !== undefined) return this.showMore(item);
    const index = TreeView.indexOf(item);
    if (event.target.classList.contains("twisty")) this.toggle(index);
    this.select(index);
  }

  doubleClicked(event) {
    const item = event.target.closest(".item");
    if (item && item.dataset.index !== undefined && !event.target.classList.contains("twisty")) {
      this.toggle(TreeView.indexOf(item));
    }
  }
}
